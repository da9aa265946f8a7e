// Debian's Chromium, headless, for the page's tests and its screenshot: a
// fresh profile every time, no network of its own, and the page opened from
// file:// with every request it makes watched.
//
// MURALIS_CHROMIUM names the browser (default /usr/bin/chromium) and
// MURALIS_WEB_PAGE the page (default build/web/muralis.html, from the
// project's root).
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import puppeteer from 'puppeteer-core';

export const root = fileURLToPath(new URL('../../..', import.meta.url));
export const page_path = path.resolve(root, process.env.MURALIS_WEB_PAGE ?? 'build/web/muralis.html');
export const page_url = pathToFileURL(page_path).href;

// The flags that keep Chromium from reaching out on a closed network.
const FLAGS = [
  '--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync',
];

export async function launch_chromium() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'muralis-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: process.env.MURALIS_CHROMIUM ?? '/usr/bin/chromium',
    userDataDir: profile,
    args: FLAGS,
  });
  const close = async () => {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return { browser, close };
}

// Opens the page (from file://, or `url`) in a new tab. Returns { page, problems }: problems collects
// every console error, uncaught exception and request to anything but the
// page itself and its own blob: and data: URLs (those requests are refused).
export async function open_page(browser, { url = page_url, width = 1280, height = 900, scheme = 'light' } = {}) {
  const page = await browser.newPage();
  const problems = [];
  await page.setViewport({ width, height });
  await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: scheme }]);
  page.on('console', (message) => {
    if (message.type() === 'error' || message.type() === 'assert') {
      problems.push(`console ${message.type()}: ${message.text()}`);
    }
  });
  page.on('pageerror', (error) => problems.push(`uncaught: ${error.message}`));
  await page.setRequestInterception(true);
  page.on('request', (request) => {
    if (request.url() === url || request.url().startsWith('blob:') || request.url().startsWith('data:')) {
      request.continue();
    } else {
      problems.push(`request: ${request.url()}`);
      request.abort();
    }
  });
  await page.goto(url);
  return { page, problems };
}
