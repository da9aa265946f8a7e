// The three browser engines behind one small interface. launchEngine(name)
// starts 'chromium' or 'firefox' (headless, through puppeteer-core: Chromium
// over CDP, Firefox over WebDriver BiDi) or 'webkit' (WebKitGTK's MiniBrowser
// through WebKitWebDriver, the W3C WebDriver of ../browser/webdriver.mjs, on
// a display of its own from xvfb-run), each with a fresh profile.
// engine.open(url = the page's file:// URL, options) gives a Tab:
//   tab.choose(selector, paths)   gives files to a file chooser
//   tab.evaluate(fn, ...args)     runs fn(...args) in the page (it may be
//                                 async; arguments and result are JSON)
//   tab.waitFor(fn, ...args)      until fn(...args) in the page is truthy
//   tab.problems()                every console error, uncaught exception,
//                                 request beyond the page and load refused
//                                 by its Content-Security-Policy, as text
//   tab.close()
//   tab.page                      puppeteer's page (chromium, firefox only)
// engine.close() ends the browser and removes its profile.
// What an engine cannot watch is in ENGINE_LIMITS, for the tests to say.
//
// The browsers (each can be named by an environment variable):
// MURALIS_CHROMIUM, MURALIS_FIREFOX, MURALIS_MINIBROWSER (Debian's chromium,
// firefox-esr, and the MiniBrowser of webkit2gtk, which WebKitWebDriver
// drives).
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';
import { WebDriverSession } from '../browser/webdriver.mjs';
import { pageUrl } from './paths.mjs';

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
  await session.setTimeouts({ script: 120000 });
  await session.setWindowRect({ width, height });
  await session.navigate(url);
  await session.execute(`(${pageWatch})()`);
  const evaluate = async (fn, ...args) => {
    const answer = await session.executeAsync(callInPage(fn), args);
    if (answer.error !== undefined) throw new Error(`in the page: ${answer.error}`);
    return answer.value;
  };
  return {
    session,
    url,
    choose: async (selector, paths) => session.sendKeys(await session.find(selector), paths.join('\n')),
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
