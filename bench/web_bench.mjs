// Times the WebAssembly module's run() against the native program on the
// benchmark's snapshots; called by bench/web.sh, which makes them.
//
//   node bench/web_bench.mjs NATIVE MODULE DIR REPETITIONS
//
// DIR holds the snapshots and a file `cases`, one line per case: its name,
// width, height and the program's arguments for it (muralis_bench --args).
// Each repetition runs every case once each way, in turn, so that a burst
// of load elsewhere on the machine falls on both; the table gives the
// medians. Native: the program as a process, started from Node and waited
// for (its start-up included). WebAssembly: one run() (a fresh instance, the
// snapshot copied in, the GIF read out) with the module compiled before.
// Every GIF must have the native program's bytes.
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

const [nativeArgument, modulePath, dir, repetitionsText] = process.argv.slice(2);
const nativeProgram = path.resolve(nativeArgument);
const repetitions = Number(repetitionsText);

let started = performance.now();
const { run } = await import(pathToFileURL(path.resolve(modulePath)).href);
const loadMs = performance.now() - started;
started = performance.now();
await run([], {});
const firstRunMs = performance.now() - started;

const cases = fs.readFileSync(path.join(dir, 'cases'), 'utf8').trim().split('\n').map((line) => {
  const [name, width, height, ...args] = line.split(' ');
  const snapshot = args[args.length - 1];
  return { name, pixels: width * height, args: ['/d', '/dev/null', ...args], snapshot,
           bytes: new Uint8Array(fs.readFileSync(path.join(dir, snapshot))), native: [], web: [] };
});

function timeNative(c) {
  const start = performance.now();
  const result = spawnSync(nativeProgram, c.args, { cwd: dir, stdio: 'ignore' });
  const ms = performance.now() - start;
  if (result.status !== 0) throw new Error(`${c.name}: the native program failed`);
  return ms;
}

async function timeWeb(c) {
  const start = performance.now();
  const result = await run(c.args, { [c.snapshot]: c.bytes });
  const ms = performance.now() - start;
  if (result.status !== 0) throw new Error(`${c.name}: run() failed`);
  c.gif = result.files[c.snapshot.replace(/\..*/, '.GIF')];
  return ms;
}

for (const c of cases) {  // once each way before the clock runs
  timeNative(c);
  await timeWeb(c);
  const nativeGif = fs.readFileSync(path.join(dir, c.snapshot.replace(/\..*/, '.GIF')));
  if (Buffer.compare(nativeGif, Buffer.from(c.gif)) !== 0) {
    throw new Error(`${c.name}: the GIF of run() differs from the native program's`);
  }
}
for (let i = 0; i < repetitions; ++i) {
  for (const c of cases) {
    c.native.push(timeNative(c));
    c.web.push(await timeWeb(c));
  }
}

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};
const pad = (text, width) => String(text).padStart(width);
console.log('All GIFs of run(): the native program\'s bytes');
console.log(`${'case'.padEnd(18)} ${pad('pixels', 9)} | ${pad('native ms', 9)} ${pad('wasm ms', 9)} ${pad('ratio', 6)}`);
for (const c of cases) {
  const native = median(c.native);
  const web = median(c.web);
  console.log(`${c.name.padEnd(18)} ${pad(c.pixels, 9)} | ${pad(native.toFixed(2), 9)} ` +
              `${pad(web.toFixed(2), 9)} ${pad((web / native).toFixed(3), 6)}`);
}
console.log(`Module load ${loadMs.toFixed(1)} ms; first run() (compiles the wasm) ${firstRunMs.toFixed(1)} ms`);
