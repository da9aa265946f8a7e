// The page's worker: runs the program off the page's thread, one run() per
// message, so the page stays responsive through a batch of hundreds.
//
// runner.js starts it from a blob: URL of one text: the program's classic
// script build (muralis.script.js, which defines run) followed by this code.
// So the worker loads no script of its own: WebKit refuses a worker's import() and
// importScripts() of a blob: URL in a page opened from file://, and Chromium
// refuses module workers there. When no worker can start, runner.js
// evaluates the same text on the page's thread and calls runForPage itself.
//
// Messages out: { ready: true } once, when the program is loaded and has run
//               once (a run without arguments, its usage screen), so that
//               its wasm is compiled before the first snapshot comes, or
//               { unusable } when that run broke down; then for each run
//               { id, answer }: the run's id and { status, output, stdout,
//               stderr, files }, with only the files that the run made, or
//               { failure } when the run itself broke down.
// Messages in:  { id, args, files }  one run: its id, the arguments and the
//                                    files of its in-memory current
//                                    directory.

// One run: the answer, and the buffers that can be handed over with it.
async function runForPage(args, files) {
  try {
    const result = await run(args, files);
    // Copies into buffers of their own, which can be handed over without a
    // copy and never hold on to a whole instance's memory.
    const transfer = [];
    const own = (bytes) => {
      const copy = bytes.slice();
      transfer.push(copy.buffer);
      return copy;
    };
    const made = {};
    for (const [name, bytes] of Object.entries(result.files)) {
      if (bytes !== null && !Object.prototype.hasOwnProperty.call(files, name)) made[name] = own(bytes);
    }
    const answer = {
      status: result.status,
      output: own(result.output),
      stdout: own(result.stdout),
      stderr: own(result.stderr),
      files: made,
    };
    return { answer, transfer };
  } catch (error) {
    return { answer: { failure: String((error && error.message) || error) }, transfer: [] };
  }
}

if (typeof WorkerGlobalScope !== 'undefined' && self instanceof WorkerGlobalScope) {
  self.onmessage = async (event) => {
    const { id, args, files } = event.data;
    const { answer, transfer } = await runForPage(args, files);
    self.postMessage({ id, answer }, transfer);
  };
  run([], {}).then(() => self.postMessage({ ready: true }),
      (error) => self.postMessage({ unusable: String((error && error.message) || error) }));
}
