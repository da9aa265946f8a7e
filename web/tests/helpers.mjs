// What the web tests share, in one place: the paths of what they test, the
// native program that they compare with, the snapshots they are given, a
// local web server, and the three browser engines behind one small
// interface.
//
// Paths (from the project's root; each can be named by an environment
// variable):
//   MURALIS_NATIVE      the native program        (build/test/muralis)
//   MURALIS_WEB_MODULE  the module of run()       (build/web/muralis.mjs)
//   MURALIS_WEB_PAGE    the page                  (build/web/muralis.html)
//   MURALIS_CHROMIUM, MURALIS_FIREFOX, MURALIS_MINIBROWSER   the browsers
//                       (Debian's chromium, firefox-esr, and the MiniBrowser
//                       of webkit2gtk, which WebKitWebDriver drives)
//
// The engines: launchEngine(name) starts 'chromium' or 'firefox' (headless,
// through puppeteer-core: Chromium over CDP, Firefox over WebDriver BiDi) or
// 'webkit' (WebKitGTK's MiniBrowser through WebKitWebDriver, the W3C
// WebDriver of webdriver.mjs, on a display of its own from xvfb-run), each
// with a fresh profile. engine.open(url) gives a Tab:
//   tab.choose(selector, paths)   gives files to a file chooser
//   tab.evaluate(fn, ...args)     runs fn(...args) in the page (it may be
//                                 async; arguments and result are JSON)
//   tab.waitFor(fn, ...args)      until fn(...args) in the page is truthy
//   tab.problems()                every console error, uncaught exception,
//                                 request beyond the page and load refused
//                                 by its Content-Security-Policy, as text
//   tab.close()
//   tab.page                      puppeteer's page (chromium, firefox only)
// What an engine cannot watch is in ENGINE_LIMITS, for the tests to say.
import assert from 'node:assert/strict';
import { spawn, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import puppeteer from 'puppeteer-core';
import { WebDriverSession } from './browser/webdriver.mjs';

export const root = fileURLToPath(new URL('../..', import.meta.url));
const fromRoot = (variable, fallback) => path.resolve(root, process.env[variable] ?? fallback);
export const nativeProgram = fromRoot('MURALIS_NATIVE', 'build/test/muralis');
export const modulePath = fromRoot('MURALIS_WEB_MODULE', 'build/web/muralis.mjs');
export const pagePath = fromRoot('MURALIS_WEB_PAGE', 'build/web/muralis.html');
export const pageUrl = pathToFileURL(pagePath).href;

// ---- Snapshots -------------------------------------------------------------

export const SAMPLES = ['BARS.SNA', 'FINE.SNA', 'TEXT.SNA', 'WIDE.SNA'];
export const example = (name) => fs.readFileSync(path.join(root, 'examples', name));

// TEXT.SNA with the bytes at `offset` replaced.
export function patched(offset, bytes) {
  const copy = Buffer.from(example('TEXT.SNA'));
  copy.set(bytes, offset);
  return copy;
}

// The samples and snapshots that show each way a conversion ends, by name.
export const FIXTURES = {
  ...Object.fromEntries(SAMPLES.map((name) => [name, example(name)])),
  'BAD.SNA': Buffer.from('this is no snapshot\n'),
  // Format version 3 with its memory compressed: the header's size is 0.
  'PACKED.SNA': Buffer.concat([patched(16, [3]).subarray(0, 107), Buffer.from([0, 0]), Buffer.alloc(400, 0x55)]),
  // R6 = 2: two character rows, the part of a split screen a snapshot holds.
  'SPLIT.SNA': patched(67 + 6, [2]),
  // R6 = 0: no character row at all, an empty picture.
  'EMPTY.SNA': patched(67 + 6, [0]),
  'CUT.SNA': example('TEXT.SNA').subarray(0, 10000),
  // Its GIF has the name of TEXT.SNA's.
  'TEXT.COPY.SNA': example('TEXT.SNA'),
  'WARN.DAT': Buffer.concat([example('VESTRA.DAT'), Buffer.from('FOO = 1\n')]),
  'A.SNA': example('TEXT.SNA'),
  'b.sna': example('BARS.SNA'),
};

// A fresh folder holding `files` ({ relative path: bytes, or null for an
// empty folder }); remove it with fs.rmSync(dir, { recursive: true }).
export function scratchFolder(files = {}) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'muralis-web-test-'));
  writeTree(dir, files);
  return dir;
}

export function writeTree(dir, files) {
  for (const [name, value] of Object.entries(files)) {
    const target = path.join(dir, name);
    if (value === null) {
      fs.mkdirSync(target, { recursive: true });
    } else {
      fs.mkdirSync(path.dirname(target), { recursive: true });
      fs.writeFileSync(target, value);
    }
  }
}

const byteOrder = (a, b) => Buffer.compare(Buffer.from(a), Buffer.from(b));

// Every file under dir as relative path -> Buffer, null for an empty folder,
// in the byte order of the paths.
export function readTree(dir) {
  const found = {};
  const walk = (folder, prefix) => {
    const names = fs.readdirSync(folder);
    if (names.length === 0 && prefix !== '') found[prefix.slice(0, -1)] = null;
    for (const name of names) {
      const full = path.join(folder, name);
      if (fs.statSync(full).isDirectory()) walk(full, prefix + name + '/');
      else found[prefix + name] = fs.readFileSync(full);
    }
  };
  walk(dir, '');
  return Object.fromEntries(Object.keys(found).sort(byteOrder).map((k) => [k, found[k]]));
}

// ---- The native program ----------------------------------------------------

// The native program, called as `muralis ARGS`, run twice in fresh folders
// holding `files`: once with the streams apart, once with both into one file
// as a terminal shows them. { status, stdout, stderr, output (Buffers),
// files (readTree of the folder after the run) }.
export function runNative(args, files) {
  const apart = scratchFolder(files);
  const together = scratchFolder(files);
  const combined = path.join(together, '..', `${path.basename(together)}.out`);
  try {
    const first = spawnSync(nativeProgram, args, { cwd: apart, argv0: 'muralis', stdio: ['ignore', 'pipe', 'pipe'] });
    assert.equal(first.error, undefined, `cannot run ${nativeProgram}`);
    const fd = fs.openSync(combined, 'w');
    spawnSync(nativeProgram, args, { cwd: together, argv0: 'muralis', stdio: ['ignore', fd, fd] });
    fs.closeSync(fd);
    return { status: first.status, stdout: first.stdout, stderr: first.stderr, output: fs.readFileSync(combined),
             files: readTree(apart) };
  } finally {
    fs.rmSync(apart, { recursive: true, force: true });
    fs.rmSync(together, { recursive: true, force: true });
    fs.rmSync(combined, { force: true });
  }
}

// ---- A local web server ----------------------------------------------------

// Serves `files` ({ '/path': { body, type } }) on 127.0.0.1 at a free port,
// with `headers` on every answer, and keeps the path of every request it
// gets. { url(path), requests, close() }.
export async function serve(files, headers = {}) {
  const requests = [];
  const server = http.createServer((request, response) => {
    requests.push(request.url);
    const file = files[request.url];
    for (const [name, value] of Object.entries(headers)) response.setHeader(name, value);
    if (!file) {
      response.statusCode = 404;
      response.end();
      return;
    }
    response.setHeader('Content-Type', file.type);
    response.end(file.body);
  });
  await new Promise((listening) => server.listen(0, '127.0.0.1', listening));
  const base = `http://127.0.0.1:${server.address().port}`;
  return {
    url: (file) => base + file,
    requests,
    close: () => new Promise((closed) => {
      server.closeAllConnections();
      server.close(closed);
    }),
  };
}

// The page, served as a web server serves it.
export function servePage(headers = {}) {
  return serve({ '/muralis.html': { body: fs.readFileSync(pagePath), type: 'text/html; charset=utf-8' } }, headers);
}

// ---- The engines -----------------------------------------------------------

export const ENGINES = ['chromium', 'firefox', 'webkit'];

// What the tests cannot check in an engine, and why.
export const ENGINE_LIMITS = {
  webkit: {
    console: 'WebKitWebDriver speaks classic WebDriver only, which has no console log, and MiniBrowser writes ' +
        'no console messages in automation mode: the test watches console.error, uncaught errors and refused ' +
        'loads from the moment the page has loaded, not while it loads',
    requests: 'classic WebDriver cannot intercept requests: the test reads the page\'s resource timing and, ' +
        'over HTTP, its server\'s log',
    drop: 'classic WebDriver cannot drop files from outside the page, and a drop synthesised inside the page ' +
        'is the same in every engine (it runs in Chromium)',
  },
  firefox: {
    drop: 'WebDriver BiDi cannot drop files from outside the page (Chromium\'s CDP can)',
  },
};

const FLAGS = {
  // Nothing that reaches out on a closed network.
  chromium: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync'],
};

// Firefox's own traffic off: updates, telemetry, captive portal and
// connectivity checks, safe browsing lists.
const FIREFOX_PREFS = {
  'app.update.enabled': false,
  'browser.safebrowsing.malware.enabled': false,
  'browser.safebrowsing.phishing.enabled': false,
  'datareporting.policy.dataSubmissionEnabled': false,
  'network.captive-portal-service.enabled': false,
  'network.connectivity-service.enabled': false,
  'toolkit.telemetry.enabled': false,
};

function minibrowser() {
  if (process.env.MURALIS_MINIBROWSER) return process.env.MURALIS_MINIBROWSER;
  for (const lib of ['/usr/lib/x86_64-linux-gnu', '/usr/lib/aarch64-linux-gnu', '/usr/lib']) {
    const found = path.join(lib, 'webkit2gtk-4.1', 'MiniBrowser');
    if (fs.existsSync(found)) return found;
  }
  const multiarch = fs.readdirSync('/usr/lib').map((name) => path.join('/usr/lib', name, 'webkit2gtk-4.1', 'MiniBrowser'));
  return multiarch.find((file) => fs.existsSync(file)) ?? 'MiniBrowser';
}

export async function launchEngine(name) {
  if (name === 'webkit') return launchWebKit();
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), `muralis-${name}-`));
  const browser = await puppeteer.launch(name === 'firefox'
    ? { browser: 'firefox', executablePath: process.env.MURALIS_FIREFOX ?? '/usr/bin/firefox-esr',
        userDataDir: profile, headless: true, extraPrefsFirefox: FIREFOX_PREFS }
    : { executablePath: process.env.MURALIS_CHROMIUM ?? '/usr/bin/chromium', userDataDir: profile,
        args: FLAGS.chromium });
  return {
    name,
    browser,
    processId: browser.process()?.pid,
    open: (url = pageUrl, options = {}) => openPuppeteerTab(browser, url, options),
    close: async () => {
      await browser.close();
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}

// Text of a page function, called in the page with JSON arguments; resolves
// to { value } or { error }.
function callInPage(fn) {
  return `const done = arguments[arguments.length - 1];
    Promise.resolve().then(() => (${fn}).apply(null, Array.prototype.slice.call(arguments, 0, -1)))
      .then((value) => done({ value: value === undefined ? null : value }),
            (error) => done({ error: String((error && error.stack) || error) }));`;
}

// Watches, inside the page, what an engine cannot report itself: loads that
// the page's policy refused, and requests (resource timing) to anything but
// the page's own blob: and data: URLs.
function pageWatch() {
  if (window.__muralisProblems) return;
  const problems = window.__muralisProblems = [];
  const error = console.error;
  console.error = (...args) => {
    problems.push('console error: ' + args.join(' '));
    error.apply(console, args);
  };
  // A resize observer whose change is seen a frame later is no fault of
  // the page, and no browser shows it as one.
  addEventListener('error', (event) => {
    if (!/^ResizeObserver loop/.test(event.message)) problems.push('uncaught: ' + event.message);
  });
  addEventListener('unhandledrejection', (event) => problems.push('unhandled rejection: ' + event.reason));
  document.addEventListener('securitypolicyviolation', (event) =>
    problems.push(`refused by the page's policy: ${event.blockedURI} (${event.violatedDirective})`));
}

function pageProblems(pageUrlSeen) {
  const problems = (window.__muralisProblems || []).slice();
  for (const entry of performance.getEntriesByType('resource')) {
    if (entry.name !== pageUrlSeen && !/^(blob|data):/.test(entry.name)) problems.push('request: ' + entry.name);
  }
  return problems;
}

async function openPuppeteerTab(browser, url, { width = 1280, height = 900, scheme = null, beforeLoad = null } = {}) {
  const page = await browser.newPage();
  const problems = [];
  await page.setViewport({ width, height });
  // Chromium alone (CDP) can set the colour scheme.
  if (scheme) await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: scheme }]);
  page.on('console', (message) => {
    if (message.type() === 'error' || message.type() === 'assert') {
      problems.push(`console ${message.type()}: ${message.text()}`);
    }
  });
  page.on('pageerror', (error) => problems.push(`uncaught: ${error.message}`));
  await page.setRequestInterception(true);
  page.on('request', (request) => {
    if (request.url() === url || /^(blob|data):/.test(request.url())) {
      request.continue();
    } else {
      problems.push(`request: ${request.url()}`);
      request.abort();
    }
  });
  if (beforeLoad) await page.evaluateOnNewDocument(beforeLoad);
  await page.evaluateOnNewDocument(pageWatch);
  await page.goto(url);
  return {
    page,
    url,
    choose: async (selector, paths) => (await page.$(selector)).uploadFile(...paths),
    evaluate: (fn, ...args) => page.evaluate(fn, ...args),
    waitFor: (fn, ...args) => page.waitForFunction(fn, { timeout: 120000, polling: 50 }, ...args),
    problems: async () => [...problems, ...await page.evaluate(pageProblems, url)],
    close: () => page.close(),
  };
}

async function freePort() {
  const server = net.createServer();
  await new Promise((listening) => server.listen(0, '127.0.0.1', listening));
  const { port } = server.address();
  await new Promise((closed) => server.close(closed));
  return port;
}

// WebKitWebDriver on a display of its own; every tab is a session, which is
// a MiniBrowser of its own.
async function launchWebKit() {
  const port = await freePort();
  const driver = spawn('xvfb-run', ['-a', 'WebKitWebDriver', `--port=${port}`],
      { detached: true, stdio: ['ignore', 'ignore', 'pipe'] });
  let stderr = '';
  driver.stderr.on('data', (data) => { stderr += data; });
  const base = `http://127.0.0.1:${port}`;
  const deadline = Date.now() + 30000;
  while (true) {
    try {
      if ((await (await fetch(base + '/status')).json()).value.ready) break;
    } catch {
      // not listening yet
    }
    if (driver.exitCode !== null || Date.now() > deadline) {
      throw new Error(`WebKitWebDriver did not start: ${stderr}`);
    }
    await new Promise((wait) => setTimeout(wait, 100));
  }
  const sessions = new Set();
  return {
    name: 'webkit',
    processId: driver.pid,
    open: async (url = pageUrl, options = {}) => {
      const tab = await openWebKitTab(base, url, options);
      sessions.add(tab);
      const close = tab.close;
      tab.close = async () => {
        sessions.delete(tab);
        await close();
      };
      return tab;
    },
    close: async () => {
      for (const tab of [...sessions]) await tab.close().catch(() => {});
      // xvfb-run, its X server and the driver are one process group.
      try {
        process.kill(-driver.pid, 'SIGTERM');
      } catch {
        // already gone
      }
    },
  };
}

async function openWebKitTab(base, url, { width = 1280, height = 900 } = {}) {
  const session = await WebDriverSession.start(base, {
    'webkitgtk:browserOptions': { binary: minibrowser(), args: ['--automation'] },
  });
  await session.set_timeouts({ script: 120000 });
  await session.set_window_rect({ width, height });
  await session.navigate(url);
  await session.execute(`(${pageWatch})()`);
  const evaluate = async (fn, ...args) => {
    const answer = await session.execute_async(callInPage(fn), args);
    if (answer.error !== undefined) throw new Error(`in the page: ${answer.error}`);
    return answer.value;
  };
  return {
    session,
    url,
    choose: async (selector, paths) => session.send_keys(await session.find(selector), paths.join('\n')),
    evaluate,
    waitFor: async (fn, ...args) => {
      const deadline = Date.now() + 120000;
      while (!await evaluate(fn, ...args)) {
        if (Date.now() > deadline) throw new Error(`waited 120 s for ${fn}`);
        await new Promise((wait) => setTimeout(wait, 50));
      }
    },
    problems: () => evaluate(pageProblems, url),
    close: () => session.end(),
  };
}

// ---- The page ----------------------------------------------------------------

// Until the page shows `count` cards and has converted them all.
export function converted(tab, count) {
  return tab.waitFor((n) => document.querySelectorAll('#cards .card').length === n &&
      !document.querySelector('#cards .card[aria-busy]'), count);
}

// What every card shows, with the bytes behind its download link.
export function readCards(tab) {
  return tab.evaluate(() => Promise.all(Array.from(document.querySelectorAll('#cards .card'), async (card) => {
    const link = card.querySelector('a.card-download');
    const hint = card.querySelector('.card-hint');
    const bytes = link.hidden ? null :
        Array.from(new Uint8Array(await (await fetch(link.href)).arrayBuffer()));
    return {
      name: card.querySelector('.card-name').textContent,
      failed: card.classList.contains('failed'),
      output: card.querySelector('.card-output').textContent,
      errors: Array.from(card.querySelectorAll('.msg-error'), (span) => span.textContent),
      hint: hint.hidden ? '' : hint.textContent,
      download: link.hidden ? null : link.download,
      bytes,
    };
  })));
}

// Each card against the native program run with the page's options on the
// snapshot alone (and the data file, `dataName` of `files`): the text from
// the snapshot's own line on, the GIF's name and bytes, or no download after
// a failure. A card of a snapshot found in a folder is named by its path in
// the folder. `files` holds the snapshots by their base names. Returns the
// cards by name.
export async function checkCards(tab, names, optionArgs, files, dataName = null) {
  const cards = await readCards(tab);
  assert.deepEqual(cards.map((card) => card.name), [...names].sort());
  for (const card of cards) {
    const name = path.basename(card.name);
    const given = { [name]: files[name] };
    if (dataName) given[dataName] = files[dataName];
    const run = runNative([...optionArgs, '/d', dataName ?? '/dev/null', name], given);
    const output = run.output.toString();
    const own = output.slice(output.indexOf(`\n${name} -> `) + 1).replace(/\n+$/, '\n');
    assert.equal(card.output, own, `the messages of ${card.name}`);
    const gifs = Object.keys(run.files).filter((file) => file.endsWith('.GIF'));
    if (run.status === 0) {
      assert.equal(card.failed, false, `${card.name} converted`);
      assert.deepEqual([card.download], gifs);
      assert.ok(Buffer.from(card.bytes).equals(run.files[card.download]), `the GIF bytes of ${card.name}`);
    } else {
      assert.equal(card.failed, true, `${card.name} failed`);
      assert.equal(card.download, null);
      assert.deepEqual(gifs, []);
    }
  }
  return Object.fromEntries(cards.map((card) => [card.name, card]));
}
