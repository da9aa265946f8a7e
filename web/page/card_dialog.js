// A snapshot's full card over the compact view: a copy of its card in a
// dialog, with its picture fitted to the dialog, its messages, hint and
// download link. The copy follows the card while the dialog is open (a
// snapshot still converting shows its result when it comes).
//
// openCard(snapshot) opens it (cards.js's snapshot); refreshOpenCard(snapshot)
// redraws it if it shows that snapshot.
import { byId } from './by_id.js';
import { altOf, openViewerFrom } from './cards.js';
import { applyZoom, zoomToFit } from './zoom.js';

const dialog = byId('card-dialog');
const body = byId('card-dialog-body');
let shown = null; // the snapshot in the dialog
let opener = null; // what had the focus before

function draw() {
  const copy = shown.card.cloneNode(true);
  copy.querySelector('.card-open').remove();
  copy.querySelector('.card-name').id = 'card-dialog-name';
  openViewerFrom(copy, shown);
  body.replaceChildren(copy);
  const img = copy.querySelector('.card-picture img');
  const width = Number(img.dataset.width);
  const height = Number(img.dataset.height);
  if (!shown.url || shown.empty || !width || !height) return;
  img.alt = altOf(shown);
  img.src = shown.url;
  const box = copy.querySelector('.card-picture');
  applyZoom(img, width, height, zoomToFit(width, height, box.clientWidth, Math.max(200, window.innerHeight * 0.6)));
}

export function openCard(snapshot) {
  shown = snapshot;
  opener = document.activeElement;
  dialog.showModal();
  draw();
  byId('card-dialog-close').focus();
}

export function refreshOpenCard(snapshot) {
  if (dialog.open && shown === snapshot) draw();
}

byId('card-dialog-close').addEventListener('click', () => dialog.close());
dialog.addEventListener('click', (event) => {
  if (event.target === dialog) dialog.close();
});
dialog.addEventListener('close', () => {
  body.replaceChildren();
  shown = null;
  if (opener && opener.isConnected) opener.focus();
});
