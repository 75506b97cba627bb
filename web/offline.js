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

  function watch(registration) {
    // There was a version before: the new one waits until the player takes it.
    if (registration.waiting && navigator.serviceWorker.controller) offerUpdate(registration.waiting);
    registration.addEventListener('updatefound', () => {
      const installing = registration.installing;
      installing.addEventListener('statechange', () => {
        if (installing.state === 'installed' && navigator.serviceWorker.controller)
          offerUpdate(installing);
      });
    });
  }

  // The new version took over: the page reloads into it, once.
  let reloading = false;
  navigator.serviceWorker.addEventListener('controllerchange', () => {
    if (reloading || !window.skyshiftUpdateReady) return;
    reloading = true;
    location.reload();
  });

  // After the page's own load, so that the worker's downloads do not slow the first start.
  function register() {
    navigator.serviceWorker.register('service-worker.js').then(watch, (error) =>
      console.log('skyshift: the game will not play offline: ' + error.message));
  }
  if (document.readyState === 'complete') register();
  else window.addEventListener('load', register);
})();
