// Writes the page: one self-contained HTML file holding the page's HTML, CSS
// and script, the zip writer (fflate, from web/node_modules) and the program's
// WebAssembly module with its wasm inside. It needs no other file and asks
// for nothing over the network, so it works from file:// as from a server.
//
// Usage: node web/page/make_page.mjs [MODULE.mjs [OUTPUT.html]]
//        (default build/web/muralis.mjs and build/web/muralis.html)
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const page_dir = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(page_dir, '../..');
const module_path = path.resolve(process.argv[2] || path.join(root, 'build/web/muralis.mjs'));
const output_path = path.resolve(process.argv[3] || path.join(path.dirname(module_path), 'muralis.html'));

const read = (file) => fs.readFileSync(file, 'utf8');

function fail(message) {
  console.error('make_page: ' + message);
  process.exit(1);
}

// Text that goes between <script> and </script> (or <style> and </style>)
// as it is must not end the element early.
function check_inline(name, text, tag) {
  if (new RegExp('</' + tag, 'i').test(text) || text.includes('<!--')) {
    fail(`${name} holds "</${tag}" or "<!--" and cannot be put inside the page as it is`);
  }
  return text;
}

// A string constant for inline script: JSON, with every '<' escaped so that
// no "</script" can appear.
const js_string = (text) => JSON.stringify(text).replace(/</g, '\\u003c');

if (!fs.existsSync(module_path)) fail(`${module_path} is missing: build it with tools/build_web.sh`);
const fflate_dir = path.join(page_dir, '..', 'node_modules', 'fflate');
if (!fs.existsSync(fflate_dir)) fail('fflate is missing: run "npm ci" in web/');
const fflate_version = JSON.parse(read(path.join(fflate_dir, 'package.json'))).version;

const style = check_inline('page.css', read(path.join(page_dir, 'page.css')), 'style');
const script = [
  `/*! fflate ${fflate_version}, MIT License, Copyright (c) 2023 Arjun Barrett */`,
  check_inline('fflate', read(path.join(fflate_dir, 'umd', 'index.js')), 'script'),
  'const MURALIS_SOURCES = {',
  `  module: ${js_string(read(module_path))},`,
  `  worker: ${js_string(read(path.join(page_dir, 'worker.js')))},`,
  '};',
  check_inline('page.js', read(path.join(page_dir, 'page.js')), 'script'),
].join('\n');

let html = read(path.join(page_dir, 'index.html'));
for (const [marker, text] of [['/*{{STYLE}}*/', style], ['/*{{SCRIPT}}*/', script]]) {
  if (html.split(marker).length !== 2) fail(`index.html must hold ${marker} once`);
  html = html.replace(marker, () => text);
}

fs.mkdirSync(path.dirname(output_path), { recursive: true });
fs.writeFileSync(output_path, html);
console.log(`make_page: ${path.relative(process.cwd(), output_path)}, ${Buffer.byteLength(html)} bytes`);
