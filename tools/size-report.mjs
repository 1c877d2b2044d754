// How much the web build downloads: every file of the site (the service worker caches them all),
// raw, gzip and brotli. A file the build keeps a compressed copy of (FILE.gz, FILE.br) counts as
// that copy, which is what a host sends for it (tools/serve.mjs does, and the page fetches the
// gzip copy itself from a host that does not compress); any other file as gzip -9 and brotli 11
// compress it. The copies are not counted again.
//   node tools/size-report.mjs [SITE_DIR]     (default build/web/site)
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';
import { existsSync, readdirSync, readFileSync, statSync } from 'node:fs';
import path from 'node:path';

const site = path.resolve(process.argv[2] ?? 'build/web/site');
const files = readdirSync(site)
  .filter((name) => !/\.(gz|br)$/.test(name) && statSync(path.join(site, name)).isFile())
  .sort();
const kb = (bytes) => (bytes / 1024).toFixed(1).padStart(10);
const copyOr = (file, suffix, compress) =>
  existsSync(file + suffix) ? statSync(file + suffix).size : compress(readFileSync(file)).length;
const totals = [0, 0, 0];
console.log(
  'file'.padEnd(24) + 'raw KB'.padStart(10) + 'gzip KB'.padStart(10) + 'brotli KB'.padStart(10),
);
for (const name of files) {
  const file = path.join(site, name);
  const sizes = [
    statSync(file).size,
    copyOr(file, '.gz', (bytes) => gzipSync(bytes, { level: 9 })),
    copyOr(file, '.br', (bytes) =>
      brotliCompressSync(bytes, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }),
    ),
  ];
  sizes.forEach((size, i) => {
    totals[i] += size;
  });
  console.log(name.padEnd(24) + sizes.map(kb).join(''));
}
console.log('total'.padEnd(24) + totals.map(kb).join(''));
