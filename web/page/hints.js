// Plain sentences under a card where we know more than the program's message
// says. One table, in order of precedence: the first hint whose situation
// holds is shown. A hint that answers a message names the program's exact
// text in `message` ('{name}' stands for the snapshot's name as given), and
// holds only when the card's own output contains it; a test runs the native
// program and fails when a message of this table is no longer printed, so a
// reworded message cannot silently lose its hint.

import { isEmptyPicture } from './program_output.js';

// A picture whose screen is fewer lines high than this is a strip cut out of
// a split screen, not a screen of its own.
export const SPLIT_SCREEN_LINES = 64;

// Each entry: { message (or null), when(situation) → boolean, text(situation)
// → string }. situation: { output, report, converted, name }: the card's own
// output, its screen report (parseReport) or null, whether a GIF was made,
// and the snapshot's name.
export const HINTS = [
  {
    message: 'Snapshot size 0KB not supported.',
    when: () => true,
    text: () => 'This snapshot stores its memory compressed (format version 3), which the program does not read. ' +
        'The emulator can save it uncompressed; that snapshot converts.',
  },
  {
    message: null,
    when: ({ report, converted }) => converted && isEmptyPicture(report),
    text: ({ report }) => `The picture is empty (${report.width} × ${report.height}): the screen registers held ` +
        'no visible screen when the snapshot was taken, as in the middle of a split screen ' +
        '(see "Known limits" in the README).',
  },
  {
    message: null,
    when: ({ report, converted }) => converted && report !== null && report.screenLines < SPLIT_SCREEN_LINES,
    text: ({ report }) => `The screen is only ${report.screenLines === 1 ? '1 line' : `${report.screenLines} lines`} ` +
        'high: the snapshot was taken while the screen was being split, and holds the registers of one part only ' +
        '(see "Known limits" in the README).',
  },
  {
    message: 'Warning: Version 3 may not be supported correctly!',
    when: ({ converted }) => converted,
    text: () => 'Snapshots of format version 3 whose memory is stored uncompressed, like this one, convert correctly.',
  },
  {
    message: 'Cannot open {name}.SNA',
    when: ({ name }) => !name.includes('.'),
    text: () => 'A name without a dot is opened with .SNA added: give the file the extension .SNA.',
  },
  {
    message: null,
    when: ({ name, converted }) => name.startsWith('.') && !converted,
    text: () => 'The program never finds names that begin with a dot: rename the file.',
  },
];

// The message of `hint` for the snapshot `name`.
export function messageFor(hint, name) {
  return hint.message === null ? null : hint.message.replaceAll('{name}', name);
}

// The sentence for a card, or '' when no hint holds.
export function hintFor(situation) {
  for (const hint of HINTS) {
    const message = messageFor(hint, situation.name);
    if (message !== null && !situation.output.includes(message)) continue;
    if (hint.when(situation)) return hint.text(situation);
  }
  return '';
}
