// The batch's progress above the cards: the bar, the line of text and, once
// a batch ends, the same line told to a screen reader. A batch of thousands
// reports a result every few milliseconds, so the line is drawn at most once
// an animation frame, and at once when the batch is done.
//
// showProgress(read) asks for the line to be drawn from read(), which gives
// { count, total, done, pictures, failed, started, finished, busy }: the
// snapshots of the page, those of the batch, those of the batch done, the
// page's pictures and failures, when the batch started and finished
// (performance.now(); finished 0 while it runs), and whether it still runs.
import { byId } from './by_id.js';
import { formatCount, formatSeconds } from './numbers.js';

let readState = null;
let frame = 0;

function draw() {
  frame = 0;
  const { count, total, done, pictures, failed, started, finished, busy } = readState();
  const bar = byId('progress');
  const text = byId('progress-text');
  if (count === 0) {
    bar.hidden = true;
    text.textContent = 'No snapshots yet.';
    return;
  }
  bar.hidden = false;
  bar.max = Math.max(1, total);
  bar.value = done;
  if (done < total) {
    text.textContent = `${formatCount(done)} of ${formatCount(total)}`;
    return;
  }
  const seconds = ((finished || performance.now()) - started) / 1000;
  text.textContent = `${formatCount(done)} of ${formatCount(total)} done: ` +
      `${formatCount(pictures)} ${pictures === 1 ? 'picture' : 'pictures'}` +
      (failed ? `, ${formatCount(failed)} failed` : '') + ` (${formatSeconds(seconds)})`;
  if (!busy) byId('progress-said').textContent = text.textContent;
}

export function showProgress(read) {
  readState = read;
  const state = read();
  if (state.count === 0 || state.done >= state.total) {
    if (frame) cancelAnimationFrame(frame);
    draw();
  } else if (!frame) {
    frame = requestAnimationFrame(draw);
  }
}
