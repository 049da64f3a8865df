// The service worker: keeps every file of the site in a cache named for the site's content,
// answers from it, so that the game plays with no network after one visit, and deletes the
// caches of earlier versions once this one takes over. SITE_VERSION and SITE_FILES are
// written above this code when the site is built.
/* global SITE_VERSION, SITE_FILES */

// The scope is part of the name, so that two copies of the site on one host keep apart.
const CACHE_PREFIX = `tumblewood ${self.registration.scope} `;
const CACHE_NAME = CACHE_PREFIX + SITE_VERSION;

self.addEventListener('install', (event) => {
  event.waitUntil(precache());
});

self.addEventListener('activate', (event) => {
  event.waitUntil(deleteOlderCaches());
});

self.addEventListener('fetch', (event) => {
  if (event.request.method === 'GET') {
    event.respondWith(answer(event.request));
  }
});

async function precache() {
  const cache = await caches.open(CACHE_NAME);
  await Promise.all(
    SITE_FILES.map(async ({ path, integrity }) => {
      // Revalidated, so that a copy the browser holds from an earlier version is not taken
      // for this one's; checked against the hash, so that a host halfway through an update
      // cannot leave a mix of versions in the cache.
      const response = await fetch(path, { cache: 'no-cache', integrity });
      if (!response.ok) {
        throw new Error(`${path}: ${response.status} ${response.statusText}`);
      }
      await cache.put(path, await answerable(response));
    }),
  );
}

// A host may redirect a file on its way: hosts that serve clean addresses send index.html to
// its folder with a 308. Browsers refuse a response marked as redirected as the answer to a
// navigation, so the cache keeps a fresh copy instead, the same bytes, status and headers.
// Copying, rather than asking for the folder's own address, holds for whatever a host
// redirects, and keeps each file under the name whose hash was checked.
async function answerable(response) {
  if (!response.redirected) {
    return response;
  }
  const { status, statusText, headers } = response;
  return new Response(await response.blob(), { status, statusText, headers });
}

async function deleteOlderCaches() {
  const names = await caches.keys();
  const older = names.filter((name) => name.startsWith(CACHE_PREFIX) && name !== CACHE_NAME);
  await Promise.all(older.map((name) => caches.delete(name)));
}

// The site's own files from the cache, whatever the network does; anything else, or
// everything if the browser will not open the cache, from the network. The start page is
// index.html, whatever query it was opened with.
async function answer(request) {
  const cached = await fromCache(request).catch(() => undefined);
  return cached ?? fetch(request);
}

async function fromCache(request) {
  const cache = await caches.open(CACHE_NAME);
  // A host's Vary header names request headers that the page's own requests never differ in.
  return cache.match(isStartPage(request) ? 'index.html' : request, { ignoreVary: true });
}

function isStartPage(request) {
  const path = new URL(request.url).pathname;
  const scope = new URL(self.registration.scope).pathname;
  return request.mode === 'navigate' && (path === scope || path === `${scope}index.html`);
}
