// Writes the page's scripts as classic scripts, which a page loads from any host. A module
// script, or a fetch, is a cross-origin request for a page whose origin is opaque (in a frame
// sandboxed without allow-same-origin, or opened as a file), even for its own site's files,
// and a static host that sends no CORS header refuses it. A classic script is not refused.
//  - page OUTPUT NAME=FILE...: the modules joined into one script, in the order given
//    (each after those it imports), each in a scope of its own, its imports taken from the
//    exports of those before it. The terminal's modules and the page's are written so: named
//    imports and exports alone.
//  - wasm INPUT OUTPUT: the game's WebAssembly, as a script that hands it to the page.
// Run when the site is built; the same files give the same bytes.
import { readFileSync, writeFileSync } from 'node:fs';

const IMPORT = /^import\s*\{([^}]*)\}\s*from\s*'([^']+)';$/gm;
const EXPORT_LIST = /export\s*\{([^}]*)\};?/g;
const EXPORT_DECLARATION = /^export (?=(?:function|const|class) (\w+))/gm;
const SOURCE_MAP = /^\/\/# sourceMappingURL=.*$/gm;
const LEFT_OVER = /^\s*(import|export)\b/m;

function moduleScript(name, source, known) {
  const exported = [];
  const body = source
    .replace(SOURCE_MAP, '')
    .replace(IMPORT, (_, names, from) => {
      if (!known.has(from)) {
        throw new Error(`${name} imports ${from}, which is not given before it`);
      }
      return `const {${names}} = modules[${JSON.stringify(from)}];`;
    })
    .replace(EXPORT_LIST, (_, list) => {
      for (const item of list.split(',')) {
        const [local, as = local] = item.trim().split(/\s+as\s+/);
        exported.push(`${as}: ${local}`);
      }
      return '';
    })
    .replace(EXPORT_DECLARATION, (_, declared) => {
      exported.push(declared);
      return '';
    });
  if (LEFT_OVER.test(body)) {
    throw new Error(`${name} has an import or export that is not a named one`);
  }
  known.add(name);
  const exports = `return { ${exported.join(', ')} };`;
  return `modules[${JSON.stringify(name)}] = (() => {\n${body}\n${exports}\n})();\n`;
}

function pageScript(modules) {
  const known = new Set();
  const joined = modules.map((module) => {
    const [name, file] = module.split('=');
    return moduleScript(name, readFileSync(file, 'utf8'), known);
  });
  return (
    "// The page's scripts, each module in a scope of its own: written when the site was built.\n" +
    `(() => {\n'use strict';\nconst modules = {};\n${joined.join('')}})();\n`
  );
}

function wasmScript(wasm) {
  return (
    "// The game's WebAssembly, for a page that may not fetch it (one whose origin is opaque):\n" +
    '// written when the site was built.\n' +
    `self.tumblewoodWasm = '${wasm.toString('base64')}';\n`
  );
}

const [kind, ...args] = process.argv.slice(2);
try {
  if (kind === 'page' && args.length > 1) {
    writeFileSync(args[0], pageScript(args.slice(1)));
  } else if (kind === 'wasm' && args.length === 2) {
    writeFileSync(args[1], wasmScript(readFileSync(args[0])));
  } else {
    console.error(
      'usage: node make_page_script.mjs page OUTPUT NAME=FILE... | wasm INPUT OUTPUT',
    );
    process.exit(2);
  }
} catch (error) {
  console.error(`make_page_script: ${error.message}`);
  process.exit(1);
}
