// Copies the scene folder for the web build's packed data. Every JSON file (the scene list, the
// scenes, the templates, the animations, the physics layers) is written as CBOR, the binary form
// of its JSON, which the game reads without a text parser: no lexing, no digits to convert, a
// third of the bytes, and no JSON text parser in the web build's code. Other files are copied
// as they are. The copy is made afresh, so a scene deleted from the source does not linger in
// it. The JSON files stay the source: the CTests PackedScenes check that every packed file reads
// as its JSON.
//   node tools/pack-scenes.mjs SOURCE_DIR DEST_DIR
import { cpSync, mkdirSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import path from 'node:path';

const [source, dest] = process.argv.slice(2);
if (!source || !dest) {
  console.error('usage: node tools/pack-scenes.mjs SOURCE_DIR DEST_DIR');
  process.exit(2);
}

function readJson(file) {
  try {
    return JSON.parse(readFileSync(file, 'utf8'));
  } catch (error) {
    throw new Error(`${file}: ${error.message}`);
  }
}

// CBOR (RFC 8949) of a parsed JSON value. A whole number is written as an integer and any other
// as a 32-bit float, the float nearest to it, which is what the game reads of it (every number
// field is a float); one beyond the range of floats as the 64-bit float the text stands for, so
// that the loader rejects it as it rejects the text.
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
      } else if (Number.isFinite(Math.fround(item))) {
        const float = Buffer.alloc(4);
        float.writeFloatBE(item);
        bytes.push(0xfa, ...float);
      } else {
        const float = Buffer.alloc(8);
        float.writeDoubleBE(item);
        bytes.push(0xfb, ...float);
      }
    } else if (typeof item === 'string') {
      const text = Buffer.from(item, 'utf8');
      head(3, text.length);
      bytes.push(...text);
    } else if (Array.isArray(item)) {
      head(4, item.length);
      item.forEach(put);
    } else {
      const keys = Object.keys(item);
      head(5, keys.length);
      for (const key of keys) {
        put(key);
        put(item[key]);
      }
    }
  };
  put(value);
  return Buffer.from(bytes);
}

function pack(from, to) {
  mkdirSync(to, { recursive: true });
  for (const entry of readdirSync(from, { withFileTypes: true })) {
    const source = path.join(from, entry.name);
    const target = path.join(to, entry.name);
    if (entry.isDirectory()) {
      pack(source, target);
    } else if (entry.name.endsWith('.json')) {
      writeFileSync(target, cbor(readJson(source)));
    } else {
      cpSync(source, target);
    }
  }
}

try {
  rmSync(dest, { recursive: true, force: true });
  pack(source, dest);
} catch (error) {
  console.error(`pack-scenes: ${error.message}`);
  process.exit(1);
}
