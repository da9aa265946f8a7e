// The page in every engine: Chromium, Firefox and WebKit (Debian's chromium,
// firefox-esr and WebKitGTK's MiniBrowser), each with the page opened as a
// file and served over HTTP from 127.0.0.1. In each, snapshots given through
// the file chooser, one of each way a conversion ends, must give the cards
// of the native program: its messages, the error cards, and download links
// that hold its GIF bytes; the data-file run must have shown the banner; and
// nothing may go wrong on the way: no console error, no uncaught error, no
// request beyond the page, no load refused by its policy. A browser that
// cannot start a worker converts on the page's own thread.
//
// The page's other features are tested in Chromium alone (page.test.mjs),
// where the other engines would add nothing. What an engine cannot check is
// said by the test, from ENGINE_LIMITS.
//
// Run with `node --test web/tests/browser/engines.test.mjs` after
// tools/build_web.sh; MURALIS_ENGINES picks engines (default: all three, as
// "chromium,firefox,webkit"), and support/paths.mjs names the programs.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { checkCards, converted } from '../support/cards.mjs';
import { ENGINES, ENGINE_LIMITS, launchEngine } from '../support/engines.mjs';
import { FIXTURES, scratchFolder } from '../support/fixtures.mjs';
import { nativeBanner } from '../support/native.mjs';
import { pageUrl } from '../support/paths.mjs';
import { servePage } from '../support/server.mjs';

const engines = (process.env.MURALIS_ENGINES ?? ENGINES.join(',')).split(',').filter(Boolean);
const GIVEN = ['BARS.SNA', 'FINE.SNA', 'TEXT.SNA', 'WIDE.SNA', 'BAD.SNA', 'PACKED.SNA', 'SPLIT.SNA', 'EMPTY.SNA',
  'CUT.SNA', 'TEXT.COPY.SNA'];

const scratch = scratchFolder(Object.fromEntries(GIVEN.map((name) => [name, FIXTURES[name]])));
after(() => fs.rmSync(scratch, { recursive: true, force: true }));
const given = (names) => names.map((name) => path.join(scratch, name));

const banner = nativeBanner();

// The page as the user finds it after a batch: the cards of the native
// program, the banner of the data-file run, no error of its own.
async function checkBatch(tab, names) {
  await converted(tab, names.length);
  const cards = await checkCards(tab, names, [], FIXTURES);
  const page = await tab.evaluate(() => ({
    banner: document.getElementById('banner').textContent,
    error: document.getElementById('page-error').hidden ? '' : document.getElementById('page-error').textContent,
  }));
  assert.deepEqual(page, { banner, error: '' });
  return cards;
}

for (const engine of engines) {
  describe(engine, () => {
    let browser;
    let server;
    before(async () => {
      browser = await launchEngine(engine);
      server = await servePage();
    });
    after(async () => {
      await browser?.close();
      await server?.close();
    });

    for (const origin of ['file', 'http']) {
      test(`${origin}: every snapshot converts as the native program converts it, the bad ones in error cards`,
          async (t) => {
        if (origin === 'file') {
          for (const limit of Object.values(ENGINE_LIMITS[engine] ?? {})) t.diagnostic(`${engine}: ${limit}`);
        }
        const url = origin === 'file' ? pageUrl : server.url('/muralis.html');
        const requestsBefore = server.requests.length;
        const tab = await browser.open(url);
        try {
          await tab.choose('#snapshots', given(GIVEN));
          const cards = await checkBatch(tab, GIVEN);
          assert.deepEqual(cards['BAD.SNA'].errors, ['ERROR: Not a Snapshot file.', 'ERROR converting BAD.SNA']);
          assert.deepEqual(cards['CUT.SNA'].errors, ['ERROR reading snapshot file.', 'ERROR converting CUT.SNA']);
          assert.match(cards['PACKED.SNA'].hint, /compressed \(format version 3\)/);
          assert.equal(cards['TEXT.COPY.SNA'].download, 'TEXT.GIF');
          assert.match(await tab.evaluate(() => document.getElementById('progress-text').textContent),
              /^10 of 10 done: 7 pictures, 3 failed/);
          assert.deepEqual(await tab.problems(), []);
          if (origin === 'http') assert.deepEqual(server.requests.slice(requestsBefore), ['/muralis.html']);
        } finally {
          await tab.close();
        }
      });
    }

    test('a page that may start no worker converts on its own thread', async () => {
      // The server's policy forbids workers; the page's own allows them.
      const strict = await servePage({ 'Content-Security-Policy': "worker-src 'none'" });
      const tab = await browser.open(strict.url('/muralis.html'));
      try {
        const names = ['TEXT.SNA', 'BAD.SNA', 'WIDE.SNA'];
        await tab.choose('#snapshots', given(names));
        await checkBatch(tab, names);
        // The refused worker is the only problem (WebKit refuses it before
        // the test watches the page, and says nothing).
        for (const problem of await tab.problems()) assert.match(problem, /worker-src/);
      } finally {
        await tab.close();
        await strict.close();
      }
    });
  });
}
