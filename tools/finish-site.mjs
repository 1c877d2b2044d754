// Finishes the web build's site: the page with the sizes of the game's files written in (its
// progress bar counts against them), the service worker with the site's file list and a hash of
// their contents, and a gzip copy of every file worth compressing, which tools/serve.mjs sends
// to browsers that accept it, as any real host would.
//   node tools/finish-site.mjs SITE_DIR WEB_SOURCE_DIR
import { createHash } from 'node:crypto';
import { gzipSync } from 'node:zlib';
import { readdirSync, readFileSync, statSync, unlinkSync, writeFileSync } from 'node:fs';
import path from 'node:path';

const [site, source] = process.argv.slice(2);
if (!site || !source) {
  console.error('usage: node tools/finish-site.mjs SITE_DIR WEB_SOURCE_DIR');
  process.exit(2);
}
const gameFiles = ['rayrunner.wasm', 'rayrunner.data', 'rayrunner.js'];
const compressed = new Set(['.html', '.js', '.wasm', '.data', '.webmanifest', '.json', '.svg']);

function fill(text, placeholder, value, file) {
  if (!text.includes(placeholder)) throw new Error(`${file}: no ${placeholder} to fill in`);
  return text.replace(placeholder, value);
}

try {
  for (const name of readdirSync(site)) {
    if (name.endsWith('.gz')) unlinkSync(path.join(site, name)); // from an earlier build
  }
  const sizes = Object.fromEntries(
    gameFiles.map((name) => [name, statSync(path.join(site, name)).size]),
  );
  const page = fill(
    readFileSync(path.join(source, 'index.html'), 'utf8'),
    '<script type="application/json" id="download-sizes">{}</script>',
    `<script type="application/json" id="download-sizes">${JSON.stringify(sizes)}</script>`,
    'index.html',
  );
  writeFileSync(path.join(site, 'index.html'), page);
  writeFileSync(
    path.join(site, 'manifest.webmanifest'),
    readFileSync(path.join(source, 'manifest.webmanifest')),
  );

  const siteFiles = readdirSync(site)
    .filter((name) => name !== 'sw.js' && statSync(path.join(site, name)).isFile())
    .sort();
  const hash = createHash('sha256');
  for (const name of siteFiles)
    hash
      .update(name)
      .update('\0')
      .update(readFileSync(path.join(site, name)));
  let worker = readFileSync(path.join(source, 'sw.js'), 'utf8');
  worker = fill(worker, '@CONTENT_HASH@', hash.digest('hex').slice(0, 16), 'sw.js');
  worker = fill(worker, '@SITE_FILES@', JSON.stringify(['./', ...siteFiles]), 'sw.js');
  writeFileSync(path.join(site, 'sw.js'), worker);

  for (const name of [...siteFiles, 'sw.js']) {
    if (!compressed.has(path.extname(name))) continue;
    const file = path.join(site, name);
    writeFileSync(`${file}.gz`, gzipSync(readFileSync(file), { level: 9 }));
  }
} catch (error) {
  console.error(`finish-site: ${error.message}`);
  process.exit(1);
}
