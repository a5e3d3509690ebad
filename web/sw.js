// The game's files kept in the browser, so that after one visit the game starts with no network.
//
// One cache holds one build. Its name carries the build's version, made of the server's tags
// for the files (their content's hashes), so nothing has to be stamped into this file at build
// time: each online start asks the server, cheaply (HEAD, answered from the tags), whether any
// file has changed; if so the whole new build is fetched into a new cache, which replaces the
// old one only once it is complete, and the next start runs it. A half-fetched build is never
// used, and the game's code, assets and page always come from one build.
//
// The API under v1/ is never cached or answered from here: it goes to the network as if this
// worker were not there, and the game keeps its own unsent writes.
'use strict';

const PREFIX = 'turtle-pet-';
// What a start needs. Other files of the site the page asks for are kept as they come.
const FILES = [
  'index.html',
  'turtle-pet.js',
  'turtle-pet.wasm',
  'turtle-pet.data',
  'phone.js',
  'install.js',
  'app.webmanifest',
  'icons/turtle-pet.svg',
  'icons/turtle-pet-192.png',
  'icons/turtle-pet-512.png',
];

const scope = new URL(self.registration.scope);
const apiRoot = new URL('v1/', scope).pathname;
const pageUrl = new URL('index.html', scope).href;

function urlOf(file) {
  return new URL(file, scope).href;
}

// A file's tag without what differs between its codings (W/, the gzip suffix).
function tagOf(response) {
  const tag = response.headers.get('ETag') || '';
  return tag.replace(/^W\//, '').replace(/-gz"$/, '"');
}

async function versionOf(tags) {
  const bytes = new TextEncoder().encode(tags.join('\n'));
  const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
  return Array.from(digest.slice(0, 8), (b) => b.toString(16).padStart(2, '0')).join('');
}

// Which cache holds the build in use, kept apart from the builds: a build being fetched is in a
// cache of its own already, and must not be read until it is whole.
const POINTER = 'turtle-pet:current';

async function currentCacheName() {
  const kept = await (await caches.open(POINTER)).match('current');
  const name = kept ? await kept.text() : null;
  return name && (await caches.has(name)) ? name : null;
}

async function setCurrent(name) {
  await (await caches.open(POINTER)).put('current', new Response(name));
}

// Fetches every file of the build into a cache of its own; null when any of them fails (offline,
// a build half-written on the server), leaving what was there as it was.
async function fetchBuild() {
  const responses = [];
  for (const file of FILES) {
    let response;
    try {
      response = await fetch(urlOf(file), { cache: 'no-cache' });
    } catch (e) {
      return null;
    }
    if (!response.ok) {
      // A site without a file of the list (an older page, no icons) still works offline without it.
      if (response.status === 404) continue;
      return null;
    }
    responses.push([file, response]);
  }
  if (!responses.length) return null;
  const name = PREFIX + (await versionOf(responses.map(([file, r]) => file + ' ' + tagOf(r))));
  const cache = await caches.open(name);
  for (const [file, response] of responses) await cache.put(urlOf(file), response);
  await setCurrent(name);
  return name;
}

// Drops every cache but `keep`.
async function keepOnly(keep) {
  for (const name of await caches.keys()) {
    if (name.startsWith(PREFIX) && name !== keep) await caches.delete(name);
  }
}

// Whether the server's files differ from the cached build's: a HEAD of each, answered by the
// server from the tags it keeps. Offline, or with nothing changed, it is false.
async function buildChanged(cacheName) {
  const cache = await caches.open(cacheName);
  for (const file of FILES) {
    const cached = await cache.match(urlOf(file));
    let response;
    try {
      response = await fetch(urlOf(file), { method: 'HEAD', cache: 'no-cache' });
    } catch (e) {
      return false;
    }
    if (!cached) {
      if (response.ok) return true;
      continue;
    }
    if (!response.ok || tagOf(response) !== tagOf(cached)) return true;
  }
  return false;
}

let updating = null;
function updateOnce() {
  if (!updating) {
    updating = (async () => {
      try {
        const current = await currentCacheName();
        if (current && !(await buildChanged(current))) return;
        const fresh = await fetchBuild();
        if (fresh) await keepOnly(fresh);
      } finally {
        updating = null;
      }
    })();
  }
  return updating;
}

self.addEventListener('install', (event) => {
  // Installed only with a whole build in hand, so that the first offline start works.
  event.waitUntil(
    (async () => {
      const fresh = await fetchBuild();
      if (!fresh) throw new Error('the game could not be fetched whole');
    })().then(() => self.skipWaiting()),
  );
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    (async () => {
      // The newest build stays; builds of earlier workers go.
      await keepOnly(await currentCacheName());
      await self.clients.claim();
    })(),
  );
});

async function fromCache(request, asPage) {
  const name = await currentCacheName();
  if (!name) return undefined;
  const cache = await caches.open(name);
  // The page is one file whatever its arguments (?scene=3&seed=7) or its name (./, index.html).
  return asPage ? cache.match(pageUrl) : cache.match(request);
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== scope.origin || !url.href.startsWith(scope.href)) return;
  if (url.pathname.startsWith(apiRoot)) return;  // the API: the network's alone
  if (url.pathname === new URL('sw.js', scope).pathname) return;

  const asPage = request.mode === 'navigate';
  event.respondWith(
    (async () => {
      const cached = await fromCache(request, asPage);
      if (cached) {
        // Started from the cache; a new build, if the server has one, is fetched meanwhile.
        if (asPage) event.waitUntil(updateOnce().catch(() => {}));
        return cached;
      }
      const response = await fetch(request);
      // A file of the site not on the list is kept too, in the same build's cache.
      if (response.ok && !url.search && !asPage) {
        const name = await currentCacheName();
        if (name) {
          const copy = response.clone();
          event.waitUntil(caches.open(name).then((cache) => cache.put(request, copy)));
        }
      }
      return response;
    })(),
  );
});
