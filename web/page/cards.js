// A card per snapshot: its name, its facts (size, mode, picture size,
// colours), the picture, the program's output from the progress line on with
// its messages set apart, a hint where we know more, and the download link.
//
// A snapshot, as the page keeps it: { name, path, file, size, card, url, gif,
// gifName, empty }. size is the file's size as last read (null before: asking
// a File its size costs Chromium a round trip to its main process). gif (the
// GIF as a Blob), url (its blob: URL, for the picture, the download link and
// the 1:1 view), gifName and empty (a picture of no pixel) are set while it
// has a picture. Its bytes are not kept: every conversion reads the file
// again.
//
// The picture's <img> gets its URL only while its card is near the view
// (pictures_in_view.js), so that a collection of thousands holds a few
// decoded pictures, not all of them.
import { byId } from './by_id.js';
import { gifNameOf } from './command_line.js';
import { savedName } from './download.js';
import { hintFor } from './hints.js';
import { formatCount } from './numbers.js';
import { renderOutput } from './output_view.js';
import { isNear, unwatch, watchNearness } from './pictures_in_view.js';
import { isEmptyPicture, markMessages, offsetAfterLines, parseReport } from './program_output.js';
import { openViewer } from './viewer.js';
import { cardView } from './views.js';
import { applyZoom, zoomToFit } from './zoom.js';

const decoder = new TextDecoder();
const template = byId('card-template');

// The snapshot's size as last read, in a list of facts.
function sizeFacts(snapshot) {
  const bytes = snapshot.size;
  return bytes === null ? [] : [formatCount(bytes) + (bytes === 1 ? ' byte' : ' bytes')];
}

function pictureOf(snapshot) {
  return snapshot.card.querySelector('.card-picture img');
}

export function altOf(snapshot) {
  return `${snapshot.gifName}, the screen of ${snapshot.name}`;
}

function openInViewer(snapshot) {
  if (!snapshot.url) return;
  const img = pictureOf(snapshot);
  openViewer({
    url: snapshot.url,
    title: snapshot.gifName,
    alt: altOf(snapshot),
    width: img.dataset.width,
    height: img.dataset.height,
  });
}

// Has the picture and the "View 1:1" button of `card` (the snapshot's card
// or a copy of it) open the snapshot's picture in the viewer.
export function openViewerFrom(card, snapshot) {
  const open = () => openInViewer(snapshot);
  card.querySelector('.picture-button').addEventListener('click', open);
  card.querySelector('.card-view').addEventListener('click', open);
}

// Makes the card of `snapshot` (not yet in the page); openCard(snapshot)
// is called when its tile is chosen in the compact view.
export function makeCard(snapshot, openCard) {
  const card = template.content.firstElementChild.cloneNode(true);
  card.querySelector('.card-name').textContent = snapshot.path;
  openViewerFrom(card, snapshot);
  card.querySelector('.card-open').addEventListener('click', () => openCard(snapshot));
  watchNearness(card, (near) => showPicture(snapshot, near));
  return card;
}

// Calls fn() once `img` is not loading (at once if it is not): Firefox
// reports a picture whose load is cut off, by taking its src away or
// revoking its URL, as corrupt.
function afterLoad(img, fn) {
  if (img.complete) {
    fn();
    return;
  }
  const done = () => {
    img.removeEventListener('load', done);
    img.removeEventListener('error', done);
    fn();
  };
  img.addEventListener('load', done);
  img.addEventListener('error', done);
}

// Lets go of the snapshot's picture.
export function forgetPicture(snapshot) {
  const url = snapshot.url;
  if (url) afterLoad(pictureOf(snapshot), () => URL.revokeObjectURL(url));
  snapshot.url = null;
  snapshot.gif = null;
  snapshot.gifName = null;
  snapshot.empty = false;
}

// Lets go of the snapshot's picture and card, which leaves the page.
export function dropCard(snapshot) {
  forgetPicture(snapshot);
  unwatch(snapshot.card);
}

// Shows the snapshot's picture in its card (its card has come near the
// view), or lets go of the decoded picture (show false: it has gone far out
// of view).
function showPicture(snapshot, show) {
  const img = pictureOf(snapshot);
  if (show && snapshot.url && !snapshot.empty) {
    if (img.getAttribute('src') !== snapshot.url) {
      img.alt = altOf(snapshot);
      img.src = snapshot.url;
    }
  } else if (img.hasAttribute('src')) {
    afterLoad(img, () => {
      if (img.getAttribute('src') === snapshot.url && !snapshot.empty && isNear(snapshot.card)) return;
      img.removeAttribute('src');
      img.alt = '';
    });
  }
}

// The name of the card's compact tile, which says when it failed.
function labelTile(snapshot) {
  const failed = snapshot.card.classList.contains('failed');
  snapshot.card.querySelector('.card-open').setAttribute('aria-label', snapshot.path + (failed ? ', failed' : ''));
}

// The card as it waits for its conversion.
export function resetCard(snapshot) {
  forgetPicture(snapshot);
  const card = snapshot.card;
  card.className = 'card pending';
  card.setAttribute('aria-busy', 'true');
  showState(snapshot, 'waiting');
  card.querySelector('.card-output').textContent = '';
  card.querySelector('.card-hint').hidden = true;
  showPicture(snapshot, false);
  card.querySelector('.card-download').hidden = true;
  card.querySelector('.card-view').hidden = true;
  labelTile(snapshot);
}

// The card's facts while it waits: 'waiting' or 'converting'.
export function showState(snapshot, state) {
  snapshot.card.querySelector('.card-facts').textContent = [...sizeFacts(snapshot), state].join(' · ');
}

// The room for a picture in a card, { x, y } in CSS pixels, measured once
// and then taken for every card (the cards of the grid are one width), so
// that a batch does not make the browser lay the page out at every card.
// null: not measured since the cards last changed width.
let room = null;

function roomFor(img) {
  if (room === null) {
    const box = img.closest('.card-picture');
    if (!cardView() || box.clientWidth === 0) return null; // not laid out as a card
    const style = getComputedStyle(box);
    room = {
      x: box.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight),
      y: Math.max(240, Math.min(560, window.innerHeight * 0.7)),
    };
  }
  return room;
}

// The largest integer zoom at which the picture fits its card, or smaller
// when it is larger than the card. While the cards are not shown as cards
// and have not been measured, the zoom waits for refitPictures.
function fitPicture(img, width, height) {
  img.dataset.width = width;
  img.dataset.height = height;
  if (!width || !height) return;
  const fit = roomFor(img);
  if (fit) applyZoom(img, width, height, zoomToFit(width, height, fit.x, fit.y));
}

// Fits every picture to its card again, after the cards changed width or
// came back into view as cards: snapshots, the page's list.
export function refitPictures(snapshots) {
  room = null;
  for (const snapshot of snapshots) {
    const img = pictureOf(snapshot);
    if (snapshot.url && img.dataset.width) fitPicture(img, Number(img.dataset.width), Number(img.dataset.height));
  }
}

// Shows the result of the snapshot's run: result as runner.js gives it;
// prefixLines, the lines of banner and data file in front of the card's own.
// Returns whether it made a picture.
export function showResult(snapshot, result, prefixLines) {
  const card = snapshot.card;
  const facts = sizeFacts(snapshot);
  card.removeAttribute('aria-busy');
  if (result.failure) {
    card.className = 'card failed';
    facts.push('not converted: ' + result.failure);
    card.querySelector('.card-facts').textContent = facts.join(' · ');
    labelTile(snapshot);
    return false;
  }
  const output = decoder.decode(result.output);
  const start = offsetAfterLines(output, prefixLines);
  const own = output.slice(start);
  renderOutput(card.querySelector('.card-output'), output.replace(/\n+$/, '\n'), start,
      markMessages(output, decoder.decode(result.stderr)));

  const gifName = gifNameOf(snapshot.name);
  const converted = result.status === 0 && result.files[gifName] !== undefined;
  const report = parseReport(own);
  if (converted) {
    snapshot.gif = new Blob([result.files[gifName]], { type: 'image/gif' });
    snapshot.gifName = gifName;
    snapshot.url = URL.createObjectURL(snapshot.gif);
    card.className = 'card';
    if (report) facts.push(`mode ${report.mode}`, `${report.width} × ${report.height}`, `${report.colours} colours`);
    const empty = isEmptyPicture(report);
    snapshot.empty = empty;
    card.classList.toggle('empty', empty);
    if (report) fitPicture(pictureOf(snapshot), report.width, report.height);
    showPicture(snapshot, isNear(card));
    const download = card.querySelector('.card-download');
    download.href = snapshot.url;
    download.download = savedName(gifName);
    download.textContent = 'Download ' + download.download;
    download.hidden = false;
    card.querySelector('.card-view').hidden = empty;
  } else {
    card.className = 'card failed';
    facts.push(result.status === 0 ? 'no picture' : `not converted (exit status ${result.status})`);
  }
  card.querySelector('.card-facts').textContent = facts.join(' · ');
  const hint = hintFor({ output: own, report, converted, name: snapshot.name });
  const hintNode = card.querySelector('.card-hint');
  hintNode.textContent = hint;
  hintNode.hidden = !hint;
  labelTile(snapshot);
  return converted;
}
