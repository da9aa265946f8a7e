// Runs of the program for the page: a pool of two workers (one on a
// single core), each holding the WebAssembly module; a run waits in line for
// a free worker. Two, whatever the cores: the page's own thread spends
// about as long on a snapshot's card as a worker on its run, so a third
// worker would only wait for the page, and navigator.hardwareConcurrency
// is no guide (WebKit counts more cores than the machine has); the
// measurements are in doc/performance.md ("Two workers"). The runs are
// independent of each other, so they may run in any order and at once.
// Where no worker can start, the runs go one at a time on the page's own
// thread, each in a task of its own, so that the page stays responsive
// between them.
//
// createRunner(sources, onFailure, host) starts the workers. sources:
// { program, worker }, the program's classic script build
// (muralis.script.js) and the worker's code (worker.js) as text;
// onFailure(text) is told when a worker breaks down after it started; host
// is the browser's (browserHost, below) but for tests. Returns { size, run }:
// size is the number of runs worth having at once, and run(args, files,
// transfer) runs the program with `args` in an in-memory directory holding
// `files` and resolves to { status, output, stdout, stderr, files } (files:
// only the ones the run made) or { failure } when the run broke down. It
// never rejects. transfer lists buffers of `files` that are handed to the
// worker rather than copied, and are unusable here afterwards.
//
// Each run carries an id that the worker answers with: an answer that is
// not the one its worker's run waits for (late, or a second one) is
// dropped. A worker that reports an error once it is ready is ended, its
// run fails, and a new worker takes its place.
export function createRunner(sources, onFailure, host = browserHost) {
  const size = host.size();
  const code = workerCode(sources);
  const idleWorkers = [];
  const waitingRuns = []; // { id, args, files, transfer, resolve } for a worker to take
  let nextId = 1;
  let starting = 0; // workers that have not said they are ready yet
  let ready = 0; // workers that have, and are not ended
  let onPage = null; // the page's own run, once no worker could start

  function dispatch() {
    if (onPage) {
      for (const { args, files, resolve } of waitingRuns.splice(0)) onPage({ args, files }).then(resolve);
      return;
    }
    while (idleWorkers.length && waitingRuns.length) {
      const slot = idleWorkers.pop();
      const waiting = waitingRuns.shift();
      slot.running = waiting;
      slot.worker.postMessage({ id: waiting.id, args: waiting.args, files: waiting.files }, waiting.transfer);
    }
  }

  // When no worker is left and none is starting, the runs go to the page's
  // thread.
  function toPageIfNoWorker() {
    if (starting === 0 && ready === 0 && !onPage) {
      onPage = host.runOnPage(code);
      dispatch();
    }
  }

  // A worker that breaks down before it is ready is not used.
  function notStarted(slot) {
    if (slot.ready || slot.ended) return;
    slot.ended = true;
    slot.worker.terminate();
    starting--;
    toPageIfNoWorker();
  }

  // A worker that broke down after it was ready: ended, its run failed, and
  // a new one started in its place.
  function replace(slot, message) {
    if (slot.ended) return;
    slot.ended = true;
    slot.worker.terminate();
    ready--;
    const idle = idleWorkers.indexOf(slot);
    if (idle >= 0) idleWorkers.splice(idle, 1);
    onFailure('The converter failed in this browser: ' + (message || 'unknown error') + '.');
    const running = slot.running;
    slot.running = null;
    if (running) running.resolve({ failure: 'the converter failed' });
    startWorker();
    toPageIfNoWorker();
  }

  function startWorker() {
    let worker;
    try {
      worker = host.makeWorker(code);
    } catch {
      return false;
    }
    const slot = { worker, running: null, ready: false, ended: false };
    starting++;
    worker.onmessage = (event) => {
      const data = event.data;
      if (slot.ended) return;
      if (data.unusable !== undefined) {
        notStarted(slot);
      } else if (data.ready) {
        if (slot.ready) return;
        slot.ready = true;
        starting--;
        ready++;
        idleWorkers.push(slot);
        dispatch();
      } else if (slot.running && data.id === slot.running.id) {
        const { resolve } = slot.running;
        slot.running = null;
        idleWorkers.push(slot);
        resolve(data.answer);
        dispatch();
      }
    };
    worker.onerror = (event) => {
      event.preventDefault();
      if (slot.ready) replace(slot, event.message);
      else notStarted(slot);
    };
    return true;
  }

  function run(args, files, transfer = []) {
    return new Promise((resolve) => {
      waitingRuns.push({ id: nextId++, args, files, transfer, resolve });
      dispatch();
    });
  }

  let started = 0;
  for (let n = 0; n < size; n++) started += startWorker() ? 1 : 0;
  if (started === 0) onPage = host.runOnPage(code);
  return { size: onPage ? 1 : size, run };
}

// The browser's workers, from one blob: URL for them all, and its page.
let workerUrl = null;
const browserHost = {
  size: () => Math.min(2, navigator.hardwareConcurrency || 2),
  makeWorker(code) {
    workerUrl ||= URL.createObjectURL(new Blob(code, { type: 'text/javascript' }));
    return new Worker(workerUrl);
  },
  runOnPage: (code) => runOnPage(code),
};

const HAND_OVER = '__muralisRunForPage';

// The inline script that runs the program and worker.js on the page's
// thread (code, as the workers get it), in a scope of its own, and hands
// runForPage over. Pure: make_page.mjs puts its hash in the page's
// Content-Security-Policy, which allows no other inline script than the
// page's own.
export function pageThreadScript(code) {
  return `(function () {\n${code.join('')}\n;self.${HAND_OVER} = runForPage;\n})();`;
}

// The code that a worker runs: the program's classic script build, then
// worker.js.
export function workerCode(sources) {
  return [sources.program, '\n;\n', sources.worker];
}

// The program and worker.js evaluated on the page's thread, through
// pageThreadScript. Returns run(message), which resolves to the answer that
// a worker would post, one run at a time, each begun in a task of its own.
function runOnPage(code) {
  const script = document.createElement('script');
  script.textContent = pageThreadScript(code);
  document.head.append(script);
  script.remove();
  const runForPage = self[HAND_OVER];
  delete self[HAND_OVER];
  if (typeof runForPage !== 'function') {
    return () => Promise.resolve({ failure: 'the converter cannot start in this browser' });
  }
  let last = Promise.resolve();
  return (message) => {
    const answer = last.then(nextTask).then(() => runForPage(message.args, message.files)).then(
        ({ answer }) => answer, (error) => ({ failure: String((error && error.message) || error) }));
    last = answer;
    return answer;
  };
}

// Resolves in a task of its own, after what the page had to do meanwhile.
function nextTask() {
  return new Promise((resolve) => {
    const channel = new MessageChannel();
    channel.port1.onmessage = () => {
      channel.port1.close();
      resolve();
    };
    channel.port2.postMessage(null);
  });
}
