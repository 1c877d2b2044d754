// Keeps the game for playing without a network. The build writes in the site's files, the first
// 128 bits of the SHA-256 of each as the host serves it (of the game files' gzip copies too) and
// the build's own hash.
//
// A cache is named by the scope and the build, so that two copies of the game under two folders
// of one host keep apart. A new build installs into a cache of its own, every file fetched from
// the host itself (not from the browser's HTTP cache, which may keep an earlier build's file
// under the same name) and checked against this build's hash: a cache holds one build whole or
// is not used. It takes over once no page of the earlier build is open, so that a page never
// gets some files of one build and the rest of another, and deletes this scope's older caches
// only.
'use strict';
importScripts('download.js');

const build = '@CONTENT_HASH@';
const files = @SITE_FILES@;
// Fetched as the page fetches them (download.js): where the host does not compress, the gzip
// copy is kept, which the page unpacks.
const gameFiles = @GAME_FILES@;
const hashes = @FILE_HASHES@;

const scope = self.registration.scope;
const cachePrefix = `${scope} `;
const cacheName = cachePrefix + build;

const base64 = (buffer) => btoa(String.fromCharCode(...new Uint8Array(buffer)));

async function keep(cache, file) {
  const url = new URL(file, scope).href;
  const { response } = gameFiles.includes(file)
    ? await downloadSmallest(url)
    : { response: await fetch(url, { cache: 'no-cache' }) };
  if (!response.ok) throw new Error(`${file}: ${response.status} ${response.statusText}`);
  const bytes = await response.arrayBuffer();
  const hash = base64((await crypto.subtle.digest('SHA-256', bytes)).slice(0, 16));
  if (hash !== hashes[file] && hash !== hashes[`${file}.gz`]) {
    throw new Error(`${file} on the host is not this build's (the site changed meanwhile)`);
  }
  // What the page needs to tell a body the host encoded (and the browser unpacked) from one it
  // must unpack itself.
  const headers = {};
  for (const name of ['Content-Type', 'Content-Encoding']) {
    if (response.headers.has(name)) headers[name] = response.headers.get(name);
  }
  await cache.put(url, new Response(bytes, { headers }));
}

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(cacheName)
    .then((cache) => Promise.all(files.map((file) => keep(cache, file))))
    .catch(async (error) => {
      await caches.delete(cacheName);  // a build half kept is none
      throw error;
    }));
});

// An earlier build's cache of this scope; caches of the first builds were named by the build
// alone, and are this scope's where they hold its page.
async function isOlderCache(name) {
  if (name === cacheName) return false;
  if (name.startsWith(cachePrefix)) return true;
  if (!/^rayrunner-[0-9a-f]{16}$/.test(name)) return false;
  return Boolean(await (await caches.open(name)).match(scope));
}

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then(async (names) => {
      const older = [];
      for (const name of names) if (await isOlderCache(name)) older.push(name);
      return Promise.all(older.map((name) => caches.delete(name)));
    })
    .then(() => self.clients.claim()));
});

// The cached copy first: the files of one build never change under its name.
self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith(caches.open(cacheName)
    .then((cache) => cache.match(event.request, { ignoreSearch: true }))
    .then((cached) => cached ?? fetch(event.request)));
});
