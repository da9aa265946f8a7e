// The ways snapshots reach the page: the file chooser, the folder chooser
// and a drop of files or folders anywhere on the page. Each gives
// `addSnapshots` a list of { file, path }, path being the name in the
// folder that was chosen or dropped.
import { byId } from './by_id.js';
import { hideNotice, showNotice } from './notices.js';

const isSnapshotName = (name) => /\.sna$/i.test(name);

// Walks a dropped folder, adding its .SNA files to `items`.
async function searchFolder(folder, items) {
  const reader = folder.createReader();
  while (true) {
    const entries = await new Promise((resolve, reject) => reader.readEntries(resolve, reject));
    if (entries.length === 0) return;
    for (const entry of entries) {
      if (entry.isDirectory) {
        await searchFolder(entry, items);
      } else if (isSnapshotName(entry.name)) {
        const file = await new Promise((resolve, reject) => entry.file(resolve, reject));
        items.push({ file, path: entry.fullPath.replace(/^\//, '') });
      }
    }
  }
}

// Folders dropped are searched for .SNA files; files dropped are all taken,
// as the program takes the files it is given.
async function droppedItems(transfer) {
  const folders = [];
  const items = [];
  for (const item of Array.from(transfer.items || [])) {
    if (item.kind !== 'file') continue;
    const entry = item.webkitGetAsEntry ? item.webkitGetAsEntry() : null;
    if (entry && entry.isDirectory) {
      folders.push(entry);
    } else {
      const file = item.getAsFile();
      if (file) items.push({ file, path: file.name });
    }
  }
  if (items.length === 0 && folders.length === 0) {
    for (const file of Array.from(transfer.files || [])) items.push({ file, path: file.name });
  }
  const unread = [];
  for (const folder of folders) {
    try {
      await searchFolder(folder, items);
    } catch (error) {
      unread.push(folder.name);
    }
  }
  if (unread.length) {
    // Chromium does not let a page opened from file:// read a dropped folder.
    showNotice(`The dropped ${unread.length === 1 ? 'folder' : 'folders'} ` +
        `${unread.map((name) => `"${name}"`).join(', ')} cannot be read here: ` +
        'choose it with "Choose a folder…" instead.');
  }
  return items;
}

function watchDrops(addSnapshots) {
  const overlay = byId('drop-overlay');
  let dragDepth = 0;
  const carriesFiles = (event) => event.dataTransfer && Array.from(event.dataTransfer.types).includes('Files');
  document.addEventListener('dragenter', (event) => {
    if (!carriesFiles(event)) return;
    event.preventDefault();
    dragDepth++;
    overlay.hidden = false;
  });
  document.addEventListener('dragover', (event) => {
    if (!carriesFiles(event)) return;
    event.preventDefault();
    event.dataTransfer.dropEffect = 'copy';
  });
  document.addEventListener('dragleave', (event) => {
    if (!carriesFiles(event)) return;
    dragDepth = Math.max(0, dragDepth - 1);
    if (dragDepth === 0) overlay.hidden = true;
  });
  document.addEventListener('drop', (event) => {
    if (!event.dataTransfer) return;
    event.preventDefault();
    dragDepth = 0;
    overlay.hidden = true;
    hideNotice();
    droppedItems(event.dataTransfer).then(addSnapshots);
  });
}

// Sends every snapshot chosen or dropped to addSnapshots(items).
export function watchInput(addSnapshots) {
  byId('snapshots').addEventListener('change', (event) => {
    const input = event.target;
    hideNotice();
    addSnapshots(Array.from(input.files, (file) => ({ file, path: file.name })));
    input.value = '';
  });

  // A folder chosen: its .SNA files, in its subfolders too.
  byId('folder').addEventListener('change', (event) => {
    const input = event.target;
    hideNotice();
    const found = Array.from(input.files).filter((file) => isSnapshotName(file.name));
    addSnapshots(found.map((file) => ({ file, path: file.webkitRelativePath || file.name })));
    if (input.files.length > 0 && found.length === 0) showNotice('The folder holds no .SNA files.');
    input.value = '';
  });

  watchDrops(addSnapshots);
}
