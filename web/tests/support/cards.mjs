// The page's cards, read and checked in an open Tab (engines.mjs):
// converted(tab, count) waits for the conversions, readCards(tab) gives what
// every card shows with its GIF's bytes, and checkCards(...) asserts that
// the cards are what the native program gives for the same command line.
import assert from 'node:assert/strict';
import path from 'node:path';
import { runNative } from './native.mjs';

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
