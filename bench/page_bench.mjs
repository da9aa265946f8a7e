// The page with a collection: times the page converting N snapshots given at
// once through its file chooser, in each engine, against the native program
// converting the same files, and reads how much memory the browser holds
// afterwards. Called by bench/page.sh, which builds what it needs.
//
//   node bench/page_bench.mjs NATIVE PAGE N [ENGINE...]
//
// The snapshots: the four samples in turn, each with 64 bytes of its screen
// replaced by bytes of its own, so that every GIF differs. The native
// program: `muralis /d /dev/null *.SNA` in their folder, the median of three
// runs. The page, opened from file:// in a fresh browser: from the files
// given to the chooser to the last card converted (and the page's own
// figure, from its batch's start), then the memory of every process of the
// browser (the proportional set size, PSS, of each, from
// /proc/PID/smaps_rollup, summed; RSS summed beside it), two seconds after
// the batch. Some cards' GIF bytes are compared with the native program's.
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { ENGINES, launchEngine } from '../web/tests/support/engines.mjs';
import { serve } from '../web/tests/support/server.mjs';

const [nativeArgument, pageArgument, countText, ...engineArgs] = process.argv.slice(2);
const nativeProgram = path.resolve(nativeArgument);
// MURALIS_PAGE_ORIGIN=http serves the page from 127.0.0.1 instead.
const overHttp = process.env.MURALIS_PAGE_ORIGIN === 'http';
const server = overHttp
  ? await serve({ '/muralis.html': { body: fs.readFileSync(pageArgument), type: 'text/html; charset=utf-8' } })
  : null;
const pageUrl = overHttp ? server.url('/muralis.html') : pathToFileURL(path.resolve(pageArgument)).href;
const count = Number(countText);
const engines = engineArgs.length ? engineArgs : ENGINES;
const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), '..');

// ---- The snapshots -----------------------------------------------------------

const SAMPLES = ['BARS.SNA', 'FINE.SNA', 'TEXT.SNA', 'WIDE.SNA']
  .map((name) => fs.readFileSync(path.join(root, 'examples', name)));
const SCREEN = 256 + 0xc000; // the screen's memory in the file: header, then 64 KB

const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'muralis-page-bench-'));
const names = [];
for (let i = 0; i < count; i++) {
  const bytes = Buffer.from(SAMPLES[i % SAMPLES.length]);
  let state = i + 1;
  const at = SCREEN + ((i * 2731) % (16384 - 64));
  for (let k = 0; k < 64; k++) {
    state = (state * 1103515245 + 12345) >>> 0;
    bytes[at + k] = state >>> 24;
  }
  const name = `S${String(i + 1).padStart(5, '0')}.SNA`;
  fs.writeFileSync(path.join(folder, name), bytes);
  names.push(name);
}

// ---- The native program --------------------------------------------------------

const timesNative = [];
for (let n = 0; n < 3; n++) {
  const started = performance.now();
  const result = spawnSync(nativeProgram, ['/d', '/dev/null', '*.SNA'], { cwd: folder, stdio: 'ignore' });
  timesNative.push((performance.now() - started) / 1000);
  if (result.status !== 0) throw new Error('the native program failed');
}
const nativeSeconds = [...timesNative].sort((a, b) => a - b)[1];
const distinct = new Set(names.map((name) =>
  fs.readFileSync(path.join(folder, name.replace('.SNA', '.GIF'))).toString('base64'))).size;

// ---- Memory --------------------------------------------------------------------

// The processes that any thread of process `pid` started.
function children(pid) {
  try {
    return fs.readdirSync(`/proc/${pid}/task`).flatMap((task) =>
      fs.readFileSync(`/proc/${pid}/task/${task}/children`, 'utf8').trim().split(/\s+/).filter(Boolean).map(Number));
  } catch {
    return [];
  }
}

function tree(pid) {
  const all = [pid];
  for (let i = 0; i < all.length; i++) all.push(...children(all[i]));
  return all;
}

const commandOf = (pid) => {
  try {
    return fs.readFileSync(`/proc/${pid}/comm`, 'utf8').trim();
  } catch {
    return '';
  }
};

// The browser's processes: for WebKit, MiniBrowser and the processes it
// started (not WebKitWebDriver, xvfb-run or the X server).
function browserProcesses(engine) {
  const all = tree(engine.processId);
  if (engine.name !== 'webkit') return all;
  const browser = all.find((pid) => commandOf(pid) === 'MiniBrowser');
  return browser ? tree(browser) : [];
}

function memory(pids) {
  let pss = 0;
  let rss = 0;
  for (const pid of pids) {
    try {
      const rollup = fs.readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8');
      pss += Number(/^Pss:\s+(\d+) kB/m.exec(rollup)[1]) * 1024;
      rss += Number(/^Rss:\s+(\d+) kB/m.exec(rollup)[1]) * 1024;
    } catch {
      // ended meanwhile
    }
  }
  return { pss, rss, processes: pids.length };
}

// ---- The page --------------------------------------------------------------------

const done = (n) => document.querySelectorAll('#cards .card').length === n &&
    !document.querySelector('#cards .card[aria-busy]');

async function timePage(engineName) {
  const engine = await launchEngine(engineName);
  try {
    const tab = await engine.open(pageUrl);
    // The first run (the data file's, which compiles the program) is over.
    await tab.waitFor(() => document.getElementById('banner').textContent !== '');
    const started = performance.now();
    await tab.choose('#snapshots', names.map((name) => path.join(folder, name)));
    const deadline = Date.now() + 3600 * 1000;
    while (!await tab.evaluate(done, count)) {
      if (Date.now() > deadline) throw new Error(`${engineName}: not done in an hour`);
      await new Promise((wait) => setTimeout(wait, count > 1000 ? 500 : 100));
    }
    const seconds = (performance.now() - started) / 1000;
    const said = await tab.evaluate(() => document.getElementById('progress-text').textContent);
    if (!said.startsWith(`${count.toLocaleString('en-US')} of ${count.toLocaleString('en-US')} done: ` +
        `${count.toLocaleString('en-US')} pictures`)) {
      throw new Error(`${engineName}: the page says "${said}"`);
    }
    await new Promise((wait) => setTimeout(wait, 2000));
    const used = memory(browserProcesses(engine));
    // The first and last cards' GIFs are the native program's.
    const shown = await tab.evaluate(() => Promise.all(Array.from(document.querySelectorAll('#cards .card'))
      .filter((card, i, all) => i < 3 || i >= all.length - 3).map(async (card) => ({
        name: card.querySelector('.card-name').textContent,
        bytes: Array.from(new Uint8Array(await (await fetch(card.querySelector('a.card-download').href)).arrayBuffer())),
      }))));
    for (const card of shown) {
      const gif = fs.readFileSync(path.join(folder, card.name.replace('.SNA', '.GIF')));
      if (!gif.equals(Buffer.from(card.bytes))) throw new Error(`${engineName}: the GIF of ${card.name} differs`);
    }
    const pageSeconds = Number(/\(([\d.]+) s\)/.exec(said)[1]);
    await tab.close();
    return { seconds, pageSeconds, used };
  } finally {
    await engine.close();
  }
}

const mb = (bytes) => `${(bytes / 1048576).toFixed(0)} MB`;
console.log(`${count} snapshots, ${distinct} different GIFs; the page from ${overHttp ? 'http://127.0.0.1' : 'file://'}`);
console.log(`native: ${nativeSeconds.toFixed(2)} s (muralis /d /dev/null '*.SNA', median of 3)`);
console.log(`${'engine'.padEnd(9)} ${'page s'.padStart(8)} ${'(own)'.padStart(8)} ${'× native'.padStart(9)} ` +
    `${'ms/snap'.padStart(8)} ${'PSS'.padStart(8)} ${'RSS'.padStart(8)} processes`);
for (const engine of engines) {
  const { seconds, pageSeconds, used } = await timePage(engine);
  console.log(`${engine.padEnd(9)} ${seconds.toFixed(2).padStart(8)} ${pageSeconds.toFixed(2).padStart(8)} ` +
      `${(seconds / nativeSeconds).toFixed(1).padStart(9)} ${(seconds * 1000 / count).toFixed(1).padStart(8)} ` +
      `${mb(used.pss).padStart(8)} ${mb(used.rss).padStart(8)} ${used.processes}`);
}
fs.rmSync(folder, { recursive: true, force: true });
await server?.close();
