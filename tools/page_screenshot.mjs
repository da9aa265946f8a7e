// Takes a screenshot of the page with the four sample snapshots converted,
// for the README (doc/gallery/web.png), and prints how long the page took
// to convert them, from the files given to the last card.
//
// Usage: node tools/page_screenshot.mjs [--engine chromium|firefox|webkit]
//            [--width PX] [--dark] [--out FILE.png]
//        (default Chromium, 1280 px wide, light, doc/gallery/web.png; the
//        dark scheme in Chromium only; WebKit's picture is of the window,
//        the others' of the whole page)
// Needs the page built (tools/build_web.sh) and the engine's Debian package.
import fs from 'node:fs';
import path from 'node:path';
import { parseArgs } from 'node:util';
import { converted } from '../web/tests/support/cards.mjs';
import { launchEngine } from '../web/tests/support/engines.mjs';
import { SAMPLES } from '../web/tests/support/fixtures.mjs';
import { root } from '../web/tests/support/paths.mjs';

const { values } = parseArgs({
  options: {
    engine: { type: 'string', default: 'chromium' },
    width: { type: 'string', default: '1280' },
    dark: { type: 'boolean', default: false },
    out: { type: 'string', default: path.join(root, 'doc/gallery/web.png') },
  },
});

const engine = await launchEngine(values.engine);
try {
  const tab = await engine.open(undefined,
      { width: Number(values.width), height: 900, scheme: values.dark ? 'dark' : null });
  const started = Date.now();
  await tab.choose('#snapshots', SAMPLES.map((name) => path.join(root, 'examples', name)));
  await converted(tab, SAMPLES.length);
  const elapsed = (Date.now() - started) / 1000;
  console.log(`${SAMPLES.length} samples converted in ${elapsed.toFixed(2)} s; ` +
      `the page says: ${await tab.evaluate(() => document.getElementById('progress-text').textContent)}`);
  // Every picture decoded and drawn (WebKit decodes large ones later), and
  // nothing keeps focus in the screenshot.
  await tab.evaluate(async () => {
    await Promise.all(Array.from(document.querySelectorAll('#cards img[src]'), (img) => img.decode().catch(() => {})));
    await new Promise((drawn) => requestAnimationFrame(() => requestAnimationFrame(drawn)));
    document.activeElement?.blur();
  });
  if (tab.page) {
    await tab.page.mouse.move(0, 0);
    await tab.page.screenshot({ path: path.resolve(values.out), fullPage: true });
  } else {
    fs.writeFileSync(path.resolve(values.out), await tab.session.screenshot());
  }
  console.log(`wrote ${values.out}`);
  const problems = await tab.problems();
  if (problems.length) {
    console.error(problems.join('\n'));
    process.exitCode = 1;
  }
} finally {
  await engine.close();
}
