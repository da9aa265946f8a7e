// The page with a collection in headless Chromium: cards in the order people
// sort names, the compact view and "only failed" (keyboard alone, 360 px,
// dark), a tile opening the full card, pictures decoded only near the view,
// and every conversion reading the snapshot's file again rather than keeping
// its bytes.
//
// Run with `node --test web/tests/browser/collection.test.mjs` after
// tools/build_web.sh; support/paths.mjs names the programs.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { converted } from '../support/cards.mjs';
import { launchEngine } from '../support/engines.mjs';
import { example, scratchFolder } from '../support/fixtures.mjs';
import { runNative } from '../support/native.mjs';
import { root } from '../support/paths.mjs';

const scratch = scratchFolder();
function folderOf(name, files) {
  const folder = path.join(scratch, name);
  fs.mkdirSync(folder);
  for (const [file, bytes] of Object.entries(files)) fs.writeFileSync(path.join(folder, file), bytes);
  return Object.keys(files).map((file) => path.join(folder, file));
}

// Names in byte order, given in that order: the page shows them as people
// sort them.
const NAMED = {
  'GAME_1.SNA': example('TEXT.SNA'), 'GAME_10.SNA': example('BARS.SNA'), 'GAME_2.SNA': example('WIDE.SNA'),
  'Game_3.sna': example('FINE.SNA'), 'NOTES.SNA': Buffer.from('this is no snapshot\n'), 'a.sna': example('TEXT.SNA'),
  'b_1.sna': example('BARS.SNA'),
};
const SORTED = ['a.sna', 'b_1.sna', 'GAME_1.SNA', 'GAME_2.SNA', 'Game_3.sna', 'GAME_10.SNA', 'NOTES.SNA'];

let chromium;
before(async () => {
  chromium = await launchEngine('chromium');
});
after(async () => {
  await chromium?.close();
  fs.rmSync(scratch, { recursive: true, force: true });
});

// Runs `body(page, tab)` in a new tab (page: puppeteer's), and checks that it
// saw no problem.
async function inTab(options, body) {
  const tab = await chromium.open(undefined, options);
  try {
    await body(tab.page, tab);
    assert.deepEqual(await tab.problems(), []);
  } finally {
    await tab.close();
  }
}


const cardNames = (page) => page.$$eval('#cards .card', (cards) => cards.map((card) =>
  card.querySelector('.card-name').textContent));

// The names of the cards that take room on the page.
const shownNames = (page) => page.$$eval('#cards .card', (cards) => cards
    .filter((card) => card.getClientRects().length > 0)
    .map((card) => card.querySelector('.card-name').textContent));

test('cards in the order people sort names, also as more come', async () => {
  await inTab({}, async (page, tab) => {
    const files = folderOf('named', NAMED);
    const chooser = await page.$('#snapshots');
    // Any file can be chosen (no accept list): a snapshot is told by its content.
    assert.equal(await page.$eval('#snapshots', (input) => input.hasAttribute('accept')), false);
    await chooser.uploadFile(...files.filter((file) => !/GAME_2|b_1/.test(file)));
    await converted(tab, SORTED.length - 2);
    await chooser.uploadFile(...files);
    await converted(tab, SORTED.length);
    assert.deepEqual(await cardNames(page), SORTED);
    assert.match(await page.$eval('#progress-text', (node) => node.textContent), /^2 of 2 done: 6 pictures, 1 failed/);
  });
});

test('compact view and only failed, with the keyboard alone, at 360 px and dark', async () => {
  await inTab({ width: 360, height: 800, scheme: 'dark' }, async (page, tab) => {
    await (await page.$('#snapshots')).uploadFile(...folderOf('views', NAMED));
    await converted(tab, SORTED.length);

    // Tab reaches the view control; arrow keys choose the compact view.
    await page.click('h1');
    let focused = '';
    for (let n = 0; n < 15 && focused !== 'view'; n++) {
      await page.keyboard.press('Tab');
      focused = await page.evaluate(() => document.activeElement.id);
    }
    assert.equal(focused, 'view');
    await page.keyboard.press('ArrowDown');
    await page.waitForFunction(() => document.getElementById('cards').classList.contains('compact'));
    assert.ok(await page.evaluate(() => document.documentElement.scrollWidth) <= 360);
    const tiles = await page.$$eval('#cards .card', (cards) => cards.map((card) => {
      const open = card.querySelector('.card-open');
      return {
        label: open.getAttribute('aria-label'),
        covers: open.offsetWidth === card.clientWidth && open.offsetHeight === card.clientHeight,
        messages: card.querySelector('.card-output').getClientRects().length,
        pictureButton: getComputedStyle(card.querySelector('.picture-button')).visibility,
      };
    }));
    assert.deepEqual(tiles.map((tile) => tile.label), SORTED.map((name) => name === 'NOTES.SNA' ? 'NOTES.SNA, failed' : name));
    for (const tile of tiles) {
      assert.deepEqual([tile.covers, tile.messages, tile.pictureButton], [true, 0, 'hidden'], tile.label);
    }

    // Tab goes past the buttons to the tiles, from tile to tile; Enter opens
    // the full card, Escape goes back.
    const tabbed = [];
    while (tabbed.at(-1) !== 'b_1.sna' && tabbed.length < 6) {
      await page.keyboard.press('Tab');
      tabbed.push(await page.evaluate(() => document.activeElement.id || document.activeElement.getAttribute('aria-label')));
    }
    assert.deepEqual(tabbed, ['download-all', 'clear', 'a.sna', 'b_1.sna']);
    assert.equal(await page.evaluate(() => document.activeElement.getAttribute('aria-label')), 'b_1.sna');
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => document.getElementById('card-dialog').open);
    const full = await page.$eval('#card-dialog', (dialog) => ({
      name: dialog.querySelector('.card-name').textContent,
      output: dialog.querySelector('.card-output').textContent,
      download: dialog.querySelector('a.card-download').download,
      picture: dialog.querySelector('.card-picture img').src.startsWith('blob:'),
      width: dialog.querySelector('.card').getBoundingClientRect().width,
    }));
    assert.equal(full.name, 'b_1.sna');
    assert.match(full.output, /^b_1\.sna -> b_1\.GIF\n/);
    assert.equal(full.download, 'b_1.GIF');
    assert.equal(full.picture, true);
    assert.ok(full.width <= 360);
    await page.keyboard.press('Escape');
    await page.waitForFunction(() => !document.getElementById('card-dialog').open);
    assert.equal(await page.evaluate(() => document.activeElement.getAttribute('aria-label')), 'b_1.sna');

    // Only failed: the failed card in full, with its messages.
    await page.focus('#view');
    await page.keyboard.press('ArrowDown');
    await page.waitForFunction(() => document.getElementById('cards').classList.contains('only-failed'));
    assert.deepEqual(await shownNames(page), ['NOTES.SNA']);
    assert.deepEqual(await page.$eval('#cards .card.failed', (card) =>
      Array.from(card.querySelectorAll('.msg-error'), (span) => span.textContent)),
    ['ERROR: Not a Snapshot file.', 'ERROR converting NOTES.SNA']);
    assert.equal(await page.$eval('#none-failed', (node) => node.getClientRects().length), 0);

    // Back to cards: all of them, the pictures fitted to their cards.
    await page.keyboard.press('ArrowUp');
    await page.keyboard.press('ArrowUp');
    await page.waitForFunction(() => document.getElementById('cards').className === 'cards');
    assert.deepEqual(await shownNames(page), SORTED);
    assert.ok(await page.evaluate(() => document.documentElement.scrollWidth) <= 360);
  });
});

test('only failed says so when none failed', async () => {
  await inTab({}, async (page, tab) => {
    await (await page.$('#snapshots')).uploadFile(path.join(root, 'examples', 'TEXT.SNA'));
    await converted(tab, 1);
    await page.select('#view', 'failed');
    assert.deepEqual(await shownNames(page), []);
    assert.equal(await page.$eval('#none-failed', (node) => node.getClientRects().length > 0), true);
  });
});

// 60 snapshots make a page many screens high.
const MANY = Object.fromEntries(Array.from({ length: 60 }, (_, n) => [`T${n + 1}.SNA`, example('TEXT.SNA')]));

test('pictures decoded only near the view, every download link ready', async () => {
  await inTab({}, async (page, tab) => {
    await (await page.$('#snapshots')).uploadFile(...folderOf('many', MANY));
    await converted(tab, 60);
    const withPicture = () => page.$$eval('#cards .card', (cards) => cards
        .filter((card) => card.querySelector('.card-picture img').hasAttribute('src'))
        .map((card) => card.querySelector('.card-name').textContent));
    await page.waitForFunction(() => document.querySelector('#cards .card-picture img[src]'));
    const atTop = await withPicture();
    assert.ok(atTop.includes('T1.SNA') && !atTop.includes('T60.SNA'), atTop.join());
    assert.ok(atTop.length < 30, `${atTop.length} pictures decoded`);
    await page.evaluate(() => window.scrollTo(0, document.documentElement.scrollHeight));
    await page.waitForFunction(() => document.querySelector('#cards .card:last-child img[src]') &&
        !document.querySelector('#cards .card:first-child img[src]'));
    // Far from the view or not, every card's link holds the native GIF.
    const run = runNative(['/d', '/dev/null', 'T1.SNA'], { 'T1.SNA': example('TEXT.SNA') });
    assert.equal(run.status, 0);
    const gif = run.files['T1.GIF'];
    const links = await page.$$eval('#cards a.card-download', (nodes) => Promise.all(nodes.map(async (link) =>
      Array.from(new Uint8Array(await (await fetch(link.href)).arrayBuffer())))));
    assert.equal(links.length, 60);
    for (const bytes of links) assert.ok(Buffer.from(bytes).equals(gif));
  });
});

test('each conversion reads the file again: an option change, a file gone', async () => {
  await inTab({}, async (page, tab) => {
    const files = folderOf('again', { 'KEEP.SNA': example('TEXT.SNA'), 'GONE.SNA': example('BARS.SNA') });
    // Counts the reads of a chosen file.
    await page.evaluate(() => {
      window.fileReads = 0;
      const read = Blob.prototype.arrayBuffer;
      Blob.prototype.arrayBuffer = function arrayBuffer() {
        if (this instanceof File) window.fileReads++;
        return read.call(this);
      };
    });
    await (await page.$('#snapshots')).uploadFile(...files);
    await converted(tab, 2);
    assert.equal(await page.evaluate(() => window.fileReads), 2);
    fs.rmSync(files[1]);
    await page.click('input[name=palette][value=green]');
    await converted(tab, 2);
    assert.equal(await page.evaluate(() => window.fileReads), 4);
    const facts = await page.$$eval('#cards .card', (cards) => cards.map((card) => [
      card.querySelector('.card-name').textContent, card.classList.contains('failed'),
      card.querySelector('.card-facts').textContent]));
    assert.deepEqual(facts.map(([name, failed]) => [name, failed]), [['GONE.SNA', true], ['KEEP.SNA', false]]);
    assert.match(facts[0][2], /not converted: the file cannot be read/);
    assert.match(await page.$eval('#progress-text', (node) => node.textContent), /^2 of 2 done: 1 picture, 1 failed/);
  });
});
