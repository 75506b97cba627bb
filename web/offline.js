// The game plays offline once it has been opened: the service worker (service-worker.js) keeps
// every file of this version. A newer version downloads beside it, whole, and waits; the page
// says so, and the player's tap starts it (the saves live apart, in IndexedDB, and stay).
'use strict';
(function () {
  if (!('serviceWorker' in navigator)) return;
  const notice = document.getElementById('update');

  // A worker that has every file of the new version and waits for the page's word.
  function offerUpdate(waiting) {
    window.skyshiftUpdateReady = true;
    notice.hidden = false;
    document.getElementById('update-now').onclick = () => {
      notice.hidden = true;
      waiting.postMessage('start-new-version');
    };
  }

  // A worker that has installed while a version plays waits: it is the update.
  function whenInstalled(worker) {
    const installed = () => worker.state === 'installed' && navigator.serviceWorker.controller;
    if (installed()) offerUpdate(worker);
    else worker.addEventListener('statechange', () => installed() && offerUpdate(worker));
  }

  // The browser looks for a new version as the page opens, which may be before this page
  // listens: what it found so far is looked at first.
  function watch(registration) {
    const found = registration.waiting || registration.installing;
    if (found) whenInstalled(found);
    registration.addEventListener('updatefound', () => whenInstalled(registration.installing));
  }

  // The new version took over: the page reloads into it, once.
  let reloading = false;
  navigator.serviceWorker.addEventListener('controllerchange', () => {
    if (reloading || !window.skyshiftUpdateReady) return;
    reloading = true;
    location.reload();
  });

  // After the page's own load, so that the worker's downloads do not slow the first start.
  // Each start, and each return to the page, looks for a new version (offline, in vain).
  function register() {
    navigator.serviceWorker.register('service-worker.js').then((registration) => {
      watch(registration);
      // A first visit has just installed its version: there is nothing newer to look for yet.
      const look = () => {
        if (navigator.serviceWorker.controller) registration.update().catch(() => {});
      };
      look();
      document.addEventListener('visibilitychange', () => {
        if (document.visibilityState === 'visible') look();
      });
    }, (error) => console.log('skyshift: the game will not play offline: ' + error.message));
  }
  if (document.readyState === 'complete') register();
  else window.addEventListener('load', register);
})();
