// "Download all": every picture in one zip file, stored as it is (a GIF does
// not compress further).
import { zipSync } from 'fflate';

export const ZIP_NAME = 'muralis-gifs.zip';

// The name under which a picture is saved, as its card's download or in the
// zip: the program's name for it (gifName), with '_' for every character
// that a system or an unzipper could take as a drive, a folder or a control
// (':', '/', the backslash and the control characters), so that no name can place a
// file outside the folder it is saved or unpacked in. A snapshot's name on
// Linux may hold any of them but '/'.
export function savedName(gifName) {
  return gifName.replace(/[:/\\\u0000-\u001f\u007f]/g, '_');
}

// The names of the pictures in the zip, in the order given: each GIF under
// its saved name, and where two snapshots give the same name
// (a.1.sna and a.2.sna both give a.GIF, and a.GIF and A.GIF are one file on
// many systems) the later ones get " (2)", " (3)", ... so that none replaces
// another when the zip is unpacked.
export function zipEntryNames(gifNames) {
  const taken = new Set();
  return gifNames.map((gifName) => {
    let name = savedName(gifName);
    const stem = name.replace(/\.GIF$/, '');
    for (let n = 2; taken.has(name.toLowerCase()); n++) name = `${stem} (${n}).GIF`;
    taken.add(name.toLowerCase());
    return name;
  });
}

// Offers the zip of `pictures` ([{ gifName, gif }], gif a Blob) for
// download, once every GIF has been read.
export async function downloadAll(pictures) {
  const names = zipEntryNames(pictures.map((picture) => picture.gifName));
  const bytes = await Promise.all(pictures.map(async (picture) => new Uint8Array(await picture.gif.arrayBuffer())));
  const entries = {};
  names.forEach((name, n) => {
    entries[name] = [bytes[n], { level: 0 }];
  });
  const url = URL.createObjectURL(new Blob([zipSync(entries, { level: 0 })], { type: 'application/zip' }));
  const link = document.createElement('a');
  link.href = url;
  link.download = ZIP_NAME;
  link.hidden = true;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 60000);
}
