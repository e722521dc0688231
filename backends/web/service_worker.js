// Keeps the page's build so that a page visited once plays with the network gone. Every load
// asks the server first and keeps what it serves, so a new build is taken on the next load;
// nothing is fetched in mid game, so a game under way keeps the build it began with. Without
// the server (offline, or stopped) the kept build is served.
'use strict';

const cacheName = 'kelvane-build';
// Every file of the build: scripts/web.sh writes their names in as it lays the build out.
const build = ['./'].concat(/* the build's files */ []);

self.addEventListener('install', (event) => {
  // The whole build is kept at once, before the first page it serves.
  event.waitUntil(caches.open(cacheName)
      .then((cache) => cache.addAll(build.map((file) => new Request(file, {cache: 'reload'}))))
      .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(self.clients.claim());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(cacheName);
    try {
      // Asked again of the server each time (a navigation takes no options of its own).
      const response = await fetch(request.mode === 'navigate' ? request.url : request, {cache: 'no-cache'});
      if (response.ok) await cache.put(request, response.clone()).catch(() => {});
      return response;
    } catch (error) {
      const kept = await cache.match(request, {ignoreSearch: true});
      if (kept) return kept;
      throw error;
    }
  })());
});
