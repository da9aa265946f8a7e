// Runs of the program for the page: a pool of workers, one a core up to
// four, each holding the WebAssembly module; a run waits in line for a free
// worker. The runs are independent of each other, so they may run in any
// order and at once.
//
// createRunner(sources, onFailure) starts the workers. sources: { module,
// worker }, the module's and the worker's code as text (see worker.js);
// onFailure(text) is told when a worker breaks down. Returns { size, run }:
// size is the number of workers, and run(args, files) runs the program with
// `args` in an in-memory directory holding `files` and resolves to { status,
// output, stdout, stderr, files } (files: only the ones the run made) or
// { failure } when the run broke down. It never rejects.
export function createRunner(sources, onFailure) {
  const size = Math.max(1, Math.min(4, navigator.hardwareConcurrency || 2));
  const idleWorkers = [];
  const waitingRuns = []; // { message, resolve } for a worker to take

  function dispatch() {
    while (idleWorkers.length && waitingRuns.length) {
      const slot = idleWorkers.pop();
      const { message, resolve } = waitingRuns.shift();
      slot.resolve = resolve;
      slot.worker.postMessage(message);
    }
  }

  function startWorker() {
    const worker = new Worker(URL.createObjectURL(new Blob([sources.worker], { type: 'text/javascript' })));
    const slot = { worker, resolve: null };
    const finish = (answer) => {
      const resolve = slot.resolve;
      slot.resolve = null;
      idleWorkers.push(slot);
      if (resolve) resolve(answer);
      dispatch();
    };
    worker.onmessage = (event) => finish(event.data);
    worker.onerror = (event) => {
      event.preventDefault();
      onFailure('The converter failed in this browser: ' + (event.message || 'unknown error') + '.');
      finish({ failure: 'the converter failed' });
    };
    worker.postMessage({ type: 'init', source: sources.module });
    idleWorkers.push(slot);
  }

  function run(args, files) {
    return new Promise((resolve) => {
      waitingRuns.push({ message: { args, files }, resolve });
      dispatch();
    });
  }

  for (let n = 0; n < size; n++) startWorker();
  return { size, run };
}
