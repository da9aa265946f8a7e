// The snapshots the web tests give and the folders they use: the project's
// sample snapshots (examples/), TEXT.SNA patched, one file for each way a
// conversion ends (FIXTURES, by name), and scratch folders written from and
// read back into trees of { relative path: bytes, or null for an empty
// folder }.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { root } from './paths.mjs';

export const SAMPLES = ['BARS.SNA', 'FINE.SNA', 'TEXT.SNA', 'WIDE.SNA'];
export const example = (name) => fs.readFileSync(path.join(root, 'examples', name));

// TEXT.SNA with the bytes at `offset` replaced.
export function patched(offset, bytes) {
  const copy = Buffer.from(example('TEXT.SNA'));
  copy.set(bytes, offset);
  return copy;
}

// The samples and snapshots that show each way a conversion ends, by name.
export const FIXTURES = {
  ...Object.fromEntries(SAMPLES.map((name) => [name, example(name)])),
  'BAD.SNA': Buffer.from('this is no snapshot\n'),
  // Format version 3 with its memory compressed: the header's size is 0.
  'PACKED.SNA': Buffer.concat([patched(16, [3]).subarray(0, 107), Buffer.from([0, 0]), Buffer.alloc(400, 0x55)]),
  // R6 = 2: two character rows, the part of a split screen a snapshot holds.
  'SPLIT.SNA': patched(67 + 6, [2]),
  // R6 = 0: no character row at all, an empty picture.
  'EMPTY.SNA': patched(67 + 6, [0]),
  'CUT.SNA': example('TEXT.SNA').subarray(0, 10000),
  // Its GIF has the name of TEXT.SNA's.
  'TEXT.COPY.SNA': example('TEXT.SNA'),
  'WARN.DAT': Buffer.concat([example('VESTRA.DAT'), Buffer.from('FOO = 1\n')]),
  'A.SNA': example('TEXT.SNA'),
  'b.sna': example('BARS.SNA'),
};

// A fresh folder holding `files` ({ relative path: bytes, or null for an
// empty folder }); remove it with fs.rmSync(dir, { recursive: true }).
export function scratchFolder(files = {}) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'muralis-web-test-'));
  writeTree(dir, files);
  return dir;
}

export function writeTree(dir, files) {
  for (const [name, value] of Object.entries(files)) {
    const target = path.join(dir, name);
    if (value === null) {
      fs.mkdirSync(target, { recursive: true });
    } else {
      fs.mkdirSync(path.dirname(target), { recursive: true });
      fs.writeFileSync(target, value);
    }
  }
}

const byteOrder = (a, b) => Buffer.compare(Buffer.from(a), Buffer.from(b));

// Every file under dir as relative path -> Buffer, null for an empty folder,
// in the byte order of the paths.
export function readTree(dir) {
  const found = {};
  const walk = (folder, prefix) => {
    const names = fs.readdirSync(folder);
    if (names.length === 0 && prefix !== '') found[prefix.slice(0, -1)] = null;
    for (const name of names) {
      const full = path.join(folder, name);
      if (fs.statSync(full).isDirectory()) walk(full, prefix + name + '/');
      else found[prefix + name] = fs.readFileSync(full);
    }
  };
  walk(dir, '');
  return Object.fromEntries(Object.keys(found).sort(byteOrder).map((k) => [k, found[k]]));
}
