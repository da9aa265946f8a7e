// The data file's own run: the program reads the data file alone (its
// pattern finds nothing), so that its lines and warnings show once, in the
// panel above the cards, and the page learns how many lines of banner and
// data file every conversion prints before its own. The banner goes to the
// foot of the page.
import { dataFileProbeArgs } from './command_line.js';
import { renderOutput } from './output_view.js';
import { markMessages, splitDataFileRun } from './program_output.js';
import { showPageError } from './notices.js';

const decoder = new TextDecoder();
const byId = (id) => document.getElementById(id);

// Runs the program on `dataFile` ({ name, bytes } or null for the built-in
// palettes) with `run` (runner.js) and shows what it printed. Resolves to
// { dataFile, prefixLines }.
export async function readDataFile(run, dataFile) {
  const files = {};
  if (dataFile) files[dataFile.name] = dataFile.bytes;
  const result = await run(dataFileProbeArgs(dataFile ? dataFile.name : null), files);
  if (result.failure) {
    showPageError('The data file could not be read: ' + result.failure + '.');
    return { dataFile, prefixLines: 0 };
  }
  const output = decoder.decode(result.output);
  const { banner, dataLines, prefixLines } = splitDataFileRun(output);
  if (banner) byId('banner').textContent = banner;
  byId('datafile-report').hidden = !dataFile;
  if (dataFile) {
    renderOutput(byId('datafile-output'), dataLines.replace(/\n+$/, '\n'), 0,
        markMessages(dataLines, decoder.decode(result.stderr)));
  }
  return { dataFile, prefixLines };
}
