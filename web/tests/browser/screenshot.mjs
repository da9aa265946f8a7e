// Takes a screenshot of the page with the four sample snapshots converted,
// for the README (doc/gallery/web.png), and prints how long the page took
// to convert them, from the files given to the last card.
//
// Usage: node web/tests/browser/screenshot.mjs [--width PX] [--dark] [--out FILE.png]
//        (default 1280 px wide, light, doc/gallery/web.png)
import path from 'node:path';
import { parseArgs } from 'node:util';
import { root, launch_chromium, open_page } from './chromium.mjs';

const { values } = parseArgs({
  options: {
    width: { type: 'string', default: '1280' },
    dark: { type: 'boolean', default: false },
    out: { type: 'string', default: path.join(root, 'doc/gallery/web.png') },
  },
});

const SAMPLES = ['BARS.SNA', 'FINE.SNA', 'TEXT.SNA', 'WIDE.SNA'];

const chromium = await launch_chromium();
try {
  const { page, problems } = await open_page(chromium.browser,
      { width: Number(values.width), height: 900, scheme: values.dark ? 'dark' : 'light' });
  const chooser = await page.$('#snapshots');
  const started = Date.now();
  await chooser.uploadFile(...SAMPLES.map((name) => path.join(root, 'examples', name)));
  await page.waitForFunction((n) => document.querySelectorAll('#cards .card').length === n &&
      !document.querySelector('#cards .card[aria-busy]'), { timeout: 60000 }, SAMPLES.length);
  const elapsed = (Date.now() - started) / 1000;
  console.log(`${SAMPLES.length} samples converted in ${elapsed.toFixed(2)} s; ` +
      `the page says: ${await page.$eval('#progress-text', (node) => node.textContent)}`);
  // Nothing keeps focus or hover in the picture.
  await page.mouse.move(0, 0);
  await page.evaluate(() => document.activeElement?.blur());
  await page.screenshot({ path: path.resolve(values.out), fullPage: true });
  console.log(`wrote ${values.out}`);
  if (problems.length) {
    console.error(problems.join('\n'));
    process.exitCode = 1;
  }
} finally {
  await chromium.close();
}
