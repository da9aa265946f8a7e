// The order of the cards: paths as people sort names in a file manager, not
// by their bytes. Numbers inside a name count as numbers (GAME_2 before
// GAME_10), capital and small letters sort together (b.sna between A.SNA and
// C.SNA), and a path is compared folder by folder. Paths that still compare
// equal (GAME.SNA and game.sna, say) keep one order: that of their exact
// text. Pure functions of their arguments.

// A comparator of paths for the language(s) `locales` (a BCP 47 tag or a
// list of them, as Intl takes them; the page gives the browser's own). A
// list that Intl refuses (WebKit on a system whose locale is C says "C")
// gives the default language's order.
export function makePathOrder(locales) {
  let collator;
  try {
    collator = new Intl.Collator(locales, { numeric: true });
  } catch (error) {
    if (!(error instanceof RangeError)) throw error;
    collator = new Intl.Collator(undefined, { numeric: true });
  }
  return (a, b) => {
    if (a === b) return 0;
    const partsA = a.split('/');
    const partsB = b.split('/');
    const common = Math.min(partsA.length, partsB.length);
    for (let n = 0; n < common; n++) {
      const order = collator.compare(partsA[n], partsB[n]);
      if (order !== 0) return order;
    }
    if (partsA.length !== partsB.length) return partsA.length - partsB.length;
    return a < b ? -1 : 1;
  };
}

// `list` (in the order of `compare`) with `added` (in any order) merged
// into it: a new array, in the order of `compare`; neither argument is
// changed. Costs a sort of `added` and one pass over both.
export function mergeInOrder(list, added, compare) {
  const sorted = added.slice().sort(compare);
  const merged = new Array(list.length + sorted.length);
  let i = 0;
  let j = 0;
  for (let k = 0; k < merged.length; k++) {
    merged[k] = j >= sorted.length || (i < list.length && compare(list[i], sorted[j]) <= 0) ? list[i++] : sorted[j++];
  }
  return merged;
}
