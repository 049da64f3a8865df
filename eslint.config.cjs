// eslint's settings for the tree's JavaScript, which `tests/style.sh eslint` checks: its
// recommended rules everywhere, each file with the globals of where it runs. eslint and the
// modules below are dev dependencies of the site, pinned in src/web/package-lock.json; the
// check finds them through NODE_PATH.
'use strict';

const js = require('@eslint/js');
const globals = require('globals');

const serviceWorkers = ['src/web/service_worker.js', 'tests/web/fixtures/*.js'];

module.exports = [
  js.configs.recommended,
  // A directive that silences no finding is itself a finding.
  { linterOptions: { reportUnusedDisableDirectives: 'error' } },
  // The page's modules, in the browser, beside the game's module factory that tumblewood.js
  // (emscripten's output, loaded by the page before them) defines.
  {
    files: ['src/web/*.mjs'],
    languageOptions: { globals: { ...globals.browser, createTumblewood: 'readonly' } },
  },
  // The service workers: the site's, and the old one that a test installs.
  {
    files: serviceWorkers,
    languageOptions: { sourceType: 'script', globals: globals.serviceworker },
  },
  // Under node: the makers of the service worker and of the page's script, the node tests,
  // Firefox's driver, the piped game and this file.
  {
    files: ['src/web/make_*.mjs', 'tests/**/*.mjs'],
    languageOptions: { globals: globals.node },
  },
  {
    files: ['**/*.js', '**/*.cjs'],
    ignores: serviceWorkers,
    languageOptions: { sourceType: 'commonjs', globals: globals.node },
  },
];
