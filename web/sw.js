// Keeps the game for playing without a network. The build writes in the list of the site's
// files and a hash of their contents, so each build caches under a name of its own: a new build
// installs beside the old one, takes over in one step, and the old cache is deleted.
'use strict';
const cacheName = 'rayrunner-@CONTENT_HASH@';
const files = @SITE_FILES@;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(cacheName)
    .then((cache) => cache.addAll(files))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names
      .filter((name) => name.startsWith('rayrunner-') && name !== cacheName)
      .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

// The cached copy first: the files of one build never change under its name.
self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith(caches.open(cacheName)
    .then((cache) => cache.match(event.request, { ignoreSearch: true }))
    .then((cached) => cached ?? fetch(event.request)));
});
