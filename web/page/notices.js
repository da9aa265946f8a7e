// The page's two lines of news above the cards: an error of the page itself
// (role alert) and a notice about what was given to it (role status).
import { byId } from './by_id.js';

export function showPageError(text) {
  const node = byId('page-error');
  node.textContent = text;
  node.hidden = false;
}

export function showNotice(text) {
  const node = byId('notice');
  node.textContent = text;
  node.hidden = false;
}

export function hideNotice() {
  byId('notice').hidden = true;
}
