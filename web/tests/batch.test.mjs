// The page's batch (web/page/batch.js) in Node, with a fake runner whose
// runs answer when the test says: rounds that an option change or "Remove
// all" starts, runs that throw or answer after their round, and a batch of
// thousands.
//
// Run with `node --test web/tests/batch.test.mjs`.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { createBatch } from '../page/batch.js';

// Lets every promise that can settle settle.
const settle = () => new Promise((resolve) => setImmediate(resolve));

// A batch over a fake runner. runs: the runs started, in order, each
// { item, answer(result), fail(error) }; events: what the batch told, as
// ['start', item], ['result', item, result], ['end'], ['error', message].
function fakeBatch({ size = 2, convert } = {}) {
  const runs = [];
  const events = [];
  let clock = 0;
  const batch = createBatch({
    size,
    now: () => ++clock,
    convert: convert ?? ((item) => new Promise((resolve, reject) => {
      runs.push({ item, answer: resolve, fail: reject });
    })),
    onStart: (item) => events.push(['start', item]),
    onResult: (item, result) => events.push(['result', item, result]),
    onEnd: () => events.push(['end']),
    onError: (error) => events.push(['error', error.message]),
  });
  const told = (kind) => events.filter((event) => event[0] === kind).map((event) => event.slice(1));
  return { batch, runs, events, told };
}

// Answers the run of `item` with `result` (default: its name), and waits.
async function answer(runs, item, result = `gif of ${item}`) {
  runs.find((run) => run.item === item).answer(result);
  await settle();
}

test('at most `size` runs at once, each item once, the progress and the end told once', async () => {
  const { batch, runs, told } = fakeBatch();
  batch.add(['a', 'b', 'c']);
  assert.deepEqual(runs.map((run) => run.item), ['a', 'b']);
  assert.deepEqual(batch.progress(), { total: 3, done: 0, started: 1, finished: 0, busy: true });
  await answer(runs, 'b');
  assert.deepEqual(runs.map((run) => run.item), ['a', 'b', 'c']);
  // Given while the batch runs: the same batch.
  batch.add(['d']);
  assert.equal(batch.progress().total, 4);
  for (const item of ['a', 'c', 'd']) await answer(runs, item);
  assert.deepEqual(told('result'), [['b', 'gif of b'], ['a', 'gif of a'], ['c', 'gif of c'], ['d', 'gif of d']]);
  assert.deepEqual(told('end'), [[]]);
  assert.deepEqual(batch.progress(), { total: 4, done: 4, started: 1, finished: 2, busy: false });
  // Given to an idle page: a batch of its own.
  batch.add(['e']);
  assert.deepEqual(batch.progress(), { total: 1, done: 0, started: 3, finished: 0, busy: true });
});

test('"Remove all" in the middle, then new items at once: a batch of their own that ends', async () => {
  const { batch, runs, told } = fakeBatch();
  batch.add(['a', 'b', 'c', 'd', 'e']);
  await answer(runs, 'a');
  batch.clear();
  assert.deepEqual(batch.progress(), { total: 0, done: 0, started: 2, finished: 0, busy: false });
  batch.add(['x', 'y']);
  assert.deepEqual(batch.progress(), { total: 2, done: 0, started: 3, finished: 0, busy: true });
  assert.deepEqual(runs.map((run) => run.item), ['a', 'b', 'c', 'x', 'y']);
  // The removed ones answer now: nothing of theirs is told or counted.
  await answer(runs, 'b');
  await answer(runs, 'c');
  assert.equal(batch.progress().done, 0);
  await answer(runs, 'x');
  await answer(runs, 'y');
  assert.deepEqual(told('result').map(([item]) => item), ['a', 'x', 'y']);
  assert.deepEqual(told('end'), [[]]);
  assert.deepEqual(batch.progress(), { total: 2, done: 2, started: 3, finished: 4, busy: false });
});

test('an option change in the middle: every item again, only the new round\'s answers told', async () => {
  const { batch, runs, told } = fakeBatch();
  batch.add(['a', 'b', 'c']);
  await answer(runs, 'a', 'old a');
  batch.restart(['a', 'b', 'c']);
  assert.deepEqual(batch.progress(), { total: 3, done: 0, started: 2, finished: 0, busy: true });
  // The old runs of b and c are still in the workers; the new round's a and
  // b start beside them.
  assert.deepEqual(runs.map((run) => run.item), ['a', 'b', 'c', 'a', 'b']);
  for (const [n, result] of [[1, 'old b'], [2, 'old c'], [3, 'new a'], [4, 'new b'], [5, 'new c']]) {
    runs[n].answer(result);
    await settle();
  }
  assert.deepEqual(told('result'), [['a', 'old a'], ['a', 'new a'], ['b', 'new b'], ['c', 'new c']]);
  assert.deepEqual(told('end'), [[]]);
});

test('a run that throws or rejects gives a failure, and the batch goes on', async () => {
  const { batch, told } = fakeBatch({
    convert: (item) => {
      if (item === 'throws') throw new Error('no such file');
      return item === 'rejects' ? Promise.reject(new Error('worker gone')) : Promise.resolve(`gif of ${item}`);
    },
  });
  batch.add(['throws', 'rejects', 'fine']);
  await settle();
  assert.deepEqual(told('result'), [
    ['throws', { failure: 'the page failed (no such file)' }],
    ['rejects', { failure: 'the page failed (worker gone)' }],
    ['fine', 'gif of fine'],
  ]);
  assert.deepEqual(told('end'), [[]]);
});

test('a callback that throws is reported and stops nothing', async () => {
  const errors = [];
  const ends = [];
  const batch = createBatch({
    size: 1,
    now: () => 0,
    convert: (item) => Promise.resolve(item),
    onStart: () => {},
    onResult: (item) => {
      if (item === 'a') throw new Error('a card broke');
    },
    onEnd: () => ends.push(batch.progress()),
    onError: (error) => errors.push(error.message),
  });
  batch.add(['a', 'b']);
  await settle();
  assert.deepEqual(errors, ['a card broke']);
  assert.deepEqual(ends, [{ total: 2, done: 2, started: 0, finished: 0, busy: false }]);
});

test('a run that answers only in the next round holds nothing up', async () => {
  const { batch, runs, told } = fakeBatch({ size: 1 });
  batch.add(['slow']);
  batch.restart(['a', 'b']);
  // The slow run is still in a worker; the new round does not wait for it.
  assert.deepEqual(runs.map((run) => run.item), ['slow', 'a']);
  await answer(runs, 'a');
  await answer(runs, 'b');
  assert.deepEqual(told('end'), [[]]);
  await answer(runs, 'slow');
  assert.deepEqual(told('result').map(([item]) => item), ['a', 'b']);
  assert.deepEqual(told('end'), [[]]);
  assert.equal(batch.progress().done, 2);
});

test('3,000 results, given in two parts while it runs: each told once, one end', async () => {
  const items = Array.from({ length: 3000 }, (_, n) => `s${n}`);
  const { batch, told } = fakeBatch({ convert: async (item) => `gif of ${item}` });
  batch.add(items.slice(0, 1000));
  batch.add(items.slice(1000));
  while (batch.progress().busy) await settle();
  assert.deepEqual(told('start').map(([item]) => item), items);
  assert.deepEqual(told('result').map(([item]) => item), items);
  assert.deepEqual(told('end'), [[]]);
  assert.deepEqual(batch.progress(), { total: 3000, done: 3000, started: 1, finished: 2, busy: false });
});
