// The offline copy of the site: every file kept on the first visit; each request goes to the
// network first (so a new build is seen at once) and to the copy when the network is off.
'use strict';

const kCopy = 'strav-site';
const kFiles = ['./', 'index.html', 'strav-page.js', 'page-storage.js', 'page-layout.js', 'page-keys.js',
                'page-pictures.js', 'strav-page.css', 'strav.js', 'strav.wasm',
                'strav-worker.js', 'strav-plots.js', 'strav-plots.wasm', 'favicon.svg',
                'strav-icon.svg', 'manifest.webmanifest'];

self.addEventListener('install', event => {
  event.waitUntil(caches.open(kCopy)
    .then(copy => copy.addAll(kFiles.map(name => new Request(name, { cache: 'reload' }))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', event => {
  event.waitUntil(self.clients.claim());
});

self.addEventListener('fetch', event => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(fetch(request).then(response => {
    if (response.ok) {
      const kept = response.clone();
      caches.open(kCopy).then(copy => copy.put(request, kept));
    }
    return response;
  }).catch(() => caches.match(request, { ignoreSearch: true }).then(kept => {
    if (kept) return kept;
    throw new Error('offline, and ' + request.url + ' is not in the offline copy');
  })));
});
