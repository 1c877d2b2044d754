// How much the web build downloads: every file of the site (the service worker caches them all),
// raw, gzip and brotli. A file counts as the compressed copy the build keeps beside it (FILE.gz,
// FILE.br), which is what a host sends for it (tools/serve.mjs does, and the page fetches the
// gzip copy itself from a host that does not compress); a file without one (the icons, which are
// packed already) as it is. The copies are not counted again.
//   node tools/size-report.mjs [SITE_DIR]     (default build/web/site)
import { existsSync, readdirSync, statSync } from 'node:fs';
import path from 'node:path';

const site = path.resolve(process.argv[2] ?? 'build/web/site');
const files = readdirSync(site)
  .filter((name) => !/\.(gz|br)$/.test(name) && statSync(path.join(site, name)).isFile())
  .sort();
const kb = (bytes) => (bytes / 1024).toFixed(1).padStart(10);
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
