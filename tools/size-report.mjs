// How much the web build downloads: every file of the site (the service worker caches them all),
// raw, gzip and brotli. A file counts as the compressed copy the build keeps beside it (FILE.gz,
// FILE.br), which is what a host sends for it (tools/serve.mjs does, and the page fetches the
// gzip copy itself from a host that does not compress); a file without one (the icons, which are
// packed already) as it is. The copies are not counted again.
//   node tools/size-report.mjs [SITE_DIR]     (default build/web/site)
// With --parts, the code instead, by the part its functions come from (Bullet, the engine, the
// game, the JSON library, libc++, libc, stb), from the names the build keeps beside the site
// (build/web/rayrunner.symbols); each part's gzip is its functions' bodies compressed alone.
// --functions PART lists that part's largest functions, 40 or --top N.
//   node tools/size-report.mjs --parts | --functions PART [--top N] [SITE_DIR]
import { gzipSync } from 'node:zlib';
import { existsSync, readdirSync, readFileSync, statSync } from 'node:fs';
import path from 'node:path';

const args = process.argv.slice(2);
const option = (name, withValue) => {
  const at = args.indexOf(name);
  if (at < 0) return undefined;
  return args.splice(at, withValue ? 2 : 1)[withValue ? 1 : 0] ?? '';
};
const parts = option('--parts', false) !== undefined;
const listed = option('--functions', true);
const top = Number(option('--top', true) ?? 40);
const site = path.resolve(args[0] ?? 'build/web/site');
const kb = (bytes) => (bytes / 1024).toFixed(1).padStart(10);

function reportFiles() {
  const files = readdirSync(site)
    .filter((name) => !/\.(gz|br)$/.test(name) && statSync(path.join(site, name)).isFile())
    .sort();
  const sent = (file, suffix) => statSync(existsSync(file + suffix) ? file + suffix : file).size;
  const totals = [0, 0, 0];
  console.log(
    'file'.padEnd(24) + 'raw KB'.padStart(10) + 'gzip KB'.padStart(10) + 'brotli KB'.padStart(10),
  );
  for (const name of files) {
    const file = path.join(site, name);
    const sizes = [statSync(file).size, sent(file, '.gz'), sent(file, '.br')];
    sizes.forEach((size, i) => {
      totals[i] += size;
    });
    console.log(name.padEnd(24) + sizes.map(kb).join(''));
  }
  console.log('total'.padEnd(24) + totals.map(kb).join(''));
}

// The bodies of the module's own functions (after its imported ones) and its data segments.
function readModule(bytes) {
  let at = 8;
  const number = () => {
    let value = 0;
    let shift = 0;
    let byte;
    do {
      byte = bytes[at++];
      value += (byte & 0x7f) * 2 ** shift;
      shift += 7;
    } while (byte & 0x80);
    return value;
  };
  const skipName = () => {
    const length = number();
    at += length;
  };
  const module = { imported: 0, bodies: [], data: 0 };
  while (at < bytes.length) {
    const id = bytes[at++];
    const size = number();
    const end = at + size;
    if (id === 2) {
      for (let count = number(); count > 0; --count) {
        skipName(); // the module's
        skipName(); // the import's own
        const kind = bytes[at++];
        if (kind === 0) {
          number();
          ++module.imported;
        } else if (kind === 3) at += 2;
        else {
          if (kind !== 2) ++at; // the table's element type
          const flags = bytes[at++];
          number();
          if (flags & 1) number();
        }
      }
    } else if (id === 10) {
      for (let count = number(); count > 0; --count) {
        const length = number();
        module.bodies.push(bytes.subarray(at, at + length));
        at += length;
      }
    } else if (id === 11) module.data = size;
    at = end;
  }
  return module;
}

// The part a function comes from, by its name: its first qualifier once template arguments and
// the return type are set aside; Bullet's few free functions and unprefixed classes by the
// Bullet types they take.
function partOf(name) {
  if (!/[(:]/.test(name)) return 'libc';
  let plain = name.replace(/\(anonymous namespace\)/g, 'anonymous');
  while (/<[^<>]*>/.test(plain)) plain = plain.replace(/<[^<>]*>/g, '');
  const qualified = plain.split('(')[0].trim().split(' ').pop();
  const first = qualified.split('::')[0];
  if (first === 'std' || first.startsWith('__cxxabiv1') || /^operator (new|delete)/.test(plain))
    return 'libc++';
  if (first === 'nlohmann') return 'json';
  if (first === 'engine') return 'engine';
  if (/^stb(tt|i)/.test(first)) return 'stb';
  if (/^(bt[A-Z]|gjkepa2_impl)/.test(first) || /\bbt[A-Z]/.test(plain)) return 'Bullet';
  return 'game';
}

function reportParts() {
  const symbols = path.join(site, '..', 'rayrunner.symbols');
  if (!existsSync(symbols)) throw new Error(`no ${symbols}: build the web version first`);
  const module = readModule(readFileSync(path.join(site, 'rayrunner.wasm')));
  const names = new Map();
  for (const line of readFileSync(symbols, 'utf8').split('\n')) {
    const colon = line.indexOf(':');
    if (colon < 0) continue;
    const name = line
      .slice(colon + 1)
      .replace(/\\([0-9a-f]{2})/g, (_, hex) => String.fromCharCode(parseInt(hex, 16)))
      .replace(/^byn\$mgfn-shared\$/, ''); // functions the optimiser merged keep one name
    names.set(Number(line.slice(0, colon)), name);
  }
  const byPart = new Map();
  module.bodies.forEach((body, i) => {
    const name = names.get(module.imported + i) ?? `function ${module.imported + i}`;
    const part = partOf(name);
    if (!byPart.has(part)) byPart.set(part, []);
    byPart.get(part).push({ name, body });
  });
  if (listed !== undefined) {
    const functions = byPart.get(listed);
    if (!functions) throw new Error(`no part ${listed}: one of ${[...byPart.keys()].join(', ')}`);
    functions.sort((a, b) => b.body.length - a.body.length);
    for (const { name, body } of functions.slice(0, top))
      console.log(String(body.length).padStart(8) + '  ' + name);
    return;
  }
  console.log(
    'part'.padEnd(12) + 'functions'.padStart(10) + 'raw KB'.padStart(10) + 'gzip KB'.padStart(10),
  );
  const rows = [...byPart].map(([part, functions]) => {
    const code = Buffer.concat(functions.map(({ body }) => body));
    return [part, functions.length, code.length, gzipSync(code, { level: 9 }).length];
  });
  rows.sort((a, b) => b[3] - a[3]);
  for (const [part, count, raw, gzip] of rows)
    console.log(part.padEnd(12) + String(count).padStart(10) + kb(raw) + kb(gzip));
  console.log('data'.padEnd(22) + kb(module.data));
}

try {
  if (parts || listed !== undefined) reportParts();
  else reportFiles();
} catch (error) {
  console.error(`size-report: ${error.message}`);
  process.exit(1);
}
