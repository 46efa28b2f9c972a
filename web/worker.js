// The page's service worker: it keeps the files the page starts from, so
// that after one visit the page starts with no network. Each file is asked
// of the network first, and kept as it came, so that a new build served is
// the one that runs; only when the network fails is the kept one used.

const KEPT = 'quombel';
const FILES = ['./', 'index.html', 'page.js', 'program_thread.js', 'program.js', 'quombel.js',
  'save_gif.js', 'quombel.wasm', 'default8x16.psf.gz', 'quombel.webmanifest', 'quombel.svg'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(KEPT).then((kept) => kept.addAll(FILES)).then(() =>
    self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(self.clients.claim());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== location.origin) return;
  event.respondWith((async () => {
    const kept = await caches.open(KEPT);
    try {
      const response = await fetch(request, { cache: 'no-cache' });
      if (response.ok) await kept.put(request, response.clone());
      return response;
    } catch (error) {
      const answer = await kept.match(request, { ignoreSearch: true });
      if (answer) return answer;
      throw error;
    }
  })());
});
