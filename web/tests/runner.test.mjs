// The page's pool of workers (web/page/runner.js) in Node, with fake workers
// that the test makes answer late, twice, or break down: every run gets its
// own answer or a failure, and a worker that broke down is never used again.
//
// Run with `node --test web/tests/runner.test.mjs`.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { createRunner } from '../page/runner.js';

const SOURCES = { program: 'program', worker: 'worker' };
const settle = () => new Promise((resolve) => setImmediate(resolve));

// A worker that the test drives: posted holds what the page sent it.
class FakeWorker {
  constructor(number) {
    this.number = number;
    this.posted = [];
    this.ended = false;
  }
  postMessage(message, transfer) {
    assert.equal(this.ended, false, `worker ${this.number} is used after it ended`);
    this.posted.push({ message, transfer });
  }
  terminate() {
    this.ended = true;
  }
  tell(data) {
    this.onmessage({ data });
  }
  fail(message) {
    this.onerror({ message, preventDefault() {} });
  }
  // The id of the run it was last given.
  get lastId() {
    return this.posted.at(-1).message.id;
  }
}

// A runner of `size` fake workers, all ready unless ready is false.
// workers: every worker made, replacements included; failures: what
// onFailure was told; onPage: the runs given to the page's thread.
function fakeRunner({ size = 2, ready = true } = {}) {
  const workers = [];
  const failures = [];
  const onPage = [];
  const runner = createRunner(SOURCES, (text) => failures.push(text), {
    size: () => size,
    makeWorker: () => {
      const worker = new FakeWorker(workers.length);
      workers.push(worker);
      if (ready) queueMicrotask(() => worker.tell({ ready: true }));
      return worker;
    },
    runOnPage: () => (message) => {
      onPage.push(message.args);
      return Promise.resolve({ status: 0, on: 'page' });
    },
  });
  return { runner, workers, failures, onPage };
}

// Collects the answers of runs as they come.
function track(promise, answers, name) {
  promise.then((answer) => answers.push([name, answer]));
}

test('answers matched by id: a late answer and a second answer are dropped', async () => {
  const { runner, workers } = fakeRunner({ size: 1 });
  await settle();
  const answers = [];
  track(runner.run(['A.SNA'], {}), answers, 'A');
  track(runner.run(['B.SNA'], {}), answers, 'B');
  const [worker] = workers;
  const idA = worker.lastId;
  worker.tell({ id: idA, answer: 'gif of A' });
  worker.tell({ id: idA, answer: 'gif of A again' });
  await settle();
  assert.deepEqual(answers, [['A', 'gif of A']]);
  assert.deepEqual(worker.posted.map((post) => post.message.args), [['A.SNA'], ['B.SNA']]);
  // A's answer, late again, while B runs: B waits for its own.
  worker.tell({ id: idA, answer: 'gif of A, late' });
  await settle();
  assert.deepEqual(answers, [['A', 'gif of A']]);
  worker.tell({ id: worker.lastId, answer: 'gif of B' });
  await settle();
  assert.deepEqual(answers, [['A', 'gif of A'], ['B', 'gif of B']]);
});

test('a worker that breaks down during a run: the run fails, the worker is ended and replaced', async () => {
  const { runner, workers, failures } = fakeRunner({ size: 1 });
  await settle();
  const answers = [];
  track(runner.run(['A.SNA'], {}), answers, 'A');
  track(runner.run(['B.SNA'], {}), answers, 'B');
  const [broken] = workers;
  broken.fail('out of memory');
  await settle();
  assert.deepEqual(answers, [['A', { failure: 'the converter failed' }]]);
  assert.deepEqual(failures, ['The converter failed in this browser: out of memory.']);
  assert.equal(broken.ended, true);
  // Its late answer resolves nothing; B goes to the new worker.
  broken.onmessage({ data: { id: broken.lastId, answer: 'gif of A, late' } });
  const replacement = workers[1];
  assert.deepEqual(replacement.posted.map((post) => post.message.args), [['B.SNA']]);
  replacement.tell({ id: replacement.lastId, answer: 'gif of B' });
  await settle();
  assert.deepEqual(answers, [['A', { failure: 'the converter failed' }], ['B', 'gif of B']]);
});

test('a worker that breaks down while idle is not put back in the pool', async () => {
  const { runner, workers } = fakeRunner({ size: 1 });
  await settle();
  workers[0].fail('lost');
  await settle();
  const answers = [];
  track(runner.run(['A.SNA'], {}), answers, 'A');
  track(runner.run(['B.SNA'], {}), answers, 'B');
  // One run at a time, on the new worker only.
  assert.equal(workers[0].posted.length, 0);
  assert.deepEqual(workers[1].posted.map((post) => post.message.args), [['A.SNA']]);
  workers[1].tell({ id: workers[1].lastId, answer: 'gif of A' });
  await settle();
  workers[1].tell({ id: workers[1].lastId, answer: 'gif of B' });
  await settle();
  assert.deepEqual(answers, [['A', 'gif of A'], ['B', 'gif of B']]);
});

test('the snapshot\'s bytes are handed to the worker, not copied', async () => {
  const { runner, workers } = fakeRunner({ size: 1 });
  await settle();
  const bytes = new Uint8Array([1, 2, 3]);
  runner.run(['A.SNA'], { 'A.SNA': bytes }, [bytes.buffer]);
  assert.deepEqual(workers[0].posted[0].transfer, [bytes.buffer]);
  assert.equal(workers[0].posted[0].message.files['A.SNA'], bytes);
});

test('workers that break down before they are ready: the runs go to the page\'s thread', async () => {
  const { runner, workers, failures, onPage } = fakeRunner({ size: 2, ready: false });
  const answer = runner.run(['A.SNA'], {});
  workers[0].fail('no wasm');
  workers[1].tell({ unusable: 'no wasm' });
  assert.deepEqual(await answer, { status: 0, on: 'page' });
  assert.deepEqual(onPage, [['A.SNA']]);
  assert.deepEqual(failures, []);
  assert.equal(workers.length, 2);
  assert.ok(workers.every((worker) => worker.ended));
});
