// Keeps one build of the game for playing with no network. The build's files are fetched
// whole when this worker installs, into a cache named after the build; a new build brings a
// new worker (its name and list differ), which takes over at once and drops the old cache.
'use strict';

const BUILD = '__LATCHKEY_BUILD__';
const CACHE = 'latchkey-' + BUILD;
const FILES = __LATCHKEY_FILES__;
const PAGE = 'latchkey.html';

self.addEventListener('install', event => {
  // A fresh copy of each file, not whatever an HTTP cache holds of an older build.
  event.waitUntil(caches.open(CACHE)
    .then(cache => cache.addAll(FILES.map(f => new Request(f, { cache: 'reload' }))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', event => {
  event.waitUntil(caches.keys()
    .then(keys => Promise.all(keys.filter(k => k.startsWith('latchkey-') && k !== CACHE).map(k => caches.delete(k))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', event => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  const scope = new URL(self.registration.scope);
  let name = url.pathname.startsWith(scope.pathname) ? url.pathname.slice(scope.pathname.length) : '';
  // The page is the page whatever its address says (?seed=N, the folder itself).
  if (request.mode === 'navigate' && (name === '' || name === PAGE)) name = PAGE;
  if (!FILES.includes(name)) return;
  event.respondWith(caches.open(CACHE)
    .then(cache => cache.match(name))
    .then(hit => hit || fetch(request)));
});
