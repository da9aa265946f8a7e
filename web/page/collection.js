// The snapshots of the page and their conversion: the list in name order,
// the queue of those still to convert, the batch's progress and the
// buttons that depend on it. Every option change converts them all again;
// results of an older round are dropped.
//
// initCollection(run, workers, readOptions) must be called once: run and
// workers come from runner.js, readOptions() gives the form's options
// (command_line.js's optionArgs).
import { dataPathBeside, optionArgs, snapshotArg } from './command_line.js';
import { formatCount, forgetPicture, makeCard, resetCard, showResult, showState } from './cards.js';
import { readDataFile } from './data_file.js';
import { showPageError } from './notices.js';

const byId = (id) => document.getElementById(id);
const cards = byId('cards');

let run = null;
let workers = 1;
let readOptions = null;

const snapshots = []; // every snapshot of the page, in name order (cards.js)
let dataFile = null; // { name, bytes } or null for the built-in palettes
let dataReading = null; // { dataFile, prefixLines } of the last data-file run
let generation = 0; // raised by every option change
let queue = [];
let pumping = false;
let batch = { total: 0, done: 0, started: 0, finished: 0 };

async function convert(snapshot) {
  if (!snapshot.bytes) {
    try {
      snapshot.bytes = new Uint8Array(await snapshot.file.arrayBuffer());
    } catch (error) {
      return { failure: 'the file cannot be read (' + error.message + ')' };
    }
  }
  const dataPath = dataPathBeside(snapshot.name, dataFile ? dataFile.name : null);
  const files = { [snapshot.name]: snapshot.bytes };
  if (dataFile) files[dataPath] = dataFile.bytes;
  return run([...optionArgs(readOptions(), dataPath), snapshotArg(snapshot.name)], files);
}

// Converts what the queue holds, one run a worker at a time, after the data
// file has been read.
async function pump() {
  if (pumping) return;
  pumping = true;
  const running = new Set();
  while (true) {
    if (!dataReading || dataReading.dataFile !== dataFile) {
      dataReading = await readDataFile(run, dataFile);
      continue;
    }
    if (queue.length === 0 || running.size >= workers) {
      if (running.size === 0) break;
      await Promise.race(running);
      continue;
    }
    const snapshot = queue.shift();
    const atGeneration = generation;
    showState(snapshot, 'converting');
    const conversion = convert(snapshot).then((result) => {
      running.delete(conversion);
      if (atGeneration !== generation || !snapshots.includes(snapshot)) return;
      showResult(snapshot, result, dataReading.prefixLines);
      batch.done++;
      updateProgress();
    }).catch((error) => showPageError('The page failed: ' + error.message + '.'));
    running.add(conversion);
  }
  pumping = false;
  batch.finished = performance.now();
  updateProgress();
  updateButtons();
}

function startBatch(list) {
  batch = { total: list.length, done: 0, started: performance.now(), finished: 0 };
  queue = list.slice();
}

function updateProgress() {
  const bar = byId('progress');
  const text = byId('progress-text');
  if (snapshots.length === 0) {
    bar.hidden = true;
    text.textContent = 'No snapshots yet.';
    return;
  }
  bar.hidden = false;
  bar.max = Math.max(1, batch.total);
  bar.value = batch.done;
  if (batch.done < batch.total) {
    text.textContent = `${formatCount(batch.done)} of ${formatCount(batch.total)}`;
    return;
  }
  const pictures = snapshots.filter((s) => s.gif).length;
  const failed = snapshots.length - pictures;
  const seconds = ((batch.finished || performance.now()) - batch.started) / 1000;
  text.textContent = `${formatCount(batch.done)} of ${formatCount(batch.total)} done: ` +
      `${formatCount(pictures)} ${pictures === 1 ? 'picture' : 'pictures'}` +
      (failed ? `, ${formatCount(failed)} failed` : '') + ` (${seconds.toFixed(2)} s)`;
  if (!pumping) byId('progress-said').textContent = text.textContent;
}

function updateButtons() {
  byId('download-all').disabled = pumping || !snapshots.some((s) => s.gif);
  byId('clear').disabled = snapshots.length === 0;
}

function byPath(a, b) {
  return a.path < b.path ? -1 : a.path > b.path ? 1 : 0;
}

export function initCollection(runner, options) {
  run = runner.run;
  workers = runner.size;
  readOptions = options;
  updateProgress();
  updateButtons();
  // A first run at once: the banner shows, and the first snapshots find the
  // program compiled.
  pump();
}

// Converts every snapshot again, after an option changed.
export function convertAll() {
  generation++;
  for (const snapshot of snapshots) resetCard(snapshot);
  startBatch(snapshots);
  updateProgress();
  updateButtons();
  pump();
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
    const known = snapshots.some((s) => s.path === path && s.file.size === file.size &&
        s.file.lastModified === file.lastModified);
    if (known) continue;
    const snapshot = { name: file.name, path, file, bytes: null, url: null, gif: null, gifName: null };
    snapshot.card = makeCard(snapshot);
    snapshots.push(snapshot);
    added.push(snapshot);
  }
  if (added.length === 0) return;
  added.sort(byPath);
  snapshots.sort(byPath);
  for (const snapshot of snapshots) cards.append(snapshot.card);
  for (const snapshot of added) resetCard(snapshot);
  if (queue.length === 0 && !pumping) {
    startBatch(added);
  } else {
    queue.push(...added);
    batch.total += added.length;
  }
  updateProgress();
  updateButtons();
  pump();
}

export function removeAll() {
  generation++;
  queue = [];
  for (const snapshot of snapshots) forgetPicture(snapshot);
  snapshots.length = 0;
  cards.textContent = '';
  updateProgress();
  updateButtons();
}

// The pictures of the page in card order, for the zip: [{ gifName, gif }].
export function pictures() {
  return snapshots.filter((s) => s.gif).map((s) => ({ gifName: s.gifName, gif: s.gif }));
}

// Every snapshot with a picture, for fitting the pictures again.
export function eachSnapshot(callback) {
  snapshots.forEach(callback);
}
