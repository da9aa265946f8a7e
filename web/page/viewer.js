// The viewer: a dialog that shows one picture at 1:1, 2×, 3×, 4× or fitted
// to the window, opened from a card.
import { byId } from './by_id.js';
import { applyZoom, zoomToFit } from './zoom.js';

const viewer = byId('viewer');
const image = byId('viewer-image');
const zoomChoice = byId('viewer-zoom');
const scroller = byId('viewer-scroll');

function showAtChosenZoom() {
  const width = Number(image.dataset.width);
  const height = Number(image.dataset.height);
  const zoom = zoomChoice.value === 'fit' ?
    zoomToFit(width, height, scroller.clientWidth - 24, scroller.clientHeight - 24) :
    Number(zoomChoice.value);
  applyZoom(image, width, height, zoom);
}

// Opens the viewer at 1:1 on the picture at `url`: { url, title, alt,
// width, height }.
export function openViewer({ url, title, alt, width, height }) {
  byId('viewer-title').textContent = `${title} (${width} × ${height})`;
  image.dataset.width = width;
  image.dataset.height = height;
  image.alt = alt;
  image.src = url;
  zoomChoice.value = '1';
  viewer.showModal();
  showAtChosenZoom();
  scroller.focus();
}

zoomChoice.addEventListener('change', showAtChosenZoom);
byId('viewer-close').addEventListener('click', () => viewer.close());
viewer.addEventListener('click', (event) => {
  if (event.target === viewer) viewer.close();
});
window.addEventListener('resize', () => {
  if (viewer.open && zoomChoice.value === 'fit') showAtChosenZoom();
});
