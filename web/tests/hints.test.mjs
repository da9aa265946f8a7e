// The page's hints against the native program: every message that the hints
// table answers must still be printed by the program, word for word, for a
// snapshot that shows it, and that card must get the hint. A reworded
// message fails here instead of silently losing its hint.
//
// Run with `node --test web/tests/*.test.mjs`; support/paths.mjs names the
// native program (MURALIS_NATIVE).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { HINTS, hintFor, messageFor } from '../page/hints.js';
import { offsetAfterLines, parseReport, splitDataFileRun } from '../page/program_output.js';
import { dataFileProbeArgs, gifNameOf } from '../page/command_line.js';
import { FIXTURES, example, patched } from './support/fixtures.mjs';
import { runNative } from './support/native.mjs';

// A snapshot that makes the program print each message of the table.
const SHOWN_BY = {
  // Format version 3 with its memory compressed.
  'Snapshot size 0KB not supported.': { name: 'PACKED.SNA', bytes: FIXTURES['PACKED.SNA'] },
  'Warning: Version 3 may not be supported correctly!': { name: 'V3.SNA', bytes: patched(16, [3]) },
  // A name without a dot is opened with .SNA added.
  'Cannot open {name}.SNA': { name: 'GAME', bytes: example('TEXT.SNA') },
};

// The lines that every run prints before a conversion's own.
const prefixLines = splitDataFileRun(runNative(dataFileProbeArgs(null), {}).output.toString()).prefixLines;

// The native program on one snapshot, as the page runs it: { output (both
// streams as a terminal shows them, from the snapshot's own line on),
// converted }.
function convertNatively({ name, bytes }) {
  const run = runNative(['/d', '/dev/null', name], { [name]: bytes });
  const output = run.output.toString();
  return {
    output: output.slice(offsetAfterLines(output, prefixLines)),
    converted: run.status === 0 && run.files[gifNameOf(name)] !== undefined,
  };
}

test('every message the hints answer is printed by the program, and its card gets the hint', () => {
  const named = HINTS.filter((hint) => hint.message !== null);
  assert.deepEqual(named.map((hint) => hint.message).sort(), Object.keys(SHOWN_BY).sort(),
      'each hint that answers a message has a snapshot that shows it');
  for (const hint of named) {
    const snapshot = SHOWN_BY[hint.message];
    const { output, converted } = convertNatively(snapshot);
    const message = messageFor(hint, snapshot.name);
    assert.ok(output.includes(message), `the program prints "${message}" for ${snapshot.name}:\n${output}`);
    const situation = { output, report: parseReport(output), converted, name: snapshot.name };
    assert.equal(hintFor(situation), hint.text(situation), `the hint for ${snapshot.name}`);
  }
});

test('hints from the screen report and the name, and none for a usual screen', () => {
  const screen = (width, lines) => ({ mode: 1, width, height: lines, screenLines: lines, colours: 4 });
  const cases = [
    [{ report: screen(320, 200), converted: true, name: 'A.SNA' }, ''],
    [{ report: screen(320, 0), converted: true, name: 'A.SNA' }, /^The picture is empty \(320 × 0\)/],
    [{ report: screen(320, 1), converted: true, name: 'A.SNA' }, /^The screen is only 1 line high/],
    [{ report: screen(320, 63), converted: true, name: 'A.SNA' }, /^The screen is only 63 lines high/],
    [{ report: screen(320, 64), converted: true, name: 'A.SNA' }, ''],
    [{ report: null, converted: false, name: '.A.SNA' }, /never finds names that begin with a dot/],
    [{ report: null, converted: false, name: 'A.SNA' }, ''],
  ];
  for (const [situation, expected] of cases) {
    const hint = hintFor({ output: '', ...situation });
    if (expected === '') assert.equal(hint, '', JSON.stringify(situation));
    else assert.match(hint, expected);
  }
});
