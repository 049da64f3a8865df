// Writes the site's service worker: the site's files, each with the hash that its copy in
// the cache is checked against, and a version named for all of them and the worker's code,
// above that code. Run when the site is built; the same files give the same bytes.
//
// Usage: node make_service_worker.mjs SITE_DIR WORKER_CODE OUTPUT FILE...
// where each FILE is a path inside SITE_DIR, as the page asks for it.
import { createHash } from 'node:crypto';
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

function hashOf(bytes, encoding) {
  return createHash('sha256').update(bytes).digest(encoding);
}

function workerSource(siteDir, code, paths) {
  const files = [...paths].sort().map((path) => ({
    path,
    integrity: `sha256-${hashOf(readFileSync(join(siteDir, path)), 'base64')}`,
  }));
  const version = hashOf(JSON.stringify(files) + code, 'hex').slice(0, 16);
  const list = files.map((file) => `  ${JSON.stringify(file)},`).join('\n');
  return (
    '// Written when the site was built: its files, and the version that they make.\n' +
    `const SITE_VERSION = '${version}';\n` +
    `const SITE_FILES = [\n${list}\n];\n\n${code}`
  );
}

const [siteDir, codePath, outputPath, ...paths] = process.argv.slice(2);
if (!outputPath || paths.length === 0) {
  console.error('usage: node make_service_worker.mjs SITE_DIR WORKER_CODE OUTPUT FILE...');
  process.exit(2);
}
try {
  writeFileSync(outputPath, workerSource(siteDir, readFileSync(codePath, 'utf8'), paths));
} catch (error) {
  console.error(`make_service_worker: ${error.message}`);
  process.exit(1);
}
