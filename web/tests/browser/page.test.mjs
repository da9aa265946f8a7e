// The page's features in a real browser: Debian's Chromium, headless, opens
// the built page from file:// and is given snapshots through the file
// chooser and by a drop, and folders of them, also with the page served over
// HTTP. Every card must show what the native program prints for the same
// command line, and every download must hold the native program's GIF bytes,
// through the palette, a factor, a data file and "download all". No console
// error and no request beyond the page itself is allowed. The conversions in
// the other engines are in engines.test.mjs.
//
// Run with `node --test web/tests/browser/page.test.mjs` after
// tools/build_web.sh; support/paths.mjs names the programs.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { unzipSync } from 'fflate';
import { checkCards, converted, readCards } from '../support/cards.mjs';
import { launchEngine } from '../support/engines.mjs';
import { FIXTURES, SAMPLES, scratchFolder } from '../support/fixtures.mjs';
import { nativeBanner, runNative } from '../support/native.mjs';
import { pagePath } from '../support/paths.mjs';
import { servePage } from '../support/server.mjs';

const CHOSEN = [...SAMPLES, 'BAD.SNA'];
const DROPPED = ['PACKED.SNA', 'SPLIT.SNA', 'EMPTY.SNA', 'CUT.SNA', 'TEXT.COPY.SNA'];

const scratch = scratchFolder(FIXTURES);
// A folder of snapshots, one in a subfolder, and a file that is none.
const FOLDER = path.join(scratch, 'collection');
fs.mkdirSync(path.join(FOLDER, 'sub'), { recursive: true });
fs.copyFileSync(path.join(scratch, 'A.SNA'), path.join(FOLDER, 'A.SNA'));
fs.copyFileSync(path.join(scratch, 'b.sna'), path.join(FOLDER, 'sub', 'b.sna'));
fs.writeFileSync(path.join(FOLDER, 'notes.txt'), 'not a snapshot\n');
const IN_FOLDER = ['collection/A.SNA', 'collection/sub/b.sna'];

// The native program run as `muralis ARGS` in a folder of `names` from
// FIXTURES: { status, output (both streams as a terminal shows them), gifs }.
function native(args, names) {
  const run = runNative(args, Object.fromEntries(names.map((name) => [name, FIXTURES[name]])));
  const gifs = Object.fromEntries(Object.entries(run.files).filter(([name]) => name.endsWith('.GIF')));
  return { status: run.status, output: run.output.toString(), gifs };
}

let chromium;
let tab;
let page;

before(async () => {
  chromium = await launchEngine('chromium');
  tab = await chromium.open();
  page = tab.page;
});

after(async () => {
  await chromium?.close();
  fs.rmSync(scratch, { recursive: true, force: true });
});

// The cards of `on` against the native program (support/cards.mjs).
const checkCardsOf = (names, optionArgs, dataName = null, on = tab) =>
  checkCards(on, names, optionArgs, FIXTURES, dataName);

test('the page is one file under 1 MB', () => {
  assert.ok(fs.statSync(pagePath).size < 1000000, `${pagePath} is ${fs.statSync(pagePath).size} bytes`);
});

test('the page\'s policy allows inline script and style by their hashes only', () => {
  const policy = fs.readFileSync(pagePath, 'utf8').match(/http-equiv="Content-Security-Policy" content="([^"]*)"/)[1];
  assert.doesNotMatch(policy, /unsafe-inline/);
  assert.match(policy, /script-src 'sha256-[^']+' 'sha256-[^']+' 'wasm-unsafe-eval';/);
  assert.match(policy, /style-src 'sha256-[^']+';/);
});

test('snapshots given through the file chooser, a bad one among them', async () => {
  const chooser = await page.$('#snapshots');
  await chooser.uploadFile(...CHOSEN.map((name) => path.join(scratch, name)));
  await converted(tab, CHOSEN.length);
  const cards = await checkCardsOf(CHOSEN, []);
  assert.deepEqual(cards['BAD.SNA'].errors, ['ERROR: Not a Snapshot file.', 'ERROR converting BAD.SNA']);
  assert.equal(cards['BARS.SNA'].download, 'BARS.GIF');
  assert.equal(cards['BARS.SNA'].hint, '');
  // The browser's own decoder reads every picture at the size of its report,
  // and the card shows it at an integer zoom, or scaled down to fit.
  await page.waitForFunction(() => Array.from(document.querySelectorAll('#cards .card-picture img[src]'))
      .every((img) => img.complete));
  const shown = await page.$$eval('#cards .card-picture img[src]', (images) => images.map((img) => ({
    decoded: `${img.naturalWidth} x ${img.naturalHeight}`,
    reported: `${img.dataset.width} x ${img.dataset.height}`,
    zoom: img.width / img.naturalWidth,
  })));
  assert.equal(shown.length, SAMPLES.length);
  for (const { decoded, reported, zoom } of shown) {
    assert.equal(decoded, reported);
    assert.ok(zoom < 1 || Number.isInteger(zoom), `zoom ${zoom}`);
  }
  assert.deepEqual(shown.map((picture) => picture.decoded), ['320 x 200', '640 x 400', '320 x 200', '384 x 280']);
  assert.match(await page.$eval('#progress-text', (node) => node.textContent),
      /^5 of 5 done: 4 pictures, 1 failed/);
  // The program's banner at the foot of the page.
  assert.equal(await page.$eval('#banner', (node) => node.textContent), nativeBanner());
});

test('snapshots dropped on the page join the others, with a sentence under known failures', async () => {
  const dropped = DROPPED.map((name) => ({ name, bytes: Array.from(FIXTURES[name]) }));
  await page.evaluate((files) => {
    const transfer = new DataTransfer();
    for (const { name, bytes } of files) transfer.items.add(new File([new Uint8Array(bytes)], name));
    const target = document.querySelector('main');
    for (const type of ['dragenter', 'dragover', 'drop']) {
      target.dispatchEvent(new DragEvent(type, { dataTransfer: transfer, bubbles: true, cancelable: true }));
    }
  }, dropped);
  await converted(tab, CHOSEN.length + DROPPED.length);
  assert.equal(await page.$eval('#drop-overlay', (node) => node.hidden), true);
  const cards = await checkCardsOf([...CHOSEN, ...DROPPED], []);
  assert.match(cards['PACKED.SNA'].output, /Snapshot size 0KB not supported\./);
  assert.match(cards['PACKED.SNA'].hint, /compressed \(format version 3\).*can save it uncompressed/);
  assert.equal(cards['SPLIT.SNA'].failed, false);
  assert.match(cards['SPLIT.SNA'].hint, /16 lines high.*being split.*Known limits/);
  assert.equal(cards['EMPTY.SNA'].download, 'EMPTY.GIF');
  assert.match(cards['EMPTY.SNA'].hint, /empty \(320 × 0\).*split screen/);
  assert.deepEqual(cards['CUT.SNA'].errors, ['ERROR reading snapshot file.', 'ERROR converting CUT.SNA']);
  assert.equal(cards['CUT.SNA'].hint, '');
  assert.equal(cards['TEXT.COPY.SNA'].download, 'TEXT.GIF');
});

const ALL = [...CHOSEN, ...DROPPED];

test('the green palette converts every snapshot again', async () => {
  await page.click('input[name=palette][value=green]');
  await converted(tab, ALL.length);
  await checkCardsOf(ALL, ['/pg']);
});

test('a horizontal factor converts every snapshot again', async () => {
  await page.select('#hfactor', '3');
  await converted(tab, ALL.length);
  const cards = await checkCardsOf(ALL, ['/pg', '/h', '3']);
  assert.match(cards['TEXT.SNA'].output, /width=960 \(320\*3\)/);
});

test('a data file: its lines and warnings shown once, its palette in every picture', async () => {
  const chooser = await page.$('#datafile');
  await chooser.uploadFile(path.join(scratch, 'WARN.DAT'));
  // The page reads the file before it converts again: until it names it,
  // the cards of the round before are still the page's.
  await tab.waitFor(() => document.getElementById('datafile-name').textContent === 'WARN.DAT');
  await converted(tab, ALL.length);
  const panel = await page.$eval('#datafile-report', (node) => ({
    hidden: node.hidden,
    text: node.querySelector('pre').textContent,
    warnings: Array.from(node.querySelectorAll('.msg-warning'), (span) => span.textContent),
  }));
  const run = native(['/d', 'WARN.DAT', 'none/none'], ['WARN.DAT']);
  assert.equal(panel.hidden, false);
  assert.equal(panel.text, run.output.slice(run.output.indexOf('DATA: Using ')).replace(/\n+$/, '\n'));
  assert.deepEqual(panel.warnings, ['Warning: unknown keyword FOO at column 1, line 306', 'DATA: 1 errors found.']);
  await checkCardsOf(ALL, ['/pg', '/h', '3'], 'WARN.DAT');

  // The colour palette of the data file differs from the built-in one.
  await page.click('input[name=palette][value=colour]');
  await converted(tab, ALL.length);
  const cards = await checkCardsOf(ALL, ['/h', '3'], 'WARN.DAT');
  const builtIn = native(['/h', '3', '/d', '/dev/null', 'TEXT.SNA'], ['TEXT.SNA']).gifs['TEXT.GIF'];
  assert.ok(!Buffer.from(cards['TEXT.SNA'].bytes).equals(builtIn));

  // Without it again, the built-in palettes.
  await page.click('#datafile-remove');
  await converted(tab, ALL.length);
  assert.equal(await page.$eval('#datafile-report', (node) => node.hidden), true);
  await checkCardsOf(ALL, ['/h', '3']);
});

test('download all: one zip of every picture, none replacing another', async () => {
  const downloads = fs.mkdtempSync(path.join(scratch, 'downloads-'));
  const session = await page.createCDPSession();
  await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
  await page.click('#download-all');
  const zipPath = path.join(downloads, 'muralis-gifs.zip');
  const deadline = Date.now() + 30000;
  while (!fs.existsSync(zipPath) && Date.now() < deadline) await new Promise((done) => setTimeout(done, 100));
  const entries = unzipSync(fs.readFileSync(zipPath));
  const cards = (await readCards(tab)).filter((card) => card.bytes);
  const expected = {
    'BARS.GIF': 'BARS.SNA', 'EMPTY.GIF': 'EMPTY.SNA', 'FINE.GIF': 'FINE.SNA', 'SPLIT.GIF': 'SPLIT.SNA',
    'TEXT.GIF': 'TEXT.COPY.SNA', 'TEXT (2).GIF': 'TEXT.SNA', 'WIDE.GIF': 'WIDE.SNA',
  };
  assert.deepEqual(Object.keys(entries).sort(), Object.keys(expected).sort());
  for (const [entry, snapshot] of Object.entries(expected)) {
    const card = cards.find((c) => c.name === snapshot);
    assert.ok(Buffer.from(entries[entry]).equals(Buffer.from(card.bytes)), `${entry} holds ${snapshot}'s picture`);
  }
});

test('the keyboard alone reaches every control and opens and closes the 1:1 view', async () => {
  // Tabbing starts from where the page was last clicked: its heading.
  await page.click('h1');
  const reached = new Set();
  for (let n = 0; n < 20; n++) {
    await page.keyboard.press('Tab');
    reached.add(await page.evaluate(() => document.activeElement.id || document.activeElement.name ||
        document.activeElement.className));
  }
  for (const id of ['snapshots', 'folder', 'palette', 'hfactor', 'vfactor', 'datafile', 'download-all', 'clear']) {
    assert.ok(reached.has(id), `Tab reaches ${id}`);
  }
  await page.focus('#cards .card:not(.failed) .picture-button');
  await page.keyboard.press('Enter');
  // Open, and its picture decoded and laid out: until then its width is 0.
  await page.waitForFunction(() => {
    const img = document.getElementById('viewer-image');
    return document.getElementById('viewer').open && img.complete && img.width > 0;
  });
  const shown = await page.$eval('#viewer-image', (img) => [img.width, img.naturalWidth]);
  assert.equal(shown[0], shown[1], '1:1');
  await page.keyboard.press('Escape');
  await page.waitForFunction(() => !document.getElementById('viewer').open);
});

test('at 360 px wide nothing runs off the side', async () => {
  await page.setViewport({ width: 360, height: 800 });
  await new Promise((done) => setTimeout(done, 200));
  assert.ok(await page.evaluate(() => document.documentElement.scrollWidth) <= 360);
  await page.setViewport({ width: 1280, height: 900 });
});

test('a folder chosen: its .SNA files, in its subfolders too', async () => {
  const folderTab = await chromium.open();
  try {
    await folderTab.choose('#folder', [FOLDER]);
    await converted(folderTab, IN_FOLDER.length);
    const cards = await checkCardsOf(IN_FOLDER, [], null, folderTab);
    assert.equal(cards['collection/sub/b.sna'].download, 'b.GIF');
    assert.deepEqual(await folderTab.problems(), []);
  } finally {
    await folderTab.close();
  }
});

test('from a web server, a folder dropped on the page', async () => {
  const server = await servePage();
  const folderTab = await chromium.open(server.url('/muralis.html'));
  try {
    // A real drop, as the browser delivers one from the desktop.
    const session = await folderTab.page.createCDPSession();
    const data = { items: [], files: [FOLDER, path.join(scratch, 'BAD.SNA')], dragOperationsMask: 1 };
    for (const type of ['dragEnter', 'dragOver', 'drop']) {
      await session.send('Input.dispatchDragEvent', { type, x: 200, y: 200, data });
    }
    await converted(folderTab, IN_FOLDER.length + 1);
    await checkCardsOf([...IN_FOLDER, 'BAD.SNA'], [], null, folderTab);
    assert.deepEqual(await folderTab.problems(), []);
    assert.deepEqual(server.requests, ['/muralis.html']);
  } finally {
    await folderTab.close();
    await server.close();
  }
});

test('an option changed in the middle of a batch: every card ends with the new option', async () => {
  const many = path.join(scratch, 'many');
  fs.mkdirSync(many);
  for (let n = 10; n < 50; n++) fs.copyFileSync(path.join(scratch, 'TEXT.SNA'), path.join(many, `T${n}.SNA`));
  const folderTab = await chromium.open();
  try {
    await folderTab.choose('#folder', [many]);
    await folderTab.waitFor(() => document.querySelectorAll('#cards .card:not([aria-busy])').length > 0);
    await folderTab.page.click('input[name=palette][value=green]');
    await converted(folderTab, 40);
    const green = native(['/pg', '/d', '/dev/null', 'TEXT.SNA'], ['TEXT.SNA']).gifs['TEXT.GIF'];
    const cards = await readCards(folderTab);
    assert.equal(cards.length, 40);
    for (const card of cards) assert.ok(Buffer.from(card.bytes).equals(green), `${card.name} in green`);
    assert.match(await folderTab.page.$eval('#progress-text', (node) => node.textContent),
        /^40 of 40 done: 40 pictures/);
    assert.deepEqual(await folderTab.problems(), []);
  } finally {
    await folderTab.close();
  }
});

test('"Remove all" in the middle of a batch, new snapshots at once: a batch of their own, told when done', async () => {
  const many = path.join(scratch, 'removed');
  fs.mkdirSync(many);
  for (let n = 100; n < 400; n++) fs.copyFileSync(path.join(scratch, 'TEXT.SNA'), path.join(many, `T${n}.SNA`));
  const folderTab = await chromium.open();
  try {
    await folderTab.choose('#folder', [many]);
    await folderTab.waitFor(() => document.querySelectorAll('#cards .card:not([aria-busy])').length > 0);
    // In one task, while the removed snapshots' runs are still in the
    // workers.
    const given = SAMPLES.map((name) => ({ name, bytes: Array.from(FIXTURES[name]) }));
    const busy = await folderTab.evaluate((files) => {
      const stillBusy = document.querySelectorAll('#cards .card[aria-busy]').length;
      document.getElementById('clear').click();
      const transfer = new DataTransfer();
      for (const { name, bytes } of files) transfer.items.add(new File([new Uint8Array(bytes)], name));
      const input = document.getElementById('snapshots');
      input.files = transfer.files;
      input.dispatchEvent(new Event('change'));
      return stillBusy;
    }, given);
    assert.ok(busy > 0, 'the batch still ran');
    await converted(folderTab, SAMPLES.length);
    await folderTab.waitFor(() => document.getElementById('progress-said').textContent !== '');
    const said = `${SAMPLES.length} of ${SAMPLES.length} done: ${SAMPLES.length} pictures`;
    assert.ok((await folderTab.page.$eval('#progress-said', (node) => node.textContent)).startsWith(said));
    assert.ok((await folderTab.page.$eval('#progress-text', (node) => node.textContent)).startsWith(said));
    await checkCards(folderTab, SAMPLES, [], FIXTURES);
    assert.deepEqual(await folderTab.problems(), []);
  } finally {
    await folderTab.close();
  }
});

test('no console error and no request beyond the page', async () => {
  assert.deepEqual(await tab.problems(), []);
});
