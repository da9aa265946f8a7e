// "Download all": every picture in one zip file, stored as it is (a GIF does
// not compress further).
import { zipSync } from 'fflate';

export const ZIP_NAME = 'muralis-gifs.zip';

// The names of the pictures in the zip, in the order given: each GIF under
// the program's name for it, and where two snapshots give the same name
// (a.1.sna and a.2.sna both give a.GIF, and a.GIF and A.GIF are one file on
// many systems) the later ones get " (2)", " (3)", ... so that none replaces
// another when the zip is unpacked.
export function zipEntryNames(gifNames) {
  const taken = new Set();
  return gifNames.map((gifName) => {
    let name = gifName;
    const stem = name.replace(/\.GIF$/, '');
    for (let n = 2; taken.has(name.toLowerCase()); n++) name = `${stem} (${n}).GIF`;
    taken.add(name.toLowerCase());
    return name;
  });
}

// Offers the zip of `pictures` ([{ gifName, gif }], gif a Uint8Array) for
// download.
export function downloadAll(pictures) {
  const names = zipEntryNames(pictures.map((picture) => picture.gifName));
  const entries = {};
  pictures.forEach((picture, n) => {
    entries[names[n]] = [picture.gif, { level: 0 }];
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
