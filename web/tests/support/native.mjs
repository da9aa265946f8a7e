// The native program as the web tests compare with it: runNative(args,
// files) runs it in scratch folders and gives its exit status, streams and
// the files it leaves; nativeBanner() is the banner that every run begins
// with.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { readTree, scratchFolder } from './fixtures.mjs';
import { nativeProgram } from './paths.mjs';

// The native program, called as `muralis ARGS`, run twice in fresh folders
// holding `files`: once with the streams apart, once with both into one file
// as a terminal shows them. { status, stdout, stderr, output (Buffers),
// files (readTree of the folder after the run) }.
export function runNative(args, files) {
  const apart = scratchFolder(files);
  const together = scratchFolder(files);
  const combined = path.join(together, '..', `${path.basename(together)}.out`);
  try {
    const first = spawnSync(nativeProgram, args, { cwd: apart, argv0: 'muralis', stdio: ['ignore', 'pipe', 'pipe'] });
    assert.equal(first.error, undefined, `cannot run ${nativeProgram}`);
    const fd = fs.openSync(combined, 'w');
    spawnSync(nativeProgram, args, { cwd: together, argv0: 'muralis', stdio: ['ignore', fd, fd] });
    fs.closeSync(fd);
    return { status: first.status, stdout: first.stdout, stderr: first.stderr, output: fs.readFileSync(combined),
             files: readTree(apart) };
  } finally {
    fs.rmSync(apart, { recursive: true, force: true });
    fs.rmSync(together, { recursive: true, force: true });
    fs.rmSync(combined, { force: true });
  }
}

// The program's banner and notice, the lines before "DATA: Using" of a run
// that only reads the data file, without the empty lines after them.
export function nativeBanner() {
  const output = runNative(['/d', '/dev/null', 'none/none'], {}).output.toString();
  return output.slice(0, output.indexOf('DATA: Using ')).replace(/\n+$/, '');
}
