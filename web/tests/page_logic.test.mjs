// The page's pure functions in Node: the command line it builds, its reading
// of the program's output, the names in the zip, the zoom of a picture and
// the order of the cards.
//
// Run with `node --test web/tests/*.test.mjs`.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { makePathOrder, mergeInOrder } from '../page/card_order.js';
import { dataPathBeside, gifNameOf, optionArgs, snapshotArg } from '../page/command_line.js';
import { markMessages, offsetAfterLines, parseReport, splitDataFileRun } from '../page/program_output.js';
import { savedName, zipEntryNames } from '../page/download.js';
import { zoomToFit } from '../page/zoom.js';

test('the command line of a conversion, as a user would type it', () => {
  const cases = [
    [{ palette: 'colour', hfactor: '', vfactor: '' }, '/dev/null', ['/d', '/dev/null']],
    [{ palette: 'green', hfactor: '3', vfactor: '' }, 'W.DAT', ['/pg', '/h', '3', '/d', 'W.DAT']],
    [{ palette: 'colour', hfactor: '', vfactor: '10' }, '.data/A.SNA', ['/v', '10', '/d', '.data/A.SNA']],
  ];
  for (const [options, dataPath, expected] of cases) assert.deepEqual(optionArgs(options, dataPath), expected);
  assert.equal(snapshotArg('-game.sna'), './-game.sna');
  assert.equal(snapshotArg('game.sna'), 'game.sna');
});

test('the GIF name, and the data file moved aside where the program would confuse it', () => {
  assert.equal(gifNameOf('a.1.sna'), 'a.GIF');
  assert.equal(gifNameOf('GAME'), 'GAME.GIF');
  assert.equal(gifNameOf('.hidden.sna'), '.GIF');
  const cases = [
    ['GAME.SNA', null, '/dev/null'],
    ['GAME.SNA', 'VESTRA.DAT', 'VESTRA.DAT'],
    ['GAME.SNA', 'GAME.SNA', '.data/GAME.SNA'],
    ['GAME.SNA', 'GAME.GIF', '.data/GAME.GIF'],
    ['G*.SNA', 'VESTRA.DAT', '.data/VESTRA.DAT'],
    ['G?.SNA', 'VESTRA.DAT', '.data/VESTRA.DAT'],
    // Names the program finds in either case of ASCII letters, and only
    // those.
    ['game.sna', 'GAME.SNA', '.data/GAME.SNA'],
    ['game.sna', 'Game.gif', '.data/Game.gif'],
    ['é.sna', 'É.SNA', 'É.SNA'],
  ];
  for (const [snapshot, data, expected] of cases) assert.equal(dataPathBeside(snapshot, data), expected, snapshot);
});

test('messages found in the interleaved output, from either stream', () => {
  const output = 'DATA: Using W.DAT\nWarning: unknown keyword FOO at column 1, line 3\nDATA: 1 errors found.\n' +
      'BAD.SNA -> ERROR: Not a Snapshot file.\nERROR converting BAD.SNA\n';
  const marks = markMessages(output, 'ERROR: Not a Snapshot file.\n');
  assert.deepEqual(marks.map(([start, end, kind]) => [output.slice(start, end), kind]), [
    ['Warning: unknown keyword FOO at column 1, line 3', 'warning'],
    ['DATA: 1 errors found.', 'warning'],
    ['ERROR: Not a Snapshot file.', 'error'],
    ['ERROR converting BAD.SNA', 'error'],
  ]);
  // A warning on standard error is a warning, and a line of standard error
  // that the output does not hold marks nothing.
  const v3 = 'V3.SNA -> Warning: Version 3 may not be supported correctly!\nV3.GIF\n';
  assert.deepEqual(markMessages(v3, 'Warning: Version 3 may not be supported correctly!\nmissing\n'),
      [[10, 60, 'warning']]);
});

test('the screen report read, and the lines every run prints first', () => {
  const report = 'T.SNA -> T.GIF\nscr_mode 1, width=320 (320*1), height=16 (16*1), numcolours=4\n';
  assert.deepEqual(parseReport(report), { mode: 1, width: 320, height: 16, screenLines: 16, colours: 4 });
  assert.equal(parseReport('BAD.SNA -> ERROR converting BAD.SNA\n'), null);
  assert.equal(offsetAfterLines('a\nb\nc', 2), 4);
  assert.equal(offsetAfterLines('a\nb', 5), 3);
  const probe = 'BANNER 1\nBANNER 2\n\nDATA: Using W.DAT\nDATA: 1 errors found.\n\n';
  assert.deepEqual(splitDataFileRun(probe), {
    banner: 'BANNER 1\nBANNER 2',
    dataLines: 'DATA: Using W.DAT\nDATA: 1 errors found.\n\n',
    prefixLines: 5,
  });
});

test('names in the zip: none replaces another, in either case', () => {
  assert.deepEqual(zipEntryNames(['a.GIF', 'b.GIF', 'a.GIF', 'A.GIF', 'a (2).GIF']),
      ['a.GIF', 'b.GIF', 'a (2).GIF', 'A (3).GIF', 'a (2) (2).GIF']);
});

test('saved names that no unzipper places outside its folder', () => {
  // Names a snapshot can have on Linux ('/' aside), and what its GIF is saved as.
  const cases = [
    ['C:\\x.GIF', 'C__x.GIF'],
    ['C:x.GIF', 'C_x.GIF'],
    ['\\x.GIF', '_x.GIF'],
    ['\\\\server\\share\\x.GIF', '__server_share_x.GIF'],
    ['..\\..\\x.GIF', '.._.._x.GIF'],
    ['/x.GIF', '_x.GIF'],
    ['a\tb\nc\u0000\u007f.GIF', 'a_b_c__.GIF'],
    ['Ørsted på ön.GIF', 'Ørsted på ön.GIF'],
    ['.GIF', '.GIF'],
  ];
  for (const [gifName, saved] of cases) assert.equal(savedName(gifName), saved, JSON.stringify(gifName));
  // Two names that become one are told apart in the zip.
  assert.deepEqual(zipEntryNames(['\\x.GIF', '/x.GIF', 'C:\\x.GIF']), ['_x.GIF', '_x (2).GIF', 'C__x.GIF']);
});

test('a picture at the largest integer zoom that fits, or scaled down', () => {
  const cases = [
    [320, 200, 1000, 560, 2],
    [320, 200, 320, 200, 1],
    [640, 400, 320, 560, 0.5],
    [384, 280, 1200, 560, 2],
  ];
  for (const [width, height, roomX, roomY, zoom] of cases) {
    assert.equal(zoomToFit(width, height, roomX, roomY), zoom, `${width} x ${height} in ${roomX} x ${roomY}`);
  }
});

test('cards in the order people sort names: numbers as numbers, either case together, folder by folder', () => {
  const order = makePathOrder('en');
  const sorted = [
    'A.SNA', 'b.sna', 'B.SNA', 'C.SNA',
    'GAME_2.SNA', 'game_9.sna', 'GAME_10.SNA', 'GAME_10A.SNA', 'GAME_100.SNA',
    'games/1/Z.SNA', 'games/2/A.SNA', 'games/10/A.SNA', 'games/A.SNA', 'games/sub/b.sna',
    'games-b/A.SNA',
  ];
  const shuffled = [...sorted].reverse();
  shuffled.push(shuffled.shift());
  assert.deepEqual(shuffled.sort(order), sorted);
  // Paths that compare equal for the language still have one order, that of
  // their exact text, whichever comes first.
  const composed = 'CAF\u00c9.SNA';
  const decomposed = 'CAFE\u0301.SNA';
  assert.equal(new Intl.Collator('en').compare(composed, decomposed), 0);
  assert.deepEqual([composed, decomposed].sort(order), [decomposed, composed]);
  assert.deepEqual([decomposed, composed].sort(order), [decomposed, composed]);
  assert.equal(order('A.SNA', 'A.SNA'), 0);
  // A language that Intl refuses (WebKit's on a system in the C locale)
  // still gives numbers as numbers.
  assert.deepEqual(['GAME_10.SNA', 'GAME_2.SNA'].sort(makePathOrder(['C'])), ['GAME_2.SNA', 'GAME_10.SNA']);
});

test('new snapshots merged into the sorted list in place, the list left as it was', () => {
  const order = makePathOrder('en');
  const list = ['GAME_1.SNA', 'GAME_3.SNA', 'GAME_20.SNA'];
  const cases = [
    [[], list],
    [['GAME_2.SNA'], ['GAME_1.SNA', 'GAME_2.SNA', 'GAME_3.SNA', 'GAME_20.SNA']],
    [['GAME_100.SNA', 'GAME_0.SNA'], ['GAME_0.SNA', 'GAME_1.SNA', 'GAME_3.SNA', 'GAME_20.SNA', 'GAME_100.SNA']],
    // One that compares equal goes after the one already there.
    [['GAME_3.SNA'], ['GAME_1.SNA', 'GAME_3.SNA', 'GAME_3.SNA', 'GAME_20.SNA']],
  ];
  for (const [added, expected] of cases) {
    assert.deepEqual(mergeInOrder(list, added, order), expected, added.join());
  }
  assert.deepEqual(mergeInOrder([], ['b', 'a'], order), ['a', 'b']);
  assert.deepEqual(list, ['GAME_1.SNA', 'GAME_3.SNA', 'GAME_20.SNA']);
  // Objects merged by a key, the ones already there first among equals.
  const first = { path: 'X.SNA' };
  const second = { path: 'X.SNA' };
  const merged = mergeInOrder([first], [second, { path: 'A.SNA' }], (a, b) => order(a.path, b.path));
  assert.deepEqual(merged.map((item) => item.path), ['A.SNA', 'X.SNA', 'X.SNA']);
  assert.equal(merged[1], first);
});
