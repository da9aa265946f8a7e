// The WebAssembly module against the native program: the same command line in
// a directory of the same files must give the same exit status, the same bytes
// on both streams, in the same order, and the same files, GIF bytes included.
//
// Run with `node --test web/tests/*.test.mjs`; support/paths.mjs names the
// native program and the module (MURALIS_NATIVE, MURALIS_WEB_MODULE).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { pathToFileURL } from 'node:url';
import { dataPathBeside, optionArgs, snapshotArg } from '../page/command_line.js';
import { example as exampleBytes, patched } from './support/fixtures.mjs';
import { runNative } from './support/native.mjs';
import { modulePath } from './support/paths.mjs';

const { run } = await import(pathToFileURL(modulePath).href);

const example = (name) => new Uint8Array(exampleBytes(name));
const SAMPLES = {
  'BARS.SNA': example('BARS.SNA'),
  'FINE.SNA': example('FINE.SNA'),
  'TEXT.SNA': example('TEXT.SNA'),
  'WIDE.SNA': example('WIDE.SNA'),
};
const WARM_DAT = example('VESTRA.DAT');
const text = (s) => new TextEncoder().encode(s);

// Some bytes that are not a snapshot, the same on every run.
function junk(length) {
  const bytes = new Uint8Array(length);
  let state = 12345;
  for (let i = 0; i < length; ++i) {
    state = (state * 1103515245 + 12345) >>> 0;
    bytes[i] = state >>> 24;
  }
  return bytes;
}

const BAD_DAT = text(
  '; a data file with mistakes\n' +
  'RGB_PAL_GREEN = 1, 2 3\n' +
  'UNKNOWN = 4\n' +
  '= 5\n' +
  'RGB_PAL_COLOUR 7\n' +
  'KEYTAB_UK = &, %, 0x\n' +
  '"open string\n');

// The result of run with every byte array as a Buffer, to compare whole.
function comparable(result) {
  const files = {};
  for (const [name, value] of Object.entries(result.files)) {
    files[name] = value === null ? null : Buffer.from(value);
  }
  return { status: result.status, stdout: Buffer.from(result.stdout),
           stderr: Buffer.from(result.stderr), output: Buffer.from(result.output), files };
}

async function assertSameAsNative(args, files) {
  const web = comparable(await run(args, files));
  const native = runNative(args, files);
  // The streams first, as text, so that a failure shows where they differ.
  assert.equal(web.output.toString('latin1'), native.output.toString('latin1'));
  assert.deepEqual(web, native);
  return web;
}

const CASES = [
  { name: 'the samples with the built-in palettes', args: ['/d', '/dev/null', '*.SNA'],
    files: SAMPLES },
  { name: 'the samples with the data file in the folder', args: ['*.sna'],
    files: { ...SAMPLES, 'VESTRA.DAT': WARM_DAT } },
  { name: 'green palette and factors', args: ['/pg', '/h', '3', '/v', '2', '*.SNA'],
    files: { ...SAMPLES, 'VESTRA.DAT': WARM_DAT } },
  { name: 'several patterns with options between them',
    args: ['/d', '/dev/null', '/pg', 'B*.SNA', '/pc', '/h', '1', 'games/*', '-V', '4', 'T*'],
    files: { ...SAMPLES, 'games/WIDE.SNA': SAMPLES['WIDE.SNA'], 'games/FINE': SAMPLES['FINE.SNA'],
             'games/FINE.SNA': SAMPLES['FINE.SNA'] } },
  { name: 'no arguments: the usage screen', args: [], files: {} },
  { name: 'an unknown option, a factor out of range', args: ['/x', '/h', '11', 'TEXT.SNA'],
    files: SAMPLES },
  { name: 'a parameter missing', args: ['TEXT.SNA', '/v'], files: SAMPLES },
  { name: 'no files found', args: ['*.XYZ', 'TEXT.SNA', '*.XYZ'], files: SAMPLES },
  { name: 'no data file', args: ['TEXT.SNA'], files: { 'TEXT.SNA': SAMPLES['TEXT.SNA'] } },
  { name: 'a data file with warnings', args: ['/d', 'BAD.DAT', 'TEXT.SNA'],
    files: { 'TEXT.SNA': SAMPLES['TEXT.SNA'], 'BAD.DAT': BAD_DAT } },
  { name: 'a data file that is a folder', args: ['/d', 'PAL', 'TEXT.SNA'],
    files: { 'TEXT.SNA': SAMPLES['TEXT.SNA'], PAL: null } },
  { name: 'a folder named .SNA is not found', args: ['/d', '/dev/null', '*.SNA', 'DIR.SNA'],
    files: { 'DIR.SNA': null, 'TEXT.SNA': SAMPLES['TEXT.SNA'] } },
  { name: 'an existing GIF is replaced', args: ['/d', '/dev/null', 'TEXT.SNA'],
    files: { 'TEXT.SNA': SAMPLES['TEXT.SNA'], 'TEXT.GIF': text('old') } },
  { name: 'a GIF name that is the snapshot', args: ['/d', '/dev/null', 'GAME.GIF'],
    files: { 'GAME.GIF': SAMPLES['TEXT.SNA'] } },
  { name: 'junk stops the run', args: ['/d', '/dev/null', '*.SNA'],
    files: { 'A.SNA': SAMPLES['BARS.SNA'], 'B.SNA': junk(3000), 'C.SNA': SAMPLES['TEXT.SNA'] } },
  { name: 'cut short in the screen memory', args: ['/d', '/dev/null', 'CUT.SNA'],
    files: { 'CUT.SNA': SAMPLES['TEXT.SNA'].slice(0, 40000) } },
  { name: 'cut short in the header', args: ['/d', '/dev/null', 'CUT.SNA'],
    files: { 'CUT.SNA': SAMPLES['TEXT.SNA'].slice(0, 60) } },
  { name: 'a file shorter than the signature', args: ['/d', '/dev/null', 'CUT.SNA'],
    files: { 'CUT.SNA': SAMPLES['TEXT.SNA'].slice(0, 5) } },
  { name: 'version 3, compressed memory', args: ['/d', '/dev/null', 'V3.SNA'],
    files: { 'V3.SNA': patched(16, [3]).fill(0, 107, 109) } },
  { name: 'version 3, uncompressed memory', args: ['/d', '/dev/null', 'V3.SNA'],
    files: { 'V3.SNA': patched(16, [3]) } },
  { name: 'a name found without a dot', args: ['/d', '/dev/null', 'GAME*'],
    files: { GAME: SAMPLES['TEXT.SNA'] } },
  { name: 'names that are not ASCII', args: ['/d', '/dev/null', '*.sna', 'Ørsted.sna'],
    files: { 'Ørsted.sna': SAMPLES['TEXT.SNA'] } },
];

for (const c of CASES) {
  test(`same as the native program: ${c.name}`, async () => {
    await assertSameAsNative(c.args, c.files);
  });
}

test('a data file changes the palette of its run and of no later run', async () => {
  const files = { 'TEXT.SNA': SAMPLES['TEXT.SNA'], 'WARM.DAT': WARM_DAT };
  const warm = await run(['/d', 'WARM.DAT', 'TEXT.SNA'], files);
  const plain = await assertSameAsNative(['/d', '/dev/null', 'TEXT.SNA'], files);
  assert.equal(warm.status, 0);
  assert.notDeepEqual(Buffer.from(warm.files['TEXT.GIF']), plain.files['TEXT.GIF']);
  assert.deepEqual(Buffer.from(warm.files['TEXT.GIF']),
                   runNative(['/d', 'WARM.DAT', 'TEXT.SNA'], files).files['TEXT.GIF']);
});

test('the page\'s command line: a data file named as the snapshot in another case is read, not converted', async () => {
  for (const [snapshot, data] of [['game.sna', 'GAME.SNA'], ['game.sna', 'Game.Gif']]) {
    const dataPath = dataPathBeside(snapshot, data);
    const args = [...optionArgs({ palette: 'colour', hfactor: '', vfactor: '' }, dataPath), snapshotArg(snapshot)];
    const result = await run(args, { [snapshot]: SAMPLES['TEXT.SNA'], [dataPath]: WARM_DAT });
    assert.equal(result.status, 0, `${data} beside ${snapshot}`);
    assert.deepEqual(Object.keys(result.files).filter((name) => name.endsWith('.GIF')), ['game.GIF']);
    assert.deepEqual(Buffer.from(result.files['game.GIF']),
        runNative(['/d', 'WARM.DAT', 'TEXT.SNA'], { 'TEXT.SNA': SAMPLES['TEXT.SNA'], 'WARM.DAT': WARM_DAT })
            .files['TEXT.GIF']);
  }
});

test('runs that overlap give what they give one at a time', async () => {
  const jobs = [
    [['/d', 'WARM.DAT', '*.SNA'], { ...SAMPLES, 'WARM.DAT': WARM_DAT }],
    [['/d', '/dev/null', '/pg', '*.SNA'], SAMPLES],
    [['/d', '/dev/null', '/h', '2', 'TEXT.SNA'], SAMPLES],
  ];
  const together = await Promise.all(jobs.map(([args, files]) => run(args, files)));
  for (let i = 0; i < jobs.length; ++i) {
    assert.deepEqual(comparable(together[i]), comparable(await run(...jobs[i])));
  }
});

test('the inputs come back unchanged, empty folders as null, keys in byte order', async () => {
  const files = { 'b/c': null, 'a.SNA': SAMPLES['TEXT.SNA'], 'B/x/TEXT.SNA': SAMPLES['TEXT.SNA'],
                  e: new Uint8Array(0) };
  const before = structuredClone(files);
  const result = await run(['/d', '/dev/null', 'B/x/*'], files);
  assert.deepEqual(files, before);
  assert.deepEqual(Object.keys(result.files), ['B/x/TEXT.SNA', 'TEXT.GIF', 'a.SNA', 'b/c', 'e']);
  assert.equal(result.files['b/c'], null);
  assert.deepEqual(result.files.e, new Uint8Array(0));
  assert.deepEqual(result.files['a.SNA'], SAMPLES['TEXT.SNA']);
  assert.ok(result.files['TEXT.GIF'] instanceof Uint8Array);
});

test('arguments and files that are not what run takes are refused', async () => {
  const refused = [
    ['not an array', {}],
    [[1], {}],
    [['a\0b'], {}],
    [[], null],
    [[], { '/abs.SNA': new Uint8Array(1) }],
    [[], { '../up.SNA': new Uint8Array(1) }],
    [[], { 'a//b.SNA': new Uint8Array(1) }],
    [[], { './a.SNA': new Uint8Array(1) }],
    [[], { '': new Uint8Array(1) }],
    [[], { 'a.SNA': 'text' }],
    [[], { 'a.SNA': [1, 2] }],
    [[], { a: new Uint8Array(1), 'a/b': null }],
    [[], { 'a/b': null, a: new Uint8Array(1) }],
  ];
  for (const [args, files] of refused) {
    await assert.rejects(run(args, files), TypeError, JSON.stringify([args, files]));
  }
});
