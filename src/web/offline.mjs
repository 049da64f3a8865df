// Lets the browser keep the whole site, so that after one visit the game also plays with no
// network. Registered once the page has loaded, so that the worker's copies come from what
// the page has just fetched rather than competing with it.
function keepSiteOffline() {
  navigator.serviceWorker.register('service_worker.js').catch((error) => {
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
