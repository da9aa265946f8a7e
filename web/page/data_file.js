// The data file: its chooser and its own run. The program reads the data
// file alone (its pattern finds nothing), so that its lines and warnings
// show once, in the panel above the cards, and the page learns how many
// lines of banner and data file every conversion prints before its own.
// The banner goes to the foot of the page.
import { byId } from './by_id.js';
import { dataFileProbeArgs } from './command_line.js';
import { renderOutput } from './output_view.js';
import { markMessages, splitDataFileRun } from './program_output.js';
import { showPageError } from './notices.js';

const decoder = new TextDecoder();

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

// Follows the data file's chooser and its "Remove" button: setDataFile(file)
// is given { name, bytes } for a data file chosen, null when it is removed.
export function watchDataFile(setDataFile) {
  byId('datafile').addEventListener('change', async (event) => {
    const input = event.target;
    const file = input.files[0];
    input.value = '';
    if (!file) return;
    let bytes;
    try {
      bytes = new Uint8Array(await file.arrayBuffer());
    } catch (error) {
      showPageError(`The data file ${file.name} cannot be read (${error.message}).`);
      return;
    }
    byId('datafile-name').textContent = file.name;
    byId('datafile-remove').hidden = false;
    setDataFile({ name: file.name, bytes });
  });

  byId('datafile-remove').addEventListener('click', () => {
    byId('datafile-name').textContent = 'none: built-in palettes';
    byId('datafile-remove').hidden = true;
    byId('datafile').focus();
    setDataFile(null);
  });
}
