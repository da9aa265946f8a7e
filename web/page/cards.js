// A card per snapshot: its name, its facts (size, mode, picture size,
// colours), the picture, the program's output from the progress line on with
// its messages set apart, a hint where we know more, and the download link.
//
// A snapshot, as the page keeps it: { name, path, file, bytes, card, url,
// gif, gifName }; url, gif and gifName are set while it has a picture.
import { gifNameOf } from './command_line.js';
import { hintFor } from './hints.js';
import { renderOutput } from './output_view.js';
import { markMessages, offsetAfterLines, parseReport } from './program_output.js';
import { openViewer } from './viewer.js';
import { applyZoom, zoomToFit } from './zoom.js';

const decoder = new TextDecoder();
const numberFormat = new Intl.NumberFormat('en-US');
const template = document.getElementById('card-template');

export function formatCount(count) {
  return numberFormat.format(count);
}

function sizeText(bytes) {
  return formatCount(bytes) + (bytes === 1 ? ' byte' : ' bytes');
}

function pictureOf(snapshot) {
  return snapshot.card.querySelector('.card-picture img');
}

function openInViewer(snapshot) {
  if (!snapshot.url) return;
  const img = pictureOf(snapshot);
  openViewer({
    url: snapshot.url,
    title: snapshot.gifName,
    alt: img.alt,
    width: img.dataset.width,
    height: img.dataset.height,
  });
}

// Makes the card of `snapshot` (not yet in the page).
export function makeCard(snapshot) {
  const card = template.content.firstElementChild.cloneNode(true);
  card.querySelector('.card-name').textContent = snapshot.path;
  const open = () => openInViewer(snapshot);
  card.querySelector('.picture-button').addEventListener('click', open);
  card.querySelector('.card-view').addEventListener('click', open);
  return card;
}

// Lets go of the snapshot's picture.
export function forgetPicture(snapshot) {
  if (snapshot.url) URL.revokeObjectURL(snapshot.url);
  snapshot.url = null;
  snapshot.gif = null;
  snapshot.gifName = null;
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
  const img = pictureOf(snapshot);
  img.removeAttribute('src');
  img.alt = '';
  card.querySelector('.card-download').hidden = true;
  card.querySelector('.card-view').hidden = true;
}

// The card's facts while it waits: 'waiting' or 'converting'.
export function showState(snapshot, state) {
  snapshot.card.querySelector('.card-facts').textContent = sizeText(snapshot.file.size) + ' · ' + state;
}

// The largest integer zoom at which the picture fits its card, or smaller
// when it is larger than the card.
function fitPicture(img, width, height) {
  if (!width || !height) return;
  const box = img.closest('.card-picture');
  const style = getComputedStyle(box);
  const roomX = box.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
  const roomY = Math.max(240, Math.min(560, window.innerHeight * 0.7));
  applyZoom(img, width, height, zoomToFit(width, height, roomX, roomY));
  img.dataset.width = width;
  img.dataset.height = height;
}

// Fits the picture of `snapshot` to its card again, after the cards changed
// width.
export function refitPicture(snapshot) {
  const img = pictureOf(snapshot);
  if (snapshot.url && img.dataset.width) fitPicture(img, Number(img.dataset.width), Number(img.dataset.height));
}

// Shows the result of the snapshot's run: result as runner.js gives it;
// prefixLines, the lines of banner and data file in front of the card's own.
export function showResult(snapshot, result, prefixLines) {
  const card = snapshot.card;
  const facts = [sizeText(snapshot.file.size)];
  card.removeAttribute('aria-busy');
  if (result.failure) {
    card.className = 'card failed';
    facts.push('not converted: ' + result.failure);
    card.querySelector('.card-facts').textContent = facts.join(' · ');
    return;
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
    snapshot.gif = result.files[gifName];
    snapshot.gifName = gifName;
    snapshot.url = URL.createObjectURL(new Blob([snapshot.gif], { type: 'image/gif' }));
    card.className = 'card';
    if (report) facts.push(`mode ${report.mode}`, `${report.width} × ${report.height}`, `${report.colours} colours`);
    const empty = report !== null && (report.width === 0 || report.height === 0);
    card.classList.toggle('empty', empty);
    const img = pictureOf(snapshot);
    img.alt = `${gifName}, the screen of ${snapshot.name}`;
    if (report) fitPicture(img, report.width, report.height);
    if (!empty) img.src = snapshot.url;
    const download = card.querySelector('.card-download');
    download.href = snapshot.url;
    download.download = gifName;
    download.textContent = 'Download ' + gifName;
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
}
