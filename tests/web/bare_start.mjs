// Start-up of the bare SDL2 page in headless Chromium, in phone emulation:
// the time from navigation start to its first drawn frame, over a few runs
// (each in a new browser with an empty profile, as on a first visit), and the
// bytes it transferred.
//   node tests/web/bare_start.mjs [--runs N] [BARE_FOLDER]
// Without a folder it builds the page with scripts/web-bare (when missing).
import { execFileSync } from 'node:child_process';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { launchBrowser, median, newPhonePage, serveFolder } from './browser.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const args = process.argv.slice(2);
let runs = 5;
const runsAt = args.indexOf('--runs');
if (runsAt >= 0) {
  runs = Number(args[runsAt + 1]);
  args.splice(runsAt, 2);
}
if (!(runs >= 1) || args.length > 1) {
  console.error('usage: node tests/web/bare_start.mjs [--runs N] [BARE_FOLDER]');
  process.exit(2);
}
const folder =
  args[0] ||
  execFileSync(path.join(here, '../../scripts/web-bare'), { encoding: 'utf8', stdio: ['ignore', 'pipe', 'inherit'] })
    .trim()
    .split('\n')
    .pop();

const server = await serveFolder(folder);
const times = [];
let transferred = 0;
try {
  for (let run = 0; run < runs; run++) {
    const browser = await launchBrowser();
    try {
      const page = await newPhonePage(browser);
      await page.goto(server.url, { waitUntil: 'load' });
      await page.waitForFunction('window.bareFirstFrame !== undefined || window.bareError !== undefined', {
        timeout: 30_000,
      });
      const result = await page.evaluate(() => ({
        firstFrame: window.bareFirstFrame,
        error: window.bareError,
        bytes: performance
          .getEntriesByType('navigation')
          .concat(performance.getEntriesByType('resource'))
          .reduce((sum, entry) => sum + entry.transferSize, 0),
      }));
      if (result.error !== undefined) throw new Error(`the bare page failed: ${result.error}`);
      times.push(result.firstFrame);
      transferred = result.bytes;
    } finally {
      await browser.close();
    }
  }
} finally {
  await server.close();
}
const shown = times.map((t) => t.toFixed(0)).join(', ');
console.log(`bare page: first frame ${median(times).toFixed(0)} ms after navigation (median of ${runs}: ${shown})`);
console.log(`bare page: ${(transferred / 1024).toFixed(0)} KB transferred`);
