// Finishes the web build's site: the page with the sizes of the game's files written in (its
// progress bar counts against them), the scripts that fetch them (web/download.js), run the
// page (web/page.js) and warm the GPU up meanwhile (web/warm-gpu.js), the service worker with the site's file list, the hash of each file and
// of the build, and a gzip and a brotli copy of every file worth compressing. A host set up to send the precompressed
// copies (tools/serve.mjs does) sends the brotli or the gzip one to a browser that accepts it;
// from a host that sends only the files as they are, the page fetches the gzip copies itself.
// The gzip copies are made by zopfli (Debian's package of that name), which finds about 5 % less
// to send than gzip -9 and is unpacked by any gzip.
//   node tools/finish-site.mjs SITE_DIR WEB_SOURCE_DIR
import { spawnSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { brotliCompressSync, constants } from 'node:zlib';
import {
  copyFileSync,
  readdirSync,
  readFileSync,
  statSync,
  unlinkSync,
  writeFileSync,
} from 'node:fs';
import path from 'node:path';

const [site, source] = process.argv.slice(2);
if (!site || !source) {
  console.error('usage: node tools/finish-site.mjs SITE_DIR WEB_SOURCE_DIR');
  process.exit(2);
}
const gameFiles = ['rayrunner.wasm', 'rayrunner.data', 'rayrunner.js'];
const compressed = new Set([
  '.html',
  '.js',
  '.wasm',
  '.data',
  '.webmanifest',
  '.json',
  '.svg',
  '.txt',
]);

function fill(text, placeholder, value, file) {
  if (!text.includes(placeholder)) throw new Error(`${file}: no ${placeholder} to fill in`);
  return text.replace(placeholder, value);
}

function zopfli(file) {
  const run = spawnSync('zopfli', ['-c', file], { maxBuffer: 1 << 30 });
  if (run.error)
    throw new Error(`zopfli (Debian's package zopfli) for ${file}: ${run.error.message}`);
  if (run.status !== 0) throw new Error(`zopfli failed on ${file}: ${run.stderr}`);
  return run.stdout;
}

const compressedCopies = [
  { suffix: '.gz', compress: (file) => zopfli(file) },
  {
    suffix: '.br',
    compress: (file) => {
      const bytes = readFileSync(file);
      return brotliCompressSync(bytes, {
        params: {
          [constants.BROTLI_PARAM_QUALITY]: 11,
          [constants.BROTLI_PARAM_SIZE_HINT]: bytes.length,
        },
      });
    },
  },
];
const isCopy = (name) => compressedCopies.some(({ suffix }) => name.endsWith(suffix));

function writeCompressedCopies(file) {
  if (!compressed.has(path.extname(file))) return;
  for (const { suffix, compress } of compressedCopies) writeFileSync(file + suffix, compress(file));
}

// The page's scripts go out without their comment lines, which are for their readers here.
const withoutCommentLines = (text) =>
  text
    .split('\n')
    .filter((line) => !/^\s*(\/\/.*)?$/.test(line))
    .join('\n') + '\n';

const sha256 = (bytes) => createHash('sha256').update(bytes).digest();

try {
  for (const name of readdirSync(site)) {
    if (isCopy(name)) unlinkSync(path.join(site, name)); // from an earlier build
  }
  const sizes = Object.fromEntries(
    gameFiles.map((name) => [name, statSync(path.join(site, name)).size]),
  );
  let page = fill(
    withoutCommentLines(readFileSync(path.join(source, 'index.html'), 'utf8')),
    '<script type="application/json" id="download-sizes">{}</script>',
    `<script type="application/json" id="download-sizes">${JSON.stringify(sizes)}</script>`,
    'index.html',
  );
  // The page's scripts, and the game's, named by their content in the page, so that no
  // browser's HTTP cache gives an earlier build's.
  const version = (bytes) => sha256(bytes).toString('hex').slice(0, 16);
  for (const script of ['download.js', 'page.js']) {
    const text = withoutCommentLines(readFileSync(path.join(source, script), 'utf8'));
    writeFileSync(path.join(site, script), text);
    page = fill(
      page,
      `<script src="${script}"`,
      `<script src="${script}?${version(text)}"`,
      'index.html',
    );
  }
  const warmGpuScript = withoutCommentLines(readFileSync(path.join(source, 'warm-gpu.js'), 'utf8'));
  writeFileSync(path.join(site, 'warm-gpu.js'), warmGpuScript);
  page = fill(
    page,
    'data-warm-gpu-script="warm-gpu.js"',
    `data-warm-gpu-script="warm-gpu.js?${version(warmGpuScript)}"`,
    'index.html',
  );
  const gameScript = readFileSync(path.join(site, 'rayrunner.js'));
  page = fill(
    page,
    'data-game-script="rayrunner.js"',
    `data-game-script="rayrunner.js?${version(gameScript)}"`,
    'index.html',
  );
  writeFileSync(path.join(site, 'index.html'), page);
  copyFileSync(path.join(source, 'manifest.webmanifest'), path.join(site, 'manifest.webmanifest'));

  const siteFiles = readdirSync(site)
    .filter((name) => name !== 'sw.js' && statSync(path.join(site, name)).isFile())
    .sort();
  for (const name of siteFiles) writeCompressedCopies(path.join(site, name));
  // The service worker checks what it keeps against these: the files it lists and the gzip
  // copies of the game's files. 128 bits of SHA-256 tell two builds apart.
  const checked = (bytes) => sha256(bytes).subarray(0, 16).toString('base64');
  const build = createHash('sha256');
  const hashes = { './': checked(page) };
  for (const name of siteFiles) {
    const bytes = readFileSync(path.join(site, name));
    hashes[name] = checked(bytes);
    build.update(name).update('\0').update(bytes);
  }
  for (const name of gameFiles)
    hashes[`${name}.gz`] = checked(readFileSync(path.join(site, `${name}.gz`)));
  let worker = withoutCommentLines(readFileSync(path.join(source, 'sw.js'), 'utf8'));
  worker = fill(worker, '@CONTENT_HASH@', build.digest('hex').slice(0, 16), 'sw.js');
  worker = fill(worker, '@SITE_FILES@', JSON.stringify(['./', ...siteFiles]), 'sw.js');
  // The game's script runs from its address, so it is kept as it is, never as its gzip copy.
  const unpackedByPage = gameFiles.filter((name) => name !== 'rayrunner.js');
  worker = fill(worker, '@GAME_FILES@', JSON.stringify(unpackedByPage), 'sw.js');
  worker = fill(worker, '@FILE_HASHES@', JSON.stringify(hashes), 'sw.js');
  writeFileSync(path.join(site, 'sw.js'), worker);
  writeCompressedCopies(path.join(site, 'sw.js'));
} catch (error) {
  console.error(`finish-site: ${error.message}`);
  process.exit(1);
}
