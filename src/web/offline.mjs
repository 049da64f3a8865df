// Lets the browser keep the whole site, so that after one visit the game also plays with no
// network. Registered once the page has loaded, so that the worker's copies come from what
// the page has just fetched rather than competing with it.
const WORKER = 'service_worker.js';

// The page's policy takes a script's address only through a Trusted Types policy: this one
// vouches for the worker's address and no other.
function workerAddress() {
  if (!window.trustedTypes) {
    return WORKER;
  }
  const policy = window.trustedTypes.createPolicy('service-worker', {
    createScriptURL: (address) => {
      if (address !== WORKER) {
        throw new TypeError(`not the service worker: ${address}`);
      }
      return address;
    },
  });
  return policy.createScriptURL(WORKER);
}

function keepSiteOffline() {
  navigator.serviceWorker.register(workerAddress()).catch((error) => {
    console.warn(`The game will not play offline: ${error.message}`);
  });
}

// Browsers offer service workers only to pages from https or from this machine.
if ('serviceWorker' in navigator) {
  if (document.readyState === 'complete') {
    keepSiteOffline();
  } else {
    window.addEventListener('load', keepSiteOffline, { once: true });
  }
}
