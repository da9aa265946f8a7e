// The page: takes snapshots from the file chooser or a drop, converts each
// one in a run of its own of the program (so one bad file never stops the
// others) in a worker, and shows a card per snapshot with its picture, the
// program's messages and a download link. Every option change converts them
// all again.
//
// make_page.mjs bundles this module and those it imports into the page; it
// makes the module `muralis:sources` of the build: program and worker, the
// program's classic script build and the worker's code as text (see
// runner.js).
import { program, worker } from 'muralis:sources';
import { byId } from './by_id.js';
import { refitPictures } from './cards.js';
import { addSnapshots, allSnapshots, convertAll, downloadPictures, initCollection, removeAll, setDataFile }
  from './collection.js';
import { watchDataFile } from './data_file.js';
import { downloadAll } from './download.js';
import { watchInput } from './input.js';
import { showPageError } from './notices.js';
import { createRunner } from './runner.js';
import { watchViews } from './views.js';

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

watchDataFile(setDataFile);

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
initCollection(createRunner({ program, worker }, showPageError), readOptions);
