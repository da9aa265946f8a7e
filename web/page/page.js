// The page: takes snapshots from the file chooser or a drop, converts each one
// in a run of its own of the program (so one bad file never stops the others)
// in a worker, and shows a card per snapshot with its picture, the program's
// messages and a download link. Every option change converts them all again.
//
// The assembler puts this script into the page after fflate (the zip writer,
// global `fflate`) and the constant MURALIS_SOURCES: { module, worker }, the
// program's WebAssembly module and the worker's code as text.
'use strict';

(() => {
  const $ = (id) => document.getElementById(id);

  // A picture whose screen is fewer lines high than this is a strip cut out
  // of a split screen, not a screen of its own.
  const SPLIT_SCREEN_LINES = 64;
  const ZIP_NAME = 'muralis-gifs.zip';

  const decoder = new TextDecoder();
  const number_format = new Intl.NumberFormat('en-US');

  // ---- The workers, and one run of the program -----------------------------

  // One worker a core, up to four: the runs are independent of each other.
  const WORKERS = Math.max(1, Math.min(4, navigator.hardwareConcurrency || 2));
  const idle_workers = [];
  const waiting_runs = [];  // { message, resolve } for a worker to take

  function start_worker() {
    const worker = new Worker(URL.createObjectURL(
        new Blob([MURALIS_SOURCES.worker], { type: 'text/javascript' })));
    const slot = { worker, resolve: null };
    const finish = (answer) => {
      const resolve = slot.resolve;
      slot.resolve = null;
      idle_workers.push(slot);
      if (resolve) resolve(answer);
      dispatch_runs();
    };
    worker.onmessage = (event) => finish(event.data);
    worker.onerror = (event) => {
      event.preventDefault();
      show_page_error('The converter failed in this browser: ' + (event.message || 'unknown error') + '.');
      finish({ failure: 'the converter failed' });
    };
    worker.postMessage({ type: 'init', source: MURALIS_SOURCES.module });
    idle_workers.push(slot);
  }

  function dispatch_runs() {
    while (idle_workers.length && waiting_runs.length) {
      const slot = idle_workers.pop();
      const { message, resolve } = waiting_runs.shift();
      slot.resolve = resolve;
      slot.worker.postMessage(message);
    }
  }

  // Runs the program with `args` in an in-memory directory holding `files`;
  // resolves to { status, output, stdout, stderr, files } (files: the ones the
  // run made) or { failure } when the run broke down.
  function run_program(args, files) {
    return new Promise((resolve) => {
      waiting_runs.push({ message: { args, files }, resolve });
      dispatch_runs();
    });
  }

  for (let n = 0; n < WORKERS; n++) start_worker();

  // ---- State ----------------------------------------------------------------

  // Every snapshot of the page, in name order: { name, path, file, bytes,
  // card, url, gif, gif_name }.
  const snapshots = [];
  let data_file = null;       // { name, bytes } or null for the built-in palettes
  let data_reading = null;    // { data_file, prefix_lines } of the last data-file run
  let generation = 0;         // raised by every option change; older results are dropped
  let queue = [];
  let pumping = false;
  let batch = { total: 0, done: 0, started: 0, finished: 0 };

  // ---- Options and command lines --------------------------------------------

  const form = $('controls');
  for (const id of ['hfactor', 'vfactor']) {
    const select = $(id);
    select.add(new Option('default of the mode', ''));
    for (let n = 1; n <= 10; n++) select.add(new Option(String(n), String(n)));
  }

  // The arguments before the snapshot: palette, factors and data file, as a
  // user would type them. Without a data file of its own the program reads
  // the empty /dev/null and keeps its built-in palettes.
  function option_args(data_path) {
    const args = [];
    if (form.elements.palette.value === 'green') args.push('/pg');
    if ($('hfactor').value) args.push('/h', $('hfactor').value);
    if ($('vfactor').value) args.push('/v', $('vfactor').value);
    args.push('/d', data_path);
    return args;
  }

  // The name the program gives the GIF of a snapshot: up to the first dot.
  function gif_name_of(snapshot_name) {
    return snapshot_name.replace(/\..*$/, '') + '.GIF';
  }

  // The data file sits beside the snapshot under its own name, unless that
  // name is the snapshot's or its GIF's, or the snapshot's name holds a
  // wildcard that could find it: then it moves into a hidden folder, which no
  // search looks into.
  function data_path_beside(snapshot_name) {
    if (!data_file) return '/dev/null';
    const name = data_file.name;
    if (name === snapshot_name || name === gif_name_of(snapshot_name) || /[*?]/.test(snapshot_name)) {
      return '.data/' + name;
    }
    return name;
  }

  // An argument that begins with '-' would be an option.
  function snapshot_arg(name) {
    return name.startsWith('-') ? './' + name : name;
  }

  // ---- The data file ---------------------------------------------------------

  // Reads the data file alone (a pattern that finds nothing after it makes
  // the program read it and stop) to show its lines once, and to learn how
  // many lines it adds in front of every conversion's own output.
  async function read_data_file() {
    const reading_of = data_file;
    const files = {};
    if (reading_of) files[reading_of.name] = reading_of.bytes;
    const result = await run_program(['/d', reading_of ? reading_of.name : '/dev/null', 'none/none'], files);
    if (reading_of !== data_file) return null;
    if (result.failure) {
      show_page_error('The data file could not be read: ' + result.failure + '.');
      return { data_file: reading_of, prefix_lines: 0 };
    }
    const output = decoder.decode(result.output);
    // The run ends with the empty line after its pattern.
    const prefix_lines = (output.match(/\n/g) || []).length - 1;
    // Every run begins with the program's banner and notice: shown once, at
    // the foot of the page.
    const banner = output.indexOf('DATA: Using ');
    if (banner > 0) $('banner').textContent = output.slice(0, banner).replace(/\n+$/, '');
    const report = $('datafile-report');
    if (reading_of) {
      const start = output.indexOf('DATA: Using ');
      const body = start < 0 ? output : output.slice(start);
      render_output($('datafile-output'), body.replace(/\n+$/, '\n'), 0, mark_messages(body, decoder.decode(result.stderr)));
      report.hidden = false;
    } else {
      report.hidden = true;
    }
    return { data_file: reading_of, prefix_lines };
  }

  // ---- Messages ----------------------------------------------------------------

  // Finds the standard error messages in the interleaved output, in order:
  // [[start, end, kind]], kind 'warning' or 'error'. The stopping line
  // "ERROR converting" and the data file's warnings on standard output count
  // as well.
  function mark_messages(output, stderr) {
    const marks = [];
    let from = 0;
    for (const text of stderr.split('\n')) {
      if (!text) continue;
      const at = output.indexOf(text, from);
      if (at < 0) continue;
      marks.push([at, at + text.length, /^Warning/.test(text) ? 'warning' : 'error']);
      from = at + text.length;
    }
    const stdout_messages = /^(ERROR converting .*|Warning: .* at column \d+, line \d+|DATA: \d+ errors found\.)$/gm;
    for (const match of output.matchAll(stdout_messages)) {
      const start = match.index;
      if (marks.some(([a, b]) => start < b && a < start + match[0].length)) continue;
      marks.push([start, start + match[0].length, match[0].startsWith('ERROR') ? 'error' : 'warning']);
    }
    return marks.sort((a, b) => a[0] - b[0]);
  }

  // Writes output[from..] into the <pre>, the marked messages as spans.
  function render_output(pre, output, from, marks) {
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

  // Where the line after the first `lines` lines of text begins.
  function offset_after_lines(text, lines) {
    let at = 0;
    for (let n = 0; n < lines; n++) {
      const newline = text.indexOf('\n', at);
      at = newline < 0 ? text.length : newline + 1;
    }
    return at;
  }

  // The screen report's numbers, or null.
  function parse_report(text) {
    const mode = /scr_mode (\d+),/.exec(text);
    const size = /width=(\d+) \((\d+)\*(\d+)\), height=(\d+) \((\d+)\*(\d+)\), numcolours=(\d+)/.exec(text);
    if (!mode || !size) return null;
    return {
      mode: Number(mode[1]),
      width: Number(size[1]),
      height: Number(size[4]),
      screen_lines: Number(size[5]),
      colours: Number(size[7]),
    };
  }

  // One plain sentence where we know more than the message says.
  function hint_for(text, report, converted, snapshot_name) {
    if (text.includes('Snapshot size 0KB not supported.')) {
      return 'This snapshot stores its memory compressed (format version 3), which the program does not read. ' +
          'The emulator can save it uncompressed; that snapshot converts.';
    }
    if (converted && report && (report.width === 0 || report.height === 0)) {
      return `The picture is empty (${report.width} × ${report.height}): the screen registers held no visible ` +
          'screen when the snapshot was taken, as in the middle of a split screen (see "Known limits" in the README).';
    }
    if (converted && report && report.screen_lines < SPLIT_SCREEN_LINES) {
      const lines = report.screen_lines === 1 ? '1 line' : `${report.screen_lines} lines`;
      return `The screen is only ${lines} high: the snapshot was taken while the screen was ` +
          'being split, and holds the registers of one part only (see "Known limits" in the README).';
    }
    if (converted && /Warning: Version 3 may not be supported correctly!/.test(text)) {
      return 'Snapshots of format version 3 whose memory is stored uncompressed, like this one, convert correctly.';
    }
    if (!snapshot_name.includes('.') && text.includes('Cannot open ' + snapshot_name + '.SNA')) {
      return 'A name without a dot is opened with .SNA added: give the file the extension .SNA.';
    }
    if (snapshot_name.startsWith('.') && !converted) {
      return 'The program never finds names that begin with a dot: rename the file.';
    }
    return '';
  }

  // ---- Cards ---------------------------------------------------------------------

  const cards = $('cards');
  const card_template = $('card-template');

  function make_card(snapshot) {
    const card = card_template.content.firstElementChild.cloneNode(true);
    card.querySelector('.card-name').textContent = snapshot.path;
    const open = () => open_viewer(snapshot);
    card.querySelector('.picture-button').addEventListener('click', open);
    card.querySelector('.card-view').addEventListener('click', open);
    return card;
  }

  function size_text(bytes) {
    return number_format.format(bytes) + (bytes === 1 ? ' byte' : ' bytes');
  }

  function forget_picture(snapshot) {
    if (snapshot.url) URL.revokeObjectURL(snapshot.url);
    snapshot.url = null;
    snapshot.gif = null;
    snapshot.gif_name = null;
  }

  function reset_card(snapshot) {
    forget_picture(snapshot);
    const card = snapshot.card;
    card.className = 'card pending';
    card.setAttribute('aria-busy', 'true');
    card.querySelector('.card-facts').textContent = size_text(snapshot.file.size) + ' · waiting';
    card.querySelector('.card-output').textContent = '';
    card.querySelector('.card-hint').hidden = true;
    const img = card.querySelector('.card-picture img');
    img.removeAttribute('src');
    img.alt = '';
    card.querySelector('.card-download').hidden = true;
    card.querySelector('.card-view').hidden = true;
  }

  function show_result(snapshot, result) {
    const card = snapshot.card;
    const facts = [size_text(snapshot.file.size)];
    card.removeAttribute('aria-busy');
    if (result.failure) {
      card.className = 'card failed';
      facts.push('not converted: ' + result.failure);
      card.querySelector('.card-facts').textContent = facts.join(' · ');
      return;
    }
    const output = decoder.decode(result.output);
    const start = offset_after_lines(output, data_reading.prefix_lines);
    const own = output.slice(start);
    render_output(card.querySelector('.card-output'), output.replace(/\n+$/, '\n'), start,
        mark_messages(output, decoder.decode(result.stderr)));

    const gif_name = gif_name_of(snapshot.name);
    const converted = result.status === 0 && result.files[gif_name] !== undefined;
    const report = parse_report(own);
    if (converted) {
      snapshot.gif = result.files[gif_name];
      snapshot.gif_name = gif_name;
      snapshot.url = URL.createObjectURL(new Blob([snapshot.gif], { type: 'image/gif' }));
      card.className = 'card';
      if (report) {
        facts.push(`mode ${report.mode}`, `${report.width} × ${report.height}`,
            `${report.colours} colours`);
      }
      const empty = report !== null && (report.width === 0 || report.height === 0);
      card.classList.toggle('empty', empty);
      const img = card.querySelector('.card-picture img');
      img.alt = `${gif_name}, the screen of ${snapshot.name}`;
      fit_picture(img, report);
      if (!empty) img.src = snapshot.url;
      const download = card.querySelector('.card-download');
      download.href = snapshot.url;
      download.download = gif_name;
      download.textContent = 'Download ' + gif_name;
      download.hidden = false;
      card.querySelector('.card-view').hidden = empty;
    } else {
      card.className = 'card failed';
      facts.push(result.status === 0 ? 'no picture' : `not converted (exit status ${result.status})`);
    }
    card.querySelector('.card-facts').textContent = facts.join(' · ');
    const hint = hint_for(own, report, converted, snapshot.name);
    const hint_node = card.querySelector('.card-hint');
    hint_node.textContent = hint;
    hint_node.hidden = !hint;
  }

  // The largest integer zoom at which the picture fits its card; a picture
  // larger than the card is scaled down smoothly instead, since dropping
  // pixel columns would misshow fine patterns.
  function fit_picture(img, report) {
    const width = report ? report.width : img.naturalWidth;
    const height = report ? report.height : img.naturalHeight;
    if (!width || !height) return;
    const box = img.closest('.card-picture');
    const style = getComputedStyle(box);
    const room_x = box.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
    const room_y = Math.max(240, Math.min(560, window.innerHeight * 0.7));
    const zoom = Math.min(room_x / width, room_y / height);
    const k = zoom >= 1 ? Math.floor(zoom) : zoom;
    img.width = Math.max(1, Math.floor(width * k));
    img.height = Math.max(1, Math.floor(height * k));
    img.classList.toggle('smooth', zoom < 1);
    img.dataset.width = width;
    img.dataset.height = height;
  }

  // The pictures fit their cards again when the cards change width (not
  // when the list grows longer, which happens at every card of a batch).
  let cards_width = 0;
  new ResizeObserver((entries) => {
    const width = entries[entries.length - 1].contentRect.width;
    if (width === cards_width) return;
    cards_width = width;
    for (const snapshot of snapshots) {
      const img = snapshot.card.querySelector('.card-picture img');
      if (snapshot.url && img.dataset.width) {
        fit_picture(img, { width: Number(img.dataset.width), height: Number(img.dataset.height) });
      }
    }
  }).observe(cards);

  // ---- Conversion queue --------------------------------------------------------

  async function convert(snapshot) {
    if (!snapshot.bytes) {
      try {
        snapshot.bytes = new Uint8Array(await snapshot.file.arrayBuffer());
      } catch (error) {
        return { failure: 'the file cannot be read (' + error.message + ')' };
      }
    }
    const data_path = data_path_beside(snapshot.name);
    const files = { [snapshot.name]: snapshot.bytes };
    if (data_file) files[data_path] = data_file.bytes;
    return run_program([...option_args(data_path), snapshot_arg(snapshot.name)], files);
  }

  // Converts what the queue holds, one run a worker at a time, after the
  // data file has been read.
  async function pump() {
    if (pumping) return;
    pumping = true;
    const running = new Set();
    while (true) {
      if (!data_reading || data_reading.data_file !== data_file) {
        data_reading = await read_data_file();
        continue;
      }
      if (queue.length === 0 || running.size >= WORKERS) {
        if (running.size === 0) break;
        await Promise.race(running);
        continue;
      }
      const snapshot = queue.shift();
      const at_generation = generation;
      snapshot.card.querySelector('.card-facts').textContent = size_text(snapshot.file.size) + ' · converting';
      const conversion = convert(snapshot).then((result) => {
        running.delete(conversion);
        if (at_generation !== generation || !snapshots.includes(snapshot)) return;
        show_result(snapshot, result);
        batch.done++;
        update_progress();
      }).catch((error) => show_page_error('The page failed: ' + error.message + '.'));
      running.add(conversion);
    }
    pumping = false;
    batch.finished = performance.now();
    update_progress();
    update_buttons();
  }

  function start_batch(list) {
    batch = { total: list.length, done: 0, started: performance.now(), finished: 0 };
    queue = list.slice();
  }

  function convert_all() {
    generation++;
    for (const snapshot of snapshots) reset_card(snapshot);
    start_batch(snapshots);
    update_progress();
    update_buttons();
    pump();
  }

  function update_progress() {
    const bar = $('progress');
    const text = $('progress-text');
    if (snapshots.length === 0) {
      bar.hidden = true;
      text.textContent = 'No snapshots yet.';
      return;
    }
    bar.hidden = false;
    bar.max = Math.max(1, batch.total);
    bar.value = batch.done;
    if (batch.done < batch.total) {
      text.textContent = `${number_format.format(batch.done)} of ${number_format.format(batch.total)}`;
      return;
    }
    const pictures = snapshots.filter((s) => s.gif).length;
    const failed = snapshots.length - pictures;
    const seconds = ((batch.finished || performance.now()) - batch.started) / 1000;
    text.textContent = `${number_format.format(batch.done)} of ${number_format.format(batch.total)} done: ` +
        `${number_format.format(pictures)} ${pictures === 1 ? 'picture' : 'pictures'}` +
        (failed ? `, ${number_format.format(failed)} failed` : '') + ` (${seconds.toFixed(2)} s)`;
    if (!pumping) $('progress-said').textContent = text.textContent;
  }

  function update_buttons() {
    $('download-all').disabled = pumping || !snapshots.some((s) => s.gif);
    $('clear').disabled = snapshots.length === 0;
  }

  // ---- Adding and removing snapshots ---------------------------------------------

  function by_path(a, b) {
    return a.path < b.path ? -1 : a.path > b.path ? 1 : 0;
  }

  // items: [{ file, path }]. The same file given again is taken once.
  function add_snapshots(items) {
    const added = [];
    for (const { file, path } of items) {
      const known = snapshots.some((s) => s.path === path && s.file.size === file.size &&
          s.file.lastModified === file.lastModified);
      if (known) continue;
      const snapshot = { name: file.name, path, file, bytes: null, url: null, gif: null, gif_name: null };
      snapshot.card = make_card(snapshot);
      snapshots.push(snapshot);
      added.push(snapshot);
    }
    if (added.length === 0) return;
    added.sort(by_path);
    snapshots.sort(by_path);
    for (const snapshot of snapshots) cards.append(snapshot.card);
    for (const snapshot of added) reset_card(snapshot);
    if (queue.length === 0 && !pumping) {
      start_batch(added);
    } else {
      queue.push(...added);
      batch.total += added.length;
    }
    update_progress();
    update_buttons();
    pump();
  }

  function remove_all() {
    generation++;
    queue = [];
    for (const snapshot of snapshots) forget_picture(snapshot);
    snapshots.length = 0;
    cards.textContent = '';
    update_progress();
    update_buttons();
  }

  // ---- Download all ----------------------------------------------------------------

  // Every picture under the program's name for it; where two snapshots give
  // the same name (a.1.sna and a.2.sna both give a.GIF) the later ones get
  // " (2)", " (3)", ... so that none replaces another in the archive.
  function download_all() {
    const entries = {};
    const taken = new Set();
    for (const snapshot of snapshots) {
      if (!snapshot.gif) continue;
      let name = snapshot.gif_name;
      const stem = name.replace(/\.GIF$/, '');
      for (let n = 2; taken.has(name.toLowerCase()); n++) name = `${stem} (${n}).GIF`;
      taken.add(name.toLowerCase());
      entries[name] = [snapshot.gif, { level: 0 }];
    }
    const zip = fflate.zipSync(entries, { level: 0 });
    const url = URL.createObjectURL(new Blob([zip], { type: 'application/zip' }));
    const link = document.createElement('a');
    link.href = url;
    link.download = ZIP_NAME;
    link.hidden = true;
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 60000);
  }

  // ---- The viewer ------------------------------------------------------------------

  const viewer = $('viewer');
  const viewer_image = $('viewer-image');
  const viewer_zoom = $('viewer-zoom');

  function apply_viewer_zoom() {
    const width = Number(viewer_image.dataset.width);
    const height = Number(viewer_image.dataset.height);
    let zoom = Number(viewer_zoom.value);
    if (viewer_zoom.value === 'fit') {
      const scroller = $('viewer-scroll');
      const fit = Math.min((scroller.clientWidth - 24) / width, (scroller.clientHeight - 24) / height);
      zoom = fit >= 1 ? Math.floor(fit) : fit;
    }
    viewer_image.width = Math.max(1, Math.floor(width * zoom));
    viewer_image.height = Math.max(1, Math.floor(height * zoom));
    viewer_image.classList.toggle('smooth', zoom < 1);
  }

  function open_viewer(snapshot) {
    if (!snapshot.url) return;
    const img = snapshot.card.querySelector('.card-picture img');
    $('viewer-title').textContent = `${snapshot.gif_name} (${img.dataset.width} × ${img.dataset.height})`;
    viewer_image.dataset.width = img.dataset.width;
    viewer_image.dataset.height = img.dataset.height;
    viewer_image.alt = img.alt;
    viewer_image.src = snapshot.url;
    viewer_zoom.value = '1';
    viewer.showModal();
    apply_viewer_zoom();
    $('viewer-scroll').focus();
  }

  viewer_zoom.addEventListener('change', apply_viewer_zoom);
  $('viewer-close').addEventListener('click', () => viewer.close());
  viewer.addEventListener('click', (event) => {
    if (event.target === viewer) viewer.close();
  });
  window.addEventListener('resize', () => {
    if (viewer.open && viewer_zoom.value === 'fit') apply_viewer_zoom();
  });

  // ---- Input: chooser, drop, options -------------------------------------------------

  $('snapshots').addEventListener('change', (event) => {
    const input = event.target;
    hide_notice();
    add_snapshots(Array.from(input.files, (file) => ({ file, path: file.name })));
    input.value = '';
  });

  // A folder chosen: its .SNA files, in its subfolders too.
  $('folder').addEventListener('change', (event) => {
    const input = event.target;
    hide_notice();
    const found = Array.from(input.files).filter((file) => /\.sna$/i.test(file.name));
    add_snapshots(found.map((file) => ({ file, path: file.webkitRelativePath || file.name })));
    if (input.files.length > 0 && found.length === 0) show_notice('The folder holds no .SNA files.');
    input.value = '';
  });

  $('datafile').addEventListener('change', async (event) => {
    const input = event.target;
    const file = input.files[0];
    input.value = '';
    if (!file) return;
    let bytes;
    try {
      bytes = new Uint8Array(await file.arrayBuffer());
    } catch (error) {
      show_page_error(`The data file ${file.name} cannot be read (${error.message}).`);
      return;
    }
    data_file = { name: file.name, bytes };
    $('datafile-name').textContent = file.name;
    $('datafile-remove').hidden = false;
    convert_all();
  });

  $('datafile-remove').addEventListener('click', () => {
    data_file = null;
    $('datafile-name').textContent = 'none: built-in palettes';
    $('datafile-remove').hidden = true;
    $('datafile').focus();
    convert_all();
  });

  form.addEventListener('change', (event) => {
    if (event.target.name === 'palette' || event.target.tagName === 'SELECT') convert_all();
  });
  form.addEventListener('submit', (event) => event.preventDefault());
  $('download-all').addEventListener('click', download_all);
  $('clear').addEventListener('click', remove_all);

  // Folders dropped are searched for .SNA files; files dropped are all taken,
  // as the program takes the files it is given.
  async function dropped_items(transfer) {
    const folders = [];
    const items = [];
    for (const item of Array.from(transfer.items || [])) {
      if (item.kind !== 'file') continue;
      const entry = item.webkitGetAsEntry ? item.webkitGetAsEntry() : null;
      if (entry && entry.isDirectory) {
        folders.push(entry);
      } else {
        const file = item.getAsFile();
        if (file) items.push({ file, path: file.name });
      }
    }
    if (items.length === 0 && folders.length === 0) {
      for (const file of Array.from(transfer.files || [])) items.push({ file, path: file.name });
    }
    const unread = [];
    for (const folder of folders) {
      try {
        await search_folder(folder, items);
      } catch (error) {
        unread.push(folder.name);
      }
    }
    if (unread.length) {
      // Chromium does not let a page opened from file:// read a dropped folder.
      show_notice(`The dropped ${unread.length === 1 ? 'folder' : 'folders'} ` +
          `${unread.map((name) => `"${name}"`).join(', ')} cannot be read here: ` +
          'choose it with "Choose a folder…" instead.');
    }
    return items;
  }

  async function search_folder(folder, items) {
    const reader = folder.createReader();
    while (true) {
      const entries = await new Promise((resolve, reject) => reader.readEntries(resolve, reject));
      if (entries.length === 0) return;
      for (const entry of entries) {
        if (entry.isDirectory) {
          await search_folder(entry, items);
        } else if (/\.sna$/i.test(entry.name)) {
          const file = await new Promise((resolve, reject) => entry.file(resolve, reject));
          items.push({ file, path: entry.fullPath.replace(/^\//, '') });
        }
      }
    }
  }

  const overlay = $('drop-overlay');
  let drag_depth = 0;
  const carries_files = (event) => event.dataTransfer && Array.from(event.dataTransfer.types).includes('Files');
  document.addEventListener('dragenter', (event) => {
    if (!carries_files(event)) return;
    event.preventDefault();
    drag_depth++;
    overlay.hidden = false;
  });
  document.addEventListener('dragover', (event) => {
    if (!carries_files(event)) return;
    event.preventDefault();
    event.dataTransfer.dropEffect = 'copy';
  });
  document.addEventListener('dragleave', (event) => {
    if (!carries_files(event)) return;
    drag_depth = Math.max(0, drag_depth - 1);
    if (drag_depth === 0) overlay.hidden = true;
  });
  document.addEventListener('drop', (event) => {
    if (!event.dataTransfer) return;
    event.preventDefault();
    drag_depth = 0;
    overlay.hidden = true;
    hide_notice();
    dropped_items(event.dataTransfer).then(add_snapshots);
  });

  function show_page_error(text) {
    const node = $('page-error');
    node.textContent = text;
    node.hidden = false;
  }

  function show_notice(text) {
    const node = $('notice');
    node.textContent = text;
    node.hidden = false;
  }

  function hide_notice() {
    $('notice').hidden = true;
  }

  update_progress();
  update_buttons();
  // A first run at once: the banner shows, and the first snapshots find the
  // program compiled.
  pump();
})();
