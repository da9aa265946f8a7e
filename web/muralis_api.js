// The MURALIS program compiled to WebAssembly, with the wasm inside, in two
// builds of the same code that import nothing and fetch nothing:
//
//   muralis.mjs        an ES module, for Node and bundlers:
//                        import { run } from './muralis.mjs';
//                        const result = await run(['/pg', '*.SNA'], { 'GAME.SNA': bytes });
//   muralis.script.js  a classic script, which defines createMuralis and run
//                      in the scope it is evaluated in (the page's worker
//                      holds it in its own code, see web/page/worker.js).
//
// run(args, files) runs the program's own main once, as `muralis ARGS...`
// typed in a directory that holds `files` and nothing else, and returns a
// promise of { status, stdout, stderr, output, files }.
//
//   args    the command line after the program name, an array of strings.
//   files   the current directory of the run: an object whose keys are
//           relative paths ('A.SNA', 'games/B.SNA'; no '.' or '..' parts,
//           no leading '/') and whose values are a Uint8Array (a file's
//           bytes) or null (an empty folder). Folders on a file's path are
//           made as needed. It is copied; the caller's arrays are not kept.
//
//   status  the exit status, 0 or 1.
//   stdout  a Uint8Array of the bytes written to standard output;
//   stderr  the same for standard error;
//   output  both streams' bytes in the order they were written, as a
//           terminal shows them.
//   files   every file in the directory after the run, inputs included,
//           written GIFs among them: relative path -> Uint8Array, and
//           null for a folder that is empty; keys in byte order.
//
// The usage screen names the program `muralis`. `/dev/null` is an empty
// data file, as on Linux. Every run starts a fresh instance of the program,
// so nothing of one run (a palette that a data file replaced, say) reaches
// the next; the wasm is compiled once, at the first run. Runs may overlap.
// A crash of the program (which never happens on any input we know) rejects
// the promise with an Error.

const wasmCache = {};

// The folder that the program sees as its current directory.
const HOME = '/work';

// Collects the bytes of a stream as they are written.
class ByteSink {
  constructor() {
    this.bytes = new Uint8Array(256);
    this.length = 0;
  }
  push(byte) {
    if (this.length === this.bytes.length) {
      const larger = new Uint8Array(this.bytes.length * 2);
      larger.set(this.bytes);
      this.bytes = larger;
    }
    this.bytes[this.length++] = byte;
  }
  take() {
    return this.bytes.slice(0, this.length);
  }
}

function checkPath(path) {
  const parts = path.split('/');
  if (path === '' || parts.some((part) => part === '' || part === '.' || part === '..') ||
      path.includes('\0')) {
    throw new TypeError(`run: "${path}" is not a relative path of files`);
  }
  return parts;
}

function checkInput(args, files) {
  if (!Array.isArray(args) || args.some((arg) => typeof arg !== 'string')) {
    throw new TypeError('run: args must be an array of strings');
  }
  if (args.some((arg) => arg.includes('\0'))) {
    throw new TypeError('run: an argument holds a NUL character');
  }
  if (files === undefined) files = {};
  if (files === null || typeof files !== 'object') {
    throw new TypeError('run: files must be an object of paths');
  }
  for (const [path, value] of Object.entries(files)) {
    checkPath(path);
    if (value !== null && !(value instanceof Uint8Array)) {
      throw new TypeError(`run: the value of "${path}" must be a Uint8Array or null`);
    }
  }
  return files;
}

function bothFileAndFolder(path) {
  return new TypeError(`run: "${path}" is both a file and a folder`);
}

// Makes the folders of parts under HOME that do not exist yet.
function makeFolders(FS, parts, path) {
  let folder = HOME;
  for (const part of parts) {
    folder += '/' + part;
    const found = FS.analyzePath(folder);
    if (!found.exists) FS.mkdir(folder);
    else if (!FS.isDir(found.object.mode)) throw bothFileAndFolder(path);
  }
}

function writeFiles(FS, files) {
  for (const [path, value] of Object.entries(files)) {
    const parts = checkPath(path);
    if (value === null) {
      makeFolders(FS, parts, path);
    } else {
      makeFolders(FS, parts.slice(0, -1), path);
      if (FS.analyzePath(HOME + '/' + path).exists) throw bothFileAndFolder(path);
      FS.writeFile(HOME + '/' + path, value);
    }
  }
}

function readFiles(FS) {
  const found = {};
  const walk = (folder, prefix) => {
    const names = FS.readdir(folder).filter((name) => name !== '.' && name !== '..');
    if (names.length === 0 && prefix !== '') found[prefix.slice(0, -1)] = null;
    for (const name of names) {
      const path = folder + '/' + name;
      const mode = FS.lstat(path).mode;
      if (FS.isDir(mode)) {
        walk(path, prefix + name + '/');
      } else if (FS.isFile(mode)) {
        found[prefix + name] = FS.readFile(path);
      }
    }
  };
  walk(HOME, '');
  // In the byte order of the names' UTF-8, each name encoded once.
  const encoder = new TextEncoder();
  const keys = Object.keys(found).map((name) => [name, encoder.encode(name)]);
  keys.sort(([, a], [, b]) => {
    for (let i = 0; i < a.length && i < b.length; ++i) {
      if (a[i] !== b[i]) return a[i] - b[i];
    }
    return a.length - b.length;
  });
  const sorted = {};
  for (const [name] of keys) sorted[name] = found[name];
  return sorted;
}

async function run(args, files) {
  files = checkInput(args, files);
  const stdout = new ByteSink();
  const stderr = new ByteSink();
  const output = new ByteSink();
  let abortReason = null;
  const program = await createMuralis({
    wasmCache,
    thisProgram: 'muralis',
    // No standard input: a read gives the end of the file at once.
    stdin: () => null,
    stdout: (byte) => {
      stdout.push(byte);
      output.push(byte);
    },
    stderr: (byte) => {
      stderr.push(byte);
      output.push(byte);
    },
    // The runtime's own messages (only ever about a crash) go into the
    // Error that run rejects with, not to the console.
    print: () => {},
    printErr: () => {},
    onAbort: (reason) => {
      abortReason = reason;
    },
  });
  const FS = program.FS;
  FS.mkdir(HOME);
  FS.chdir(HOME);
  writeFiles(FS, files);
  let status;
  try {
    status = program.callMain(args);
  } catch (error) {
    throw new Error(`muralis stopped: ${abortReason ?? error}`);
  }
  return {
    status,
    stdout: stdout.take(),
    stderr: stderr.take(),
    output: output.take(),
    files: readFiles(FS),
  };
}
