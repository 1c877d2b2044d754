// How much the web build downloads: every file of the site (the service worker caches them all),
// raw and compressed with gzip (as tools/serve.mjs sends it) and with brotli (as many hosts do).
// The gzip and brotli copies the build keeps beside the files are not counted again.
//   node tools/size-report.mjs [SITE_DIR]     (default build/web/site)
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';
import { readdirSync, readFileSync, statSync } from 'node:fs';
import path from 'node:path';

const site = path.resolve(process.argv[2] ?? 'build/web/site');
const files = readdirSync(site)
  .filter((name) => !/\.(gz|br)$/.test(name) && statSync(path.join(site, name)).isFile())
  .sort();
const kb = (bytes) => (bytes / 1024).toFixed(1).padStart(10);
const totals = [0, 0, 0];
console.log(
  'file'.padEnd(24) + 'raw KB'.padStart(10) + 'gzip KB'.padStart(10) + 'brotli KB'.padStart(10),
);
for (const name of files) {
  const bytes = readFileSync(path.join(site, name));
  const sizes = [
    bytes.length,
    gzipSync(bytes, { level: 9 }).length,
    brotliCompressSync(bytes, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length,
  ];
  sizes.forEach((size, i) => {
    totals[i] += size;
  });
  console.log(name.padEnd(24) + sizes.map(kb).join(''));
}
console.log('total'.padEnd(24) + totals.map(kb).join(''));
