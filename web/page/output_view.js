// The program's output shown in a <pre>, its messages set apart as spans of
// class msg-error or msg-warning (marks from program_output.js).

// Writes output[from..] into `pre`, the marked messages as spans.
export function renderOutput(pre, output, from, marks) {
  pre.textContent = '';
  let at = from;
  for (const [start, end, kind] of marks) {
    if (end <= from) continue;
    const begin = Math.max(start, from);
    if (begin > at) pre.append(output.slice(at, begin));
    const span = document.createElement('span');
    span.className = 'msg-' + kind;
    span.textContent = output.slice(begin, end);
    pre.append(span);
    at = end;
  }
  if (at < output.length) pre.append(output.slice(at));
}
