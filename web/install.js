// Makes the page installable and able to start offline: links the manifest (unless the page
// does) and registers the service worker that keeps the game's files.
(function () {
  'use strict';

  if (!document.querySelector('link[rel="manifest"]')) {
    const link = document.createElement('link');
    link.rel = 'manifest';
    link.href = 'app.webmanifest';
    document.head.appendChild(link);
  }
  if (!document.querySelector('link[rel~="icon"]')) {
    const icon = document.createElement('link');
    icon.rel = 'icon';
    icon.type = 'image/svg+xml';
    icon.href = 'icons/turtle-pet.svg';
    document.head.appendChild(icon);
  }
  if (!document.querySelector('meta[name="theme-color"]')) {
    const meta = document.createElement('meta');
    meta.name = 'theme-color';
    meta.content = '#3a8a5c';
    document.head.appendChild(meta);
  }

  // Browsers give service workers only to secure pages: https, or http from this machine
  // (localhost, 127.0.0.1). A phone that opens http://HOST:PORT/ on the local network plays
  // the game all the same, but needs the network to start it.
  const proto = location.protocol;
  if (!('serviceWorker' in navigator) || (proto !== 'http:' && proto !== 'https:')) return;
  if (!window.isSecureContext) {
    console.log('offline start unavailable: the page is not on a secure origin (https or localhost)');
    return;
  }
  const register = () =>
    navigator.serviceWorker.register('sw.js', { scope: './' }).then(
      () => console.log('service worker registered'),
      (e) => console.log('service worker not registered: ' + e),
    );
  // Only once the game's code and assets have come: the worker fetches them again, and on a first
  // visit that would be a second download running beside the first. Once they are in the
  // browser's own cache, the worker's fetches are answered "not modified". A page that never
  // loads them (a failed start) registers after a while all the same.
  let done = false;
  const registerOnce = () => {
    if (done) return;
    done = true;
    register();
  };
  const bigFiles = ['turtle-pet.wasm', 'turtle-pet.data'];
  const haveBigFiles = () => {
    const names = performance.getEntriesByType('resource').map((e) => new URL(e.name).pathname);
    return bigFiles.every((f) => names.some((p) => p.endsWith('/' + f)));
  };
  if (typeof PerformanceObserver === 'function') {
    const observer = new PerformanceObserver(() => {
      if (haveBigFiles()) {
        observer.disconnect();
        registerOnce();
      }
    });
    observer.observe({ type: 'resource', buffered: true });
  }
  window.addEventListener('load', () => setTimeout(registerOnce, haveBigFiles() ? 0 : 20000), { once: true });
})();
