// The command line that the page gives the program for one snapshot, as a
// user would type it: the options, the data file and the snapshot's name.
// Pure functions of their arguments; main.js reads the options off the form.

// The arguments before the snapshot. options: { palette: 'colour' | 'green',
// hfactor, vfactor: '' (the mode's own) or '1'..'10' }. Without a data file
// of its own the program reads the empty /dev/null and keeps its built-in
// palettes.
export function optionArgs(options, dataPath) {
  const args = [];
  if (options.palette === 'green') args.push('/pg');
  if (options.hfactor) args.push('/h', options.hfactor);
  if (options.vfactor) args.push('/v', options.vfactor);
  args.push('/d', dataPath);
  return args;
}

// The name the program gives the GIF of a snapshot: up to the first dot.
export function gifNameOf(snapshotName) {
  return snapshotName.replace(/\..*$/, '') + '.GIF';
}

// Where the data file named `dataName` (null: none) goes in the run of
// `snapshotName`: beside the snapshot under its own name, unless that name
// is the snapshot's or its GIF's in either case of ASCII letters (the
// program finds names so: the snapshot's own name, as a pattern, would find
// the data file too), or the snapshot's name holds a wildcard that could
// find it: then into a hidden folder, which no search looks into.
export function dataPathBeside(snapshotName, dataName) {
  if (dataName === null) return '/dev/null';
  const folded = (name) => name.replace(/[A-Z]/g, (letter) => letter.toLowerCase());
  const sameName = (name) => folded(name) === folded(dataName);
  if (sameName(snapshotName) || sameName(gifNameOf(snapshotName)) || /[*?]/.test(snapshotName)) {
    return '.data/' + dataName;
  }
  return dataName;
}

// The snapshot's argument: one that begins with '-' would be an option.
export function snapshotArg(name) {
  return name.startsWith('-') ? './' + name : name;
}

// The arguments of a run that only reads the data file: a pattern that finds
// nothing makes the program read it and stop.
export function dataFileProbeArgs(dataName) {
  return ['/d', dataName === null ? '/dev/null' : dataName, 'none/none'];
}
