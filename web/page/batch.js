// The page's conversions as a unit that knows nothing of the page: the
// queue of items still to convert, the round they belong to, the runs in
// flight and the batch's progress. A batch is what was given while the
// last one ran: items added while it runs join it, items added to an idle
// page start a new one. A round ends with every option change and with
// "Remove all": what was queued is dropped, and the answers of the runs
// still in flight are ignored when they come.
//
// createBatch({ convert, size, now, onStart, onResult, onEnd }) makes one:
//   convert(item)          starts the item's run; returns a promise of its
//                          result (one that rejects, or a convert that
//                          throws, gives { failure } as the result);
//   size                   how many runs of a round are in flight at most;
//   now()                  the time in ms (performance.now in the page);
//   onStart(item)          a run starts;
//   onResult(item, result) a run of the current round answered;
//   onEnd()                the current round's batch is done;
//   onError(error)         a callback threw, which stops nothing.
// It returns:
//   add(items)      converts items, in the batch that runs or a new one;
//   restart(items)  a new round that converts items;
//   clear()         a new round with nothing to convert;
//   progress()      { total, done, started, finished, busy }: the items of
//                   the batch and those answered, when it started and
//                   finished (now(); finished 0 while it runs), and
//                   whether it runs.
export function createBatch({ convert, size, now, onStart, onResult, onEnd, onError }) {
  let round = 0;
  let queue = [];
  let next = 0; // queue[next] is the next to convert
  let inFlight = 0; // runs of this round not yet answered
  let done = 0;
  let started = 0;
  let finished = 0;

  const busy = () => next < queue.length || inFlight > 0;

  function tell(callback, ...args) {
    try {
      callback(...args);
    } catch (error) {
      onError(error);
    }
  }

  function begin(items) {
    queue = items.slice();
    next = 0;
    done = 0;
    started = now();
    finished = 0;
  }

  // Starts runs until `size` of this round are in flight. The runs of an
  // older round still in the workers do not count: the runner keeps what
  // it cannot start yet in line, and a run that never answers must not
  // hold up the rounds after it.
  function fill() {
    while (inFlight < size && next < queue.length) {
      const item = queue[next++];
      const atRound = round;
      inFlight++;
      tell(onStart, item);
      let answer;
      try {
        answer = Promise.resolve(convert(item));
      } catch (error) {
        answer = Promise.reject(error);
      }
      answer.catch((error) => ({ failure: 'the page failed (' + ((error && error.message) || error) + ')' }))
          .then((result) => answered(atRound, item, result));
    }
  }

  function answered(atRound, item, result) {
    if (atRound !== round) return;
    inFlight--;
    done++;
    tell(onResult, item, result);
    fill();
    if (!busy()) {
      finished = now();
      tell(onEnd);
    }
  }

  function newRound() {
    round++;
    inFlight = 0;
  }

  return {
    add(items) {
      if (items.length === 0) return;
      if (busy()) {
        for (const item of items) queue.push(item);
      } else {
        begin(items);
      }
      fill();
    },
    restart(items) {
      newRound();
      begin(items);
      fill();
    },
    clear() {
      newRound();
      begin([]);
    },
    progress: () => ({ total: queue.length, done, started, finished, busy: busy() }),
  };
}
