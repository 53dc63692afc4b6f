// The web build's figures, measured side by side in one run in headless
// Chromium as a phone: what a first visit transfers (compressed), the time
// from navigation start to the first drawn frame and to a usable menu (its
// Play button shown), each against a bare SDL2 page that only opens a canvas,
// and the frame time at the table while hands are played.
//   node tests/web/figures.mjs GAME_FOLDER BARE_FOLDER [--runs N] [--json FILE]
import { writeFileSync } from 'node:fs';
import { launchBrowser, median, newPhonePage, serveFolder } from './browser.mjs';
import { Game, sleep } from './game.mjs';

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const at = args.indexOf(name);
  if (at < 0) return fallback;
  const [, value] = args.splice(at, 2);
  return value;
};
const runs = Number(option('--runs', '5'));
const jsonOut = option('--json', '');
const [gameFolder, bareFolder] = args;
if (!gameFolder || !bareFolder || !(runs >= 1)) {
  console.error('usage: node tests/web/figures.mjs GAME_FOLDER BARE_FOLDER [--runs N] [--json FILE]');
  process.exit(2);
}

const transferred = (page, filter = () => true) =>
  page.evaluate(
    (source) => {
      const keep = new Function('name', `return (${source})(name)`);
      return performance
        .getEntriesByType('navigation')
        .concat(performance.getEntriesByType('resource'))
        .filter((e) => keep(e.name))
        .reduce((sum, e) => sum + e.transferSize, 0);
    },
    filter.toString(),
  );

// One first visit of each page in a fresh browser (empty cache and storage).
async function visitBare(url) {
  const browser = await launchBrowser();
  try {
    const page = await newPhonePage(browser);
    await page.goto(url, { waitUntil: 'load' });
    await page.waitForFunction('window.bareFirstFrame !== undefined', { timeout: 60_000 });
    return { firstFrame: await page.evaluate(() => window.bareFirstFrame), bytes: await transferred(page) };
  } finally {
    await browser.close();
  }
}

async function visitGame(url) {
  const browser = await launchBrowser();
  try {
    const page = await newPhonePage(browser);
    await page.goto(url, { waitUntil: 'load' });
    const game = new Game(page);
    await game.started();
    await page.waitForFunction(
      () => JSON.parse(Module.ccall('acehigh_node', 'string', ['string'], ['Main/Play'])) !== null,
      { polling: 'raf', timeout: 60_000 },
    );
    const menu = await page.evaluate(() => performance.now());
    const firstFrame = await page.evaluate(() => window.acehighFirstFrame);
    // The music and the sharper pictures follow once the first frame shows.
    const atMenu = await transferred(page, (n) => !/\/(music|sharp)\.(js|data)$/.test(n));
    const program = await transferred(page, (n) => /acehigh\.(js|wasm)$/.test(n));
    await page.waitForFunction(() => window.acehighMusicLoaded && window.acehighSharpLoaded, {
      timeout: 60_000,
    });
    const withMusic = await transferred(page);
    return { firstFrame, menu, atMenu, program, withMusic };
  } finally {
    await browser.close();
  }
}

// Frames at a table where a bot plays the player's seat, hand after hand.
async function tableFrames(url) {
  const browser = await launchBrowser();
  try {
    const page = await newPhonePage(browser);
    await page.goto(`${url}?arg=--scene&arg=Gameplay&arg=--autoplay`, { waitUntil: 'load' });
    const game = new Game(page);
    await game.started();
    await game.waitNode('HUD/PauseButton', 60_000);
    await sleep(1000);
    await game.resetFrameTimes();
    // The page's own frame intervals beside the loop's pass times.
    const intervals = await page.evaluate(
      () =>
        new Promise((resolve) => {
          const gaps = [];
          let last = performance.now();
          const end = last + 10_000;
          const tick = (now) => {
            gaps.push(now - last);
            last = now;
            if (now < end) requestAnimationFrame(tick);
            else resolve(gaps);
          };
          requestAnimationFrame(tick);
        }),
    );
    const steps = await game.frameTimes();
    intervals.sort((a, b) => a - b);
    return {
      steps,
      frames: intervals.length,
      intervalP95: intervals[Math.floor(intervals.length * 0.95)],
      intervalMedian: median(intervals),
    };
  } finally {
    await browser.close();
  }
}

const gameServer = await serveFolder(gameFolder);
const bareServer = await serveFolder(bareFolder);
const bare = [];
const game = [];
try {
  for (let i = 0; i < runs; i++) {
    bare.push(await visitBare(bareServer.url));
    game.push(await visitGame(gameServer.url));
    process.stderr.write(`figures: run ${i + 1} of ${runs}\r`);
  }
  process.stderr.write('\n');
  const table = await tableFrames(gameServer.url);
  const mb = (b) => +(b / 1e6).toFixed(2);
  const ms = (v) => +v.toFixed(0);
  const result = {
    runs,
    bare: { firstFrameMs: ms(median(bare.map((r) => r.firstFrame))), transferMB: mb(bare[0].bytes) },
    game: {
      firstFrameMs: ms(median(game.map((r) => r.firstFrame))),
      menuMs: ms(median(game.map((r) => r.menu))),
      programMB: mb(game[0].program),
      firstVisitMB: mb(game[0].atMenu),
      withLaterPackagesMB: mb(game[0].withMusic),
    },
    table: {
      stepMeanMs: table.steps.mean,
      stepP95Ms: table.steps.p95,
      stepMaxMs: table.steps.max,
      frameIntervalMedianMs: +table.intervalMedian.toFixed(2),
      frameIntervalP95Ms: +table.intervalP95.toFixed(2),
      frames: table.frames,
    },
  };
  result.game.firstFrameAfterBareMs = result.game.firstFrameMs - result.bare.firstFrameMs;
  // The start-up logo (4 s) and the splash (1 s and its fades) wait on purpose,
  // on every platform; what is left of the time to the menu is loading.
  result.game.menuAfterBareMs = result.game.menuMs - result.bare.firstFrameMs;
  console.log(JSON.stringify(result, null, 2));
  if (jsonOut) writeFileSync(jsonOut, JSON.stringify(result, null, 2) + '\n');
} finally {
  await gameServer.close();
  await bareServer.close();
}
