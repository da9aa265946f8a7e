// Writes the page: one self-contained HTML file holding the page's HTML, CSS
// and script, the zip writer (fflate, from web/node_modules) and the program
// with its wasm inside, in its classic script build (muralis.script.js,
// beside MODULE.mjs), for the page's worker. It needs no other file and asks
// for nothing over the network, so it works from file:// as from a server.
//
// The script is main.js with the modules it imports, bundled by esbuild into
// one classic script (a page opened from file:// cannot import modules) and
// written for the engines of the last few years, Safari's among them.
//
// Usage: node web/page/make_page.mjs [MODULE.mjs [OUTPUT.html]]
//        (default build/web/muralis.mjs and build/web/muralis.html)
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { createHash } from 'node:crypto';
import { build } from 'esbuild';
import { pageThreadScript, workerCode } from './runner.js';

const pageDir = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(pageDir, '../..');
const modulePath = path.resolve(process.argv[2] || path.join(root, 'build/web/muralis.mjs'));
const outputPath = path.resolve(process.argv[3] || path.join(path.dirname(modulePath), 'muralis.html'));

const read = (file) => fs.readFileSync(file, 'utf8');

function fail(message) {
  console.error('make_page: ' + message);
  process.exit(1);
}

// Text that goes between <script> and </script> (or <style> and </style>)
// as it is must not end the element early.
function checkInline(name, text, tag) {
  if (new RegExp('</' + tag, 'i').test(text) || text.includes('<!--')) {
    fail(`${name} holds "</${tag}" or "<!--" and cannot be put inside the page as it is`);
  }
  return text;
}

// The Content-Security-Policy's source for inline `text`: its hash. The
// HTML parser reads a line break of CR LF or CR as LF, so the text holds
// none.
const hashSource = (text) => `'sha256-${createHash('sha256').update(text).digest('base64')}'`;
const withLineFeeds = (text) => text.replace(/\r\n?/g, '\n');

// A string constant for inline script: JSON, with every '<' escaped so that
// no "</script" can appear.
const jsString = (text) => JSON.stringify(text).replace(/</g, '\\u003c');

// The classic script build of the same program, from the same link.
const programPath = modulePath.replace(/\.mjs$/, '.script.js');
for (const file of [modulePath, programPath]) {
  if (!fs.existsSync(file)) fail(`${file} is missing: build it with tools/build_web.sh`);
}
const program = withLineFeeds(read(programPath));
const worker = withLineFeeds(read(path.join(pageDir, 'worker.js')));
if (!program.includes('data:application/octet-stream;base64,')) {
  fail(`${programPath} holds no wasm: build it again with tools/build_web.sh`);
}
const fflateDir = path.join(pageDir, '..', 'node_modules', 'fflate');
if (!fs.existsSync(fflateDir)) fail('fflate is missing: run "npm ci" in web/');
const fflateVersion = JSON.parse(read(path.join(fflateDir, 'package.json'))).version;

// The browsers the page is written for: the syntax of newer ones is
// rewritten for these.
const TARGETS = ['chrome100', 'firefox102', 'safari15'];

// The module `muralis:sources` that main.js imports: the program's classic
// script build and the worker's code, as text.
const sources = {
  name: 'muralis-sources',
  setup(builder) {
    builder.onResolve({ filter: /^muralis:sources$/ }, (args) => ({ path: args.path, namespace: 'muralis' }));
    builder.onLoad({ filter: /.*/, namespace: 'muralis' }, () => ({
      contents: `export const program = ${jsString(program)};\n` +
          `export const worker = ${jsString(worker)};\n`,
      loader: 'js',
    }));
  },
};

const bundle = await build({
  entryPoints: [path.join(pageDir, 'main.js')],
  plugins: [sources],
  bundle: true,
  format: 'iife',
  target: TARGETS,
  write: false,
  legalComments: 'none',
  logLevel: 'error',
});

const style = checkInline('page.css', withLineFeeds(read(path.join(pageDir, 'page.css'))), 'style');
const script = [
  `/*! fflate ${fflateVersion}, MIT License, Copyright (c) 2023 Arjun Barrett */`,
  '"use strict";',
  checkInline('the page\'s script', bundle.outputFiles[0].text, 'script'),
].join('\n');

// The page's Content-Security-Policy allows inline script and style by
// their hashes alone: the page's script and style as they stand between
// their tags, and the script that runs the program on the page's thread
// where no worker can start (runner.js).
let html = withLineFeeds(read(path.join(pageDir, 'index.html')));
for (const [marker, text] of [['/*{{STYLE}}*/', style], ['/*{{SCRIPT}}*/', script]]) {
  if (html.split(marker).length !== 2) fail(`index.html must hold ${marker} once`);
  html = html.replace(marker, () => text);
}
const inline = (tag) => {
  const found = [...html.matchAll(new RegExp(`<${tag}>([^]*?)</${tag}>`, 'g'))];
  if (found.length !== 1) fail(`index.html must hold one <${tag}> element`);
  return found[0][1];
};
const hashes = [
  ['{{SCRIPT-HASHES}}', [inline('script'), pageThreadScript(workerCode({ program, worker }))].map(hashSource)],
  ['{{STYLE-HASHES}}', [hashSource(inline('style'))]],
];
for (const [marker, sources] of hashes) {
  if (html.split(marker).length !== 2) fail(`index.html must hold ${marker} once`);
  html = html.replace(marker, () => sources.join(' '));
}

fs.mkdirSync(path.dirname(outputPath), { recursive: true });
fs.writeFileSync(outputPath, html);
console.log(`make_page: ${path.relative(process.cwd(), outputPath)}, ${Buffer.byteLength(html)} bytes`);
