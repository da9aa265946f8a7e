// The page: takes snapshots from the file chooser or a drop, converts each
// one in a run of its own of the program (so one bad file never stops the
// others) in a worker, and shows a card per snapshot with its picture, the
// program's messages and a download link. Every option change converts them
// all again.
//
// make_page.mjs bundles this module and those it imports into the page,
// after the constant MURALIS_SOURCES: { program, worker }, the program's
// classic script build and the worker's code as text (see runner.js).
import { refitPictures } from './cards.js';
import { addSnapshots, allSnapshots, convertAll, downloadPictures, initCollection, removeAll, setDataFile }
  from './collection.js';
import { downloadAll } from './download.js';
import { watchInput } from './input.js';
import { showPageError } from './notices.js';
import { createRunner } from './runner.js';
import { watchViews } from './views.js';

const byId = (id) => document.getElementById(id);
const form = byId('controls');

for (const id of ['hfactor', 'vfactor']) {
  const select = byId(id);
  select.add(new Option('default of the mode', ''));
  for (let n = 1; n <= 10; n++) select.add(new Option(String(n), String(n)));
}

const readOptions = () => ({
  palette: form.elements.palette.value,
  hfactor: byId('hfactor').value,
  vfactor: byId('vfactor').value,
});

form.addEventListener('change', (event) => {
  if (event.target.name === 'palette' || event.target.tagName === 'SELECT') convertAll();
});
form.addEventListener('submit', (event) => event.preventDefault());

byId('datafile').addEventListener('change', async (event) => {
  const input = event.target;
  const file = input.files[0];
  input.value = '';
  if (!file) return;
  let bytes;
  try {
    bytes = new Uint8Array(await file.arrayBuffer());
  } catch (error) {
    showPageError(`The data file ${file.name} cannot be read (${error.message}).`);
    return;
  }
  byId('datafile-name').textContent = file.name;
  byId('datafile-remove').hidden = false;
  setDataFile({ name: file.name, bytes });
});

byId('datafile-remove').addEventListener('click', () => {
  byId('datafile-name').textContent = 'none: built-in palettes';
  byId('datafile-remove').hidden = true;
  byId('datafile').focus();
  setDataFile(null);
});

byId('download-all').addEventListener('click', () => {
  downloadPictures(downloadAll).catch((error) => showPageError('The zip could not be made: ' + error.message + '.'));
});
byId('clear').addEventListener('click', removeAll);

// The pictures fit their cards again when the cards change width (not when
// the list grows longer, which happens at every card of a batch).
let cardsWidth = 0;
new ResizeObserver((entries) => {
  const width = entries[entries.length - 1].contentRect.width;
  if (width === cardsWidth) return;
  cardsWidth = width;
  refitPictures(allSnapshots());
}).observe(byId('cards'));
watchViews(() => refitPictures(allSnapshots()));

watchInput(addSnapshots);
initCollection(createRunner(MURALIS_SOURCES, showPageError), readOptions);
