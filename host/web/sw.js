// The page's service worker: the page's files kept for play without a
// network after a first visit. The build (scripts/web/page-app.sh) fills in
// the cache's name, made from a hash of the page's files, and the files
// fetched at install: a new build is a new cache, filled whole before it
// serves. It takes over only once no page of the old one is open (no
// skipWaiting, no claim: a running page's later fetches stay with the build
// it started with), and the old caches are deleted then, so an old .wasm is
// never served with a new .js. Whatever else the page fetches from its own
// origin (the sample configuration, a pack) is kept in the same cache as it
// comes, for play offline, and what a first visit fetched before there was
// a worker, as the page names it (phone.js). Other origins (the
// configuration server) are left to the network.
"use strict";

const CACHE = "@CACHE@";
const FILES = [/* @FILES@ */];

self.addEventListener("install", (event) => {
  event.waitUntil(
    (async () => {
      const cache = await caches.open(CACHE);
      // Every file of this build: those named by their contents (the
      // program, the first pack, the icons) as the first visit left them in
      // the HTTP cache, not over a phone's network again; the others past
      // it, from the server.
      const named = /\.[0-9a-f]{10,}\.[a-z0-9]+$/;
      await cache.addAll(
        FILES.map((name) => new Request(name, { cache: named.test(name) ? "default" : "reload" })),
      );
    })(),
  );
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    (async () => {
      for (const name of await caches.keys()) {
        if (name !== CACHE && name.startsWith("quillmere-")) await caches.delete(name);
      }
    })(),
  );
});

// The page's own files a first visit fetched before this worker served it.
self.addEventListener("message", (event) => {
  const names = event.data && Array.isArray(event.data.keep) ? event.data.keep : [];
  event.waitUntil(
    (async () => {
      const cache = await caches.open(CACHE);
      for (const name of names) {
        const url = new URL(String(name), self.location);
        if (url.origin !== self.location.origin || url.search || (await cache.match(url.href))) continue;
        try {
          await cache.add(url.href);
        } catch (error) {
          console.warn("sw: cannot keep " + url.href + " (" + error + ")");
        }
      }
    })(),
  );
});

// The build's own files come from the cache (they are the build); anything
// else of the page's origin from the network while there is one (a
// configuration answered from here can change), kept for when there is none.
const BUILD = new Set(FILES.map((name) => new URL(name, self.location).href));

self.addEventListener("fetch", (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== "GET" || url.origin !== self.location.origin) return;
  event.respondWith(
    (async () => {
      const cache = await caches.open(CACHE);
      // The page's address carries options (?log, ...): the page is one file.
      const navigate = request.mode === "navigate";
      const key = navigate ? new Request(new URL("./", self.location).href) : request;
      if (navigate || BUILD.has(url.href)) {
        const kept = await cache.match(key);
        if (kept) return kept;
      }
      try {
        const response = await fetch(request);
        if (response.ok && response.type === "basic" && !request.headers.has("range")) {
          await cache.put(key, response.clone());
        }
        return response;
      } catch (error) {
        const kept = await cache.match(key);
        if (kept) return kept;
        throw error;
      }
    })(),
  );
});
