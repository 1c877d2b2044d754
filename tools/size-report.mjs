// How much the page downloads: every file of the web build, raw and gzip-compressed.
//   node tools/size-report.mjs [SITE_DIR]     (default build/web/site)
import { gzipSync } from 'node:zlib';
import { readdirSync, readFileSync, statSync } from 'node:fs';
import path from 'node:path';

const site = path.resolve(process.argv[2] ?? 'build/web/site');
const files = readdirSync(site).filter((name) => statSync(path.join(site, name)).isFile()).sort();
let raw = 0;
let compressed = 0;
const kb = (bytes) => (bytes / 1024).toFixed(1).padStart(9);
console.log('file'.padEnd(28) + 'bytes KB'.padStart(10) + 'gzip KB'.padStart(10));
for (const name of files) {
  const bytes = readFileSync(path.join(site, name));
  const zipped = gzipSync(bytes, { level: 9 }).length;
  raw += bytes.length;
  compressed += zipped;
  console.log(name.padEnd(28) + kb(bytes.length) + ' ' + kb(zipped));
}
console.log('total'.padEnd(28) + kb(raw) + ' ' + kb(compressed));
