// Lets the browser keep the whole site, so that after one visit the game also plays with no
// network. Registered once the page has loaded, so that the worker's copies come from what
// the page has just fetched rather than competing with it.
import { trustedScriptAddress } from './page_text.mjs';

function keepSiteOffline() {
  const warn = (error) => console.warn(`The game will not play offline: ${error.message}`);
  try {
    const worker = 'service_worker.js';
    const address = trustedScriptAddress(window.trustedTypes, 'service-worker', worker);
    navigator.serviceWorker.register(address).catch(warn);
  } catch (error) {
    warn(error); // where the browser refuses the page a worker or storage
  }
}

// Browsers offer service workers only to pages from https or from this machine, and none to a
// page whose origin is opaque (in a frame sandboxed without allow-same-origin, or a file),
// which plays online only.
if (self.origin !== 'null' && 'serviceWorker' in navigator) {
  if (document.readyState === 'complete') {
    keepSiteOffline();
  } else {
    window.addEventListener('load', keepSiteOffline, { once: true });
  }
}
