// Copies the scene folder for the web build's packed data. Every JSON file (the scene list, the
// scenes, the templates, the animations, the physics layers) is written as CBOR, the binary form
// of its JSON, which the game reads without a text parser: no lexing, only the digits of the
// numbers that are no whole numbers to convert (below), a third of the bytes, and no JSON text
// parser in the web build's code. Other files are copied as they are. The copy is made afresh,
// so a scene deleted from the source does not linger in it. The JSON files stay the source: the
// CTests PackedScenes check that every packed file reads as its JSON and that every packed scene
// builds what its JSON builds.
//
// With --preload-flags, it also writes the web build's flags that put the packed files into the
// download (a response file for emcc, one --preload-file a file, MOUNT being the folder they
// appear in), in an order that keeps files of a kind side by side: gzip looks back only 32 KB,
// so a car template finds the car before it to repeat, but not past the roadside segments that
// the order of names would put between them (1.4 KB gzip of the data).
//   node tools/pack-scenes.mjs SOURCE_DIR DEST_DIR [--preload-flags FILE MOUNT]
import { cpSync, mkdirSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import path from 'node:path';

const [source, dest, ...options] = process.argv.slice(2);
const flagsAt = options.indexOf('--preload-flags');
const [flagsFile, mount] = flagsAt >= 0 ? options.slice(flagsAt + 1, flagsAt + 3) : [];
if (!source || !dest || (flagsAt >= 0 && !mount) || options.length !== (flagsAt >= 0 ? 3 : 0)) {
  console.error(
    'usage: node tools/pack-scenes.mjs SOURCE_DIR DEST_DIR [--preload-flags FILE MOUNT]',
  );
  process.exit(2);
}

function readJson(file) {
  try {
    return JSON.parse(readFileSync(file, 'utf8'));
  } catch (error) {
    throw new Error(`${file}: ${error.message}`);
  }
}

// The shortest decimal text of a number that the game reads as the same float, as the loader
// reads it (to the nearest double, then to the nearest float): 1.0666667 for 1.0666666666666667.
function floatText(number) {
  const float = Math.fround(number);
  for (let digits = 1; digits <= 9; ++digits) {
    const text = String(Number(float.toPrecision(digits)));
    if (Math.fround(Number(text)) === float) return text;
  }
  throw new Error(`no text reads back as the float of ${number}`);
}

// CBOR (RFC 8949) of a parsed JSON value. A whole number is written as an integer. Any other is
// written as its decimal text in a byte string, a form JSON never makes, which the loader reads
// as the number the text stands for: the text compresses better than a float's bits (1.5 KB
// gzip and 1.3 KB brotli of the data), and the shortest that gives the float the game reads is
// enough. One beyond the range of floats keeps every digit, so that the loader rejects it as it
// rejects the JSON text. Arrays and maps are written with an open length, a start byte and an end
// byte like JSON's brackets and braces, rather than counted: a count in front of every object and
// list breaks the runs that gzip and brotli repeat, and the data is 1.2 KB gzip and 0.8 KB
// brotli smaller without them.
function cbor(value) {
  const bytes = [];
  const head = (major, count) => {
    const type = major << 5;
    if (count < 24) bytes.push(type | count);
    else if (count < 0x100) bytes.push(type | 24, count);
    else if (count < 0x10000) bytes.push(type | 25, count >> 8, count & 0xff);
    else if (count < 0x100000000) {
      bytes.push(
        type | 26,
        (count >>> 24) & 0xff,
        (count >>> 16) & 0xff,
        (count >>> 8) & 0xff,
        count & 0xff,
      );
    } else {
      const wide = Buffer.alloc(8);
      wide.writeBigUInt64BE(BigInt(count));
      bytes.push(type | 27, ...wide);
    }
  };
  const put = (item) => {
    if (item === null) bytes.push(0xf6);
    else if (item === true) bytes.push(0xf5);
    else if (item === false) bytes.push(0xf4);
    else if (typeof item === 'number') {
      if (Number.isSafeInteger(item)) {
        if (item >= 0) head(0, item);
        else head(1, -1 - item);
      } else {
        const text = Buffer.from(
          Number.isFinite(Math.fround(item)) ? floatText(item) : String(item),
        );
        head(2, text.length);
        bytes.push(...text);
      }
    } else if (typeof item === 'string') {
      const text = Buffer.from(item, 'utf8');
      head(3, text.length);
      bytes.push(...text);
    } else if (Array.isArray(item)) {
      bytes.push(0x9f);
      item.forEach(put);
      bytes.push(0xff);
    } else {
      bytes.push(0xbf);
      for (const [key, field] of Object.entries(item)) {
        put(key);
        put(field);
      }
      bytes.push(0xff);
    }
  };
  put(value);
  return Buffer.from(bytes);
}

// The web build's font holds the printable ASCII characters only (cmake/WebSite.cmake): a text
// with any other would show blank in the browser. Every text of a scene file is checked, names
// and paths among them, which is stricter than needed and never wrong.
function checkCharacters(value, file) {
  if (typeof value === 'string') {
    const outside = [...value].find((c) => c !== '\n' && (c < ' ' || c > '~'));
    if (outside !== undefined) {
      const code = outside.codePointAt(0).toString(16).toUpperCase().padStart(4, '0');
      throw new Error(
        `${file}: the text ${JSON.stringify(value)} holds U+${code}, which the web build's font ` +
          'lacks (it has printable ASCII only)',
      );
    }
  } else if (value !== null && typeof value === 'object') {
    for (const [key, item] of Object.entries(value)) {
      checkCharacters(key, file);
      checkCharacters(item, file);
    }
  }
}

// The files the scene loader reads, as paths inside the scene folder.
function loaderFiles() {
  const files = new Set(['scenes.json']);
  const list = readJson(path.join(source, 'scenes.json'));
  for (const scene of list.scenes ?? []) files.add(scene);
  return files;
}

// What kind of file it is, for the order of the download: the other files (animations, physics
// layers) first, then the templates by the components on their roots (the vehicles, the items,
// the roadside segments, the bosses each share theirs), then the scenes.
function kindOf(value, readByLoader) {
  if (!readByLoader) return '0';
  if (Array.isArray(value?.objects)) return '2';
  const types = Array.isArray(value?.components) ? value.components.map((c) => c?.type) : [];
  return `1 ${types.join(' ')}`;
}

// Packs the folder `from` into `to`; returns the files written, as paths inside the scene folder
// with the kind of each.
function pack(from, to, relative, binary) {
  mkdirSync(to, { recursive: true });
  const written = [];
  for (const entry of readdirSync(from, { withFileTypes: true })) {
    const source = path.join(from, entry.name);
    const target = path.join(to, entry.name);
    const name = path.posix.join(relative, entry.name);
    if (entry.isDirectory()) {
      written.push(...pack(source, target, name, binary));
    } else if (entry.name.endsWith('.json')) {
      const value = readJson(source);
      checkCharacters(value, source);
      const readByLoader = binary.has(name) || name.startsWith('templates/');
      writeFileSync(target, cbor(value));
      written.push({ name, kind: kindOf(value, readByLoader) });
    } else {
      cpSync(source, target);
      written.push({ name, kind: '0' });
    }
  }
  return written;
}

// emcc reads a response file as a shell would split it: each path quoted.
function writePreloadFlags(files) {
  const order = (a, b) => (a < b ? -1 : a > b ? 1 : 0);
  const sorted = [...files].sort((a, b) => order(a.kind, b.kind) || order(a.name, b.name));
  const quoted = (text) => `"${text.replace(/["\\$`]/g, '\\$&')}"`;
  const lines = sorted.map(
    ({ name }) =>
      `--preload-file ${quoted(`${path.join(dest, name)}@${path.posix.join(mount, name)}`)}`,
  );
  writeFileSync(flagsFile, lines.join('\n') + '\n');
}

try {
  const binary = loaderFiles();
  rmSync(dest, { recursive: true, force: true });
  const written = pack(source, dest, '', binary);
  if (flagsFile) writePreloadFlags(written);
} catch (error) {
  console.error(`pack-scenes: ${error.message}`);
  process.exit(1);
}
