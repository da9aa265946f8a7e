// What the program prints, read for the page: where its messages are in the
// interleaved output, the screen report's numbers, the banner and the data
// file's lines in front of every conversion. Pure functions of the text.

// The messages in the interleaved output `output`, in order: [[start, end,
// kind]], kind 'warning' or 'error'. Every line of standard error `stderr`
// counts, and from standard output the stopping line "ERROR converting" and
// the data file's warnings.
export function markMessages(output, stderr) {
  const marks = [];
  let from = 0;
  for (const text of stderr.split('\n')) {
    if (!text) continue;
    const at = output.indexOf(text, from);
    if (at < 0) continue;
    marks.push([at, at + text.length, /^Warning/.test(text) ? 'warning' : 'error']);
    from = at + text.length;
  }
  const stdoutMessages = /^(ERROR converting .*|Warning: .* at column \d+, line \d+|DATA: \d+ errors found\.)$/gm;
  for (const match of output.matchAll(stdoutMessages)) {
    const start = match.index;
    if (marks.some(([a, b]) => start < b && a < start + match[0].length)) continue;
    marks.push([start, start + match[0].length, match[0].startsWith('ERROR') ? 'error' : 'warning']);
  }
  return marks.sort((a, b) => a[0] - b[0]);
}

// Where the line after the first `lines` lines of `text` begins.
export function offsetAfterLines(text, lines) {
  let at = 0;
  for (let n = 0; n < lines; n++) {
    const newline = text.indexOf('\n', at);
    at = newline < 0 ? text.length : newline + 1;
  }
  return at;
}

// The screen report's numbers, { mode, width, height, screenLines, colours },
// or null when the text holds no report.
export function parseReport(text) {
  const mode = /scr_mode (\d+),/.exec(text);
  const size = /width=(\d+) \((\d+)\*(\d+)\), height=(\d+) \((\d+)\*(\d+)\), numcolours=(\d+)/.exec(text);
  if (!mode || !size) return null;
  return {
    mode: Number(mode[1]),
    width: Number(size[1]),
    height: Number(size[4]),
    screenLines: Number(size[5]),
    colours: Number(size[7]),
  };
}

// Whether the report is of a picture without a pixel (a screen of no
// character row or column).
export function isEmptyPicture(report) {
  return report !== null && (report.width === 0 || report.height === 0);
}

const DATA_LINE = 'DATA: Using ';

// A run that only read the data file (its pattern found nothing), split into
// what every run prints first: { banner, dataLines, prefixLines }. banner is
// the program's banner and notice, dataLines the data file's own lines from
// "DATA: Using" on, and prefixLines the number of lines that every
// conversion's output begins with before its own (the run ends with the
// empty line after its pattern, which a conversion does not print).
export function splitDataFileRun(output) {
  const start = output.indexOf(DATA_LINE);
  return {
    banner: start > 0 ? output.slice(0, start).replace(/\n+$/, '') : '',
    dataLines: start < 0 ? output : output.slice(start),
    prefixLines: (output.match(/\n/g) || []).length - 1,
  };
}
