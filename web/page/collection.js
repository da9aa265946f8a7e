// The snapshots of the page: the list in the order of their names
// (card_order.js), their cards, their conversions (batch.js, which keeps
// the queue, the rounds and the progress; here each run is prepared and its
// result shown) and the counts and buttons that depend on them. Every
// option change converts them all again; results of an older round are
// dropped.
//
// Nothing here grows with the collection per result: a snapshot is found
// again by a Map, counts are kept as results come, new cards go in their
// place among the others, and no snapshot's bytes are kept (each conversion
// reads its File again).
//
// initCollection(runner, readOptions) must be called once: runner from
// runner.js; readOptions() gives the form's options (command_line.js's
// optionArgs).
import { createBatch } from './batch.js';
import { byId } from './by_id.js';
import { openCard, refreshOpenCard } from './card_dialog.js';
import { makePathOrder, mergeInOrder } from './card_order.js';
import { dataPathBeside, optionArgs, snapshotArg } from './command_line.js';
import { dropCard, makeCard, resetCard, showResult, showState } from './cards.js';
import { readDataFile } from './data_file.js';
import { showPageError } from './notices.js';
import { showProgress } from './progress.js';

const cards = byId('cards');
const pathOrder = makePathOrder(navigator.languages);
const byPath = (a, b) => pathOrder(a.path, b.path);

let run = null;
let readOptions = null;
let batch = null; // batch.js's, made by initCollection

let snapshots = []; // every snapshot of the page, in the order of their paths
const known = new Map(); // path → the snapshots of that path
let dataFile = null; // { name, bytes } or null for the built-in palettes
let dataReading = null; // { dataFile, reading: a promise of { prefixLines } }
let starting = []; // snapshots whose conversion started, not yet shown
let results = []; // { snapshot, result, prefixLines } not yet shown
let flushing = 0; // the timer that shows them
const SHOW_EVERY_MS = 200;
let zipping = false; // "Download all" is reading the pictures
let pictureCount = 0; // snapshots with a picture
let failedCount = 0; // snapshots converted without one

// Whether `file` at `path` was given before. The size and time of a file
// are asked only of one whose path is known already: in Chromium each is a
// round trip to the browser's main process.
function isKnown(path, file) {
  return (known.get(path) ?? []).some((snapshot) => snapshot.file.size === file.size &&
      snapshot.file.lastModified === file.lastModified);
}

const pageFailed = (error) => showPageError('The page failed: ' + error.message + '.');

// The data file's own run, once for each data file: the conversions wait
// for it, as they print its lines first.
function readData() {
  if (!dataReading || dataReading.dataFile !== dataFile) {
    const reading = readDataFile(run, dataFile).catch((error) => {
      pageFailed(error);
      return { prefixLines: 0 };
    });
    dataReading = { dataFile, reading };
  }
  return dataReading.reading;
}

async function convert(snapshot) {
  const { prefixLines } = await readData();
  let bytes;
  try {
    bytes = new Uint8Array(await snapshot.file.arrayBuffer());
    snapshot.size = bytes.length;
  } catch (error) {
    return { result: { failure: 'the file cannot be read (' + error.message + ')' }, prefixLines };
  }
  const dataPath = dataPathBeside(snapshot.name, dataFile ? dataFile.name : null);
  const files = { [snapshot.name]: bytes };
  if (dataFile) files[dataPath] = dataFile.bytes;
  // The snapshot's bytes go to the worker; the data file's serve every run.
  const result = await run([...optionArgs(readOptions(), dataPath), snapshotArg(snapshot.name)], files,
      [bytes.buffer]);
  return { result, prefixLines };
}

// Shows the conversions started and the results that came since the last
// time, and the progress. Every change to the cards makes the browser draw
// the page again, a cost that grows with the number of cards; results come
// every few milliseconds, so they are shown a few times a second, and at
// once when the batch ends.
function showResults() {
  clearTimeout(flushing);
  flushing = 0;
  for (const snapshot of starting) showState(snapshot, 'converting');
  starting = [];
  for (const { snapshot, result, prefixLines } of results) {
    try {
      if (showResult(snapshot, result, prefixLines)) pictureCount++;
      else failedCount++;
      refreshOpenCard(snapshot);
    } catch (error) {
      pageFailed(error);
    }
  }
  results = [];
  showProgress(progressState);
}

function progressState() {
  return { count: snapshots.length, pictures: pictureCount, failed: failedCount, ...batch.progress() };
}

function updateButtons() {
  const busy = batch.progress().busy;
  byId('download-all').disabled = busy || zipping || pictureCount === 0;
  byId('clear').disabled = snapshots.length === 0;
  byId('none-failed').hidden = failedCount > 0 || busy || snapshots.length === 0;
}

// Shows what came, within SHOW_EVERY_MS.
function showSoon() {
  flushing ||= setTimeout(showResults, SHOW_EVERY_MS);
}

function showCounts() {
  showProgress(progressState);
  updateButtons();
}

// Drops what the round that ran has not shown yet, and its counts: every
// option change and removing them all start anew.
function endRound() {
  starting = [];
  results = [];
  pictureCount = 0;
  failedCount = 0;
}

export function initCollection(runner, options) {
  run = runner.run;
  readOptions = options;
  batch = createBatch({
    convert,
    size: runner.size,
    now: () => performance.now(),
    onStart: (snapshot) => {
      starting.push(snapshot);
      showSoon();
    },
    onResult: (snapshot, { result, prefixLines }) => {
      results.push({ snapshot, result, prefixLines });
      showSoon();
    },
    onEnd: () => {
      showResults();
      updateButtons();
    },
    onError: pageFailed,
  });
  showCounts();
  // A first run at once: the banner shows, and the first snapshots find the
  // program compiled.
  readData();
}

// Converts every snapshot again, after an option changed.
export function convertAll() {
  endRound();
  for (const snapshot of snapshots) resetCard(snapshot);
  readData();
  batch.restart(snapshots);
  showCounts();
}

// Uses `file` ({ name, bytes }, or null for the built-in palettes) as the
// data file from now on, and converts every snapshot again.
export function setDataFile(file) {
  dataFile = file;
  convertAll();
}

// Adds snapshots, items: [{ file, path }], and converts them. The same file
// given again is taken once.
export function addSnapshots(items) {
  const added = [];
  for (const { file, path } of items) {
    if (isKnown(path, file)) continue;
    const snapshot = { name: file.name, path, file, size: null, card: null, url: null, gif: null, gifName: null };
    snapshot.card = makeCard(snapshot, openCard);
    resetCard(snapshot);
    known.set(path, [...(known.get(path) ?? []), snapshot]);
    added.push(snapshot);
  }
  if (added.length === 0) return;
  const isNew = new Set(added);
  snapshots = mergeInOrder(snapshots, added, byPath);
  // Each new card goes before the card that follows it; from the end, so
  // that the one that follows is already in place.
  let next = null;
  for (let n = snapshots.length - 1; n >= 0; n--) {
    const card = snapshots[n].card;
    if (isNew.has(snapshots[n])) cards.insertBefore(card, next);
    next = card;
  }
  batch.add(snapshots.filter((snapshot) => isNew.has(snapshot)));
  showCounts();
}

export function removeAll() {
  endRound();
  batch.clear();
  for (const snapshot of snapshots) dropCard(snapshot);
  snapshots = [];
  known.clear();
  cards.textContent = '';
  showCounts();
}

// Gives the pictures of the page in card order, [{ gifName, gif }] (gif a
// Blob), to `download`, which returns a promise; "Download all" waits for
// it.
export async function downloadPictures(download) {
  zipping = true;
  updateButtons();
  try {
    await download(snapshots.filter((s) => s.gif).map((s) => ({ gifName: s.gifName, gif: s.gif })));
  } finally {
    zipping = false;
    updateButtons();
  }
}

// Every snapshot of the page, in card order (not to be changed).
export function allSnapshots() {
  return snapshots;
}
