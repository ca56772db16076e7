// Keeps every file of one build of the page, so it starts and plays without a network. Written
// by service_worker.cmake: the cache is named by the files' contents.
//
// A new build installs beside the running one and waits: it takes over only once no page of the
// old one is open, so a child is never moved to new files in the middle of play; the next launch
// gets it, and then the old cache goes.
const CACHE = "platterly-@VERSION@";
const FILES = [
@FILE_LIST@
];

self.addEventListener("install", (event) => {
  // Asked of the server as the page asked: the page has just fetched them, so each answer is a
  // bare "not modified" and nothing is downloaded twice.
  event.waitUntil(caches.open(CACHE).then((cache) =>
    cache.addAll(FILES.map((file) => new Request(file, {cache: "no-cache"})))));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys().then((names) => Promise.all(
    names.filter((name) => name.startsWith("platterly-") && name !== CACHE).map((name) => caches.delete(name)))));
});

// The page under any address (a folder, ?scene=...) is the one page; every file comes from the
// cache first and from the network only when this build does not hold it.
self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  const wanted = request.mode === "navigate" ? new URL("index.html", self.registration.scope).href : request.url;
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(wanted, {ignoreSearch: true}))
    .then((kept) => kept || fetch(request)));
});
