// Which cards are near the view, so that only their pictures are decoded.
// Every card is laid out only near the view (content-visibility: auto in
// page.css), and the browser says when it starts or stops skipping one: that
// is the sign used, so that nothing else looks at thousands of cards every
// frame. A browser without that event gets an IntersectionObserver with a
// margin of half a screen, and one with neither takes every card as near.
//
// watchNearness(element, onChange) watches `element` and calls onChange(near)
// whenever it comes near (true) or goes far (false); isNear(element) says
// what was last seen; unwatch(element) stops watching.
const near = new WeakSet();
const changes = new WeakMap(); // element → onChange
const byEvent = typeof ContentVisibilityAutoStateChangeEvent !== 'undefined';
let observer = null;

function update(element, isNearNow) {
  const onChange = changes.get(element);
  if (!onChange || isNearNow === near.has(element)) return;
  if (isNearNow) near.add(element);
  else near.delete(element);
  onChange(isNearNow);
}

const onStateChange = (event) => update(event.currentTarget, !event.skipped);

export function watchNearness(element, onChange) {
  changes.set(element, onChange);
  if (byEvent) {
    element.addEventListener('contentvisibilityautostatechange', onStateChange);
  } else if (typeof IntersectionObserver !== 'undefined') {
    observer ??= new IntersectionObserver((entries) => {
      for (const entry of entries) update(entry.target, entry.isIntersecting);
    }, { rootMargin: '50% 0px' });
    observer.observe(element);
  } else {
    near.add(element);
  }
}

export function isNear(element) {
  return near.has(element);
}

export function unwatch(element) {
  changes.delete(element);
  near.delete(element);
  element.removeEventListener('contentvisibilityautostatechange', onStateChange);
  observer?.unobserve(element);
}
