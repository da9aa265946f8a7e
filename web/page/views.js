// How the cards are shown, chosen with the View control above them: as
// cards (the picture, the program's messages, the download link), compact
// (tiles of pictures with their names, failed ones marked; a tile opens the
// full card) or only the cards that failed. A class on the grid of cards
// does it: the cards themselves stay as they are.
//
// watchViews(onCardView) follows the control; onCardView() is called when
// the cards are shown as cards again, so that their pictures fit them.
import { byId } from './by_id.js';

const CLASSES = new Map([['cards', ''], ['compact', 'compact'], ['failed', 'only-failed']]);

export function watchViews(onCardView) {
  const choice = byId('view');
  const grid = byId('cards');
  const show = () => {
    const shown = CLASSES.get(choice.value) ?? '';
    for (const name of CLASSES.values()) if (name) grid.classList.toggle(name, name === shown);
    if (shown === '') onCardView();
  };
  choice.addEventListener('change', show);
  show();
}

// Whether the cards are shown as cards, their pictures fitted to them.
export function cardView() {
  return byId('view').value === 'cards';
}
