// Keeps every file of one version of the game, so that it starts without a network. The build
// writes in the version (a digest of the files) and the list of files (web/make_site.py).
// A new version fills a cache of its own before it may take over, and takes over only when the
// page says so; then the old versions' caches go, whole. The saves are in IndexedDB: untouched.
'use strict';
const version = 'SKYSHIFT_VERSION';
const files = ['SKYSHIFT_FILES'];
const cachePrefix = 'skyshift-';
const cacheName = cachePrefix + version;

self.addEventListener('install', (event) => {
  // Every file or none: addAll fails whole when one download fails, and the old version stays.
  event.waitUntil(caches.open(cacheName).then((cache) => cache.addAll(files.map(
    (file) => new Request(file, { cache: 'no-cache' })))));
});

self.addEventListener('message', (event) => {
  if (event.data === 'start-new-version') self.skipWaiting();
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys().then((names) => Promise.all(names
    .filter((name) => name.startsWith(cachePrefix) && name !== cacheName)
    .map((name) => caches.delete(name)))).then(() => self.clients.claim()));
});

// The game's files from this version's cache; the page itself whatever its query (the address
// carries the game's options). Anything else goes to the network as it would without a worker.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  const page = request.mode === 'navigate';
  event.respondWith(caches.open(cacheName).then((cache) =>
    cache.match(page ? './' : request, { ignoreSearch: page }).then(
      (kept) => kept || fetch(request))));
});
