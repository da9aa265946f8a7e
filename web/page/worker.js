// The page's worker: runs the program off the page's thread, one run() of the
// WebAssembly module per message, so the page stays responsive through a batch
// of hundreds.
//
// It is a classic worker started from a blob: URL because Chromium refuses
// module workers on a page opened from file://; the module is an ES module, so
// the worker imports it through a blob: URL of its own.
//
// Messages in:  { type: 'init', source }   the module's JavaScript text, once
//               { args, files }            one run: arguments and the files of
//                                          its in-memory current directory
// Messages out: { status, output, stdout, stderr, files } for each run, with
//               only the files that the run made, or { failure } when the
//               run itself broke down.
'use strict';

let module_run = null;

self.onmessage = async (event) => {
  const message = event.data;
  if (message.type === 'init') {
    const url = URL.createObjectURL(new Blob([message.source], { type: 'text/javascript' }));
    module_run = import(url).then((module) => module.run);
    return;
  }
  const { args, files } = message;
  try {
    const run = await module_run;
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
    self.postMessage({
      status: result.status,
      output: own(result.output),
      stdout: own(result.stdout),
      stderr: own(result.stderr),
      files: made,
    }, transfer);
  } catch (error) {
    self.postMessage({ failure: String((error && error.message) || error) });
  }
};
