// Runs of the program for the page: a pool of two workers (one on a
// single core), each holding the WebAssembly module; a run waits in line for
// a free worker. Two, whatever the cores: the page's own thread spends
// nearly as long on a snapshot's card (about 3 ms) as a worker on its run
// (about 4 ms), so a third worker would only wait for the page; and
// navigator.hardwareConcurrency is no guide (WebKit says 4 on a machine of
// 2, and converted 12 snapshots in 1.1 to 1.5 s with 4 workers, 0.4 to
// 1.0 s with 2; on 2 cores Chromium and Firefox convert 300 about a fifth
// faster with 2 workers than with 1). The runs are independent of each
// other, so they may run in any order and at once. Where no worker can
// start, the runs go one at a time on the page's own thread, each in a task
// of its own, so that the page stays responsive between them.
//
// createRunner(sources, onFailure) starts the workers. sources: { program,
// worker }, the program's classic script build (muralis.script.js) and the
// worker's code (worker.js) as text; onFailure(text) is told when a worker
// breaks down after it started. Returns { size, run }: size is the number of
// runs worth having at once, and run(args, files) runs the program with
// `args` in an in-memory directory holding `files` and resolves to { status,
// output, stdout, stderr, files } (files: only the ones the run made) or
// { failure } when the run broke down. It never rejects.
export function createRunner(sources, onFailure) {
  const size = Math.min(2, navigator.hardwareConcurrency || 2);
  const code = [sources.program, '\n;\n', sources.worker];
  const idleWorkers = [];
  const waitingRuns = []; // { message, resolve } for a worker to take
  let starting = 0; // workers that have not said they are ready yet
  let ready = 0; // workers that have
  let onPage = null; // the page's own run, once no worker could start

  function dispatch() {
    if (onPage) {
      for (const { message, resolve } of waitingRuns.splice(0)) onPage(message).then(resolve);
      return;
    }
    while (idleWorkers.length && waitingRuns.length) {
      const slot = idleWorkers.pop();
      const { message, resolve } = waitingRuns.shift();
      slot.resolve = resolve;
      slot.worker.postMessage(message);
    }
  }

  // A worker that breaks down before it is ready is not used; when none is
  // left, the runs go to the page's thread.
  function notStarted(slot) {
    if (slot.ready || slot.dead) return;
    slot.dead = true;
    slot.worker.terminate();
    if (--starting === 0 && ready === 0) {
      onPage = runOnPage(code);
      dispatch();
    }
  }

  let url = null; // one blob: URL for every worker

  function startWorker() {
    let worker;
    try {
      url = url || URL.createObjectURL(new Blob(code, { type: 'text/javascript' }));
      worker = new Worker(url);
    } catch {
      return false;
    }
    const slot = { worker, resolve: null, ready: false, dead: false };
    starting++;
    const finish = (answer) => {
      const resolve = slot.resolve;
      slot.resolve = null;
      idleWorkers.push(slot);
      if (resolve) resolve(answer);
      dispatch();
    };
    worker.onmessage = (event) => {
      if (event.data.unusable !== undefined) {
        notStarted(slot);
      } else if (event.data.ready) {
        slot.ready = true;
        starting--;
        ready++;
        finish(null);
      } else {
        finish(event.data);
      }
    };
    worker.onerror = (event) => {
      event.preventDefault();
      if (!slot.ready) {
        notStarted(slot);
        return;
      }
      onFailure('The converter failed in this browser: ' + (event.message || 'unknown error') + '.');
      finish({ failure: 'the converter failed' });
    };
    return true;
  }

  function run(args, files) {
    return new Promise((resolve) => {
      waitingRuns.push({ message: { args, files }, resolve });
      dispatch();
    });
  }

  let started = 0;
  for (let n = 0; n < size; n++) started += startWorker() ? 1 : 0;
  if (started === 0) onPage = runOnPage(code);
  return { size: onPage ? 1 : size, run };
}

// The program and worker.js evaluated on the page's thread, in a scope of
// their own, through an inline script (which the page's Content-Security-
// Policy allows, as it allows the page's own). Returns run(message), which
// resolves to the answer that a worker would post, one run at a time, each
// begun in a task of its own.
function runOnPage(code) {
  const handOver = '__muralisRunForPage';
  const script = document.createElement('script');
  script.textContent = `(function () {\n${code.join('')}\n;self.${handOver} = runForPage;\n})();`;
  document.head.append(script);
  script.remove();
  const runForPage = self[handOver];
  delete self[handOver];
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
