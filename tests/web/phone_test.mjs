// The whole web game in Debian's Chromium as a phone held sideways (844 x 390
// CSS pixels at pixel ratio 3, touch): the menu, a setting changed, the set-up
// screen and a whole hand played by touch (the raise slider dragged), a
// hidden tab saving at once, the Back gesture, a purchase in the shop; then
// a reload in the middle of the match, after which gold, statistics, the
// bought item and the match are still there and Continue restores the match;
// and the phone held upright.
// Screenshots of the menu (English and Brazilian), the settings, the set-up,
// the table, the shop, a replay, the upright hint and the refused storage
// go to SHOTS_FOLDER; frame times during the hand to SHOTS_FOLDER/figures.json.
//   node tests/web/phone_test.mjs WEB_FOLDER SHOTS_FOLDER
import assert from 'node:assert/strict';
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { emulatePhone, launchBrowser, newPhonePage, serveFolder } from './browser.mjs';
import { Game, sleep } from './game.mjs';

const [folder, shots] = process.argv.slice(2);
if (!folder || !shots) {
  console.error('usage: node tests/web/phone_test.mjs WEB_FOLDER SHOTS_FOLDER');
  process.exit(2);
}
mkdirSync(shots, { recursive: true });

const step = (what) => console.log(`phone test: ${what}`);
const server = await serveFolder(folder);
const profile = mkdtempSync(path.join(os.tmpdir(), 'acehigh-phone-'));
const browser = await launchBrowser({ userDataDir: profile });
const problems = [];
let failed = false;

try {
  const page = await newPhonePage(browser);
  page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
  page.on('response', (r) => {
    if (r.status() >= 400) problems.push(`${r.status()} for ${r.url()}`);
  });
  page.on('console', (m) => {
    const text = m.text();
    if (m.type() === 'error' || /abort|exception/i.test(text)) problems.push(`console: ${text}`);
  });
  const game = new Game(page);
  const shot = (name) => page.screenshot({ path: path.join(shots, `${name}.png`) });

  step('first visit');
  await page.goto(`${server.url}?arg=--seed&arg=11`, { waitUntil: 'load' });
  await game.started();
  await game.waitNode('Main/Play');
  await sleep(600); // the menu's fade-in, for the picture only
  await shot('menu');
  const canvas = await page.evaluate(() => ({
    width: Module.canvas.width,
    height: Module.canvas.height,
    css: [innerWidth, innerHeight],
  }));
  assert.equal(canvas.width, 844 * 3, 'the canvas is drawn at the device pixel ratio');
  assert.equal(canvas.height, 390 * 3);

  step('the tutorial off in the settings, back by the Back gesture');
  await game.tap('Main/Tiles/Settings');
  // A browser shows no reminders: the screen says so instead of a switch.
  await game.waitNode('Settings/Body/RemindersOff/Text');
  await sleep(400);
  await shot('settings');
  await game.tap('Settings/Body/Tutorial/Switch');
  assert.equal(await game.pref('TutorialCompleted'), 1, 'one tap turned the tutorial off, once');
  await game.tap('Settings/Body/GameSpeed/Switch'); // fast bots: the hand takes less of the test
  const audio = await page.evaluate(() => window.acehighAudioContexts.map((c) => c.state));
  assert.ok(audio.length > 0 && audio.every((s) => s === 'running'), `sound runs after a touch: ${audio}`);
  await page.evaluate(() => history.back());
  await game.waitNode('Main/Play');

  step('the shop: a card back bought by touch');
  await game.setPref('TotalGold', 1000);
  await game.tap('Main/Tiles/Shop');
  await game.waitNode('Shop/Body/Backs/3');
  await sleep(400);
  await game.tap('Shop/Body/Backs/3');
  assert.equal(await game.pref('UnlockedBack1'), 1, 'the card back was bought');
  assert.ok((await game.pref('TotalGold')) < 1000, 'and paid for');
  await shot('shop');
  await page.evaluate(() => history.back());
  await game.waitNode('Main/Play');

  step('a long list moves by a swipe');
  await game.tap('Main/Tiles/Achievements');
  const list = 'Achievements/Body/List/Scroll/Content';
  const top = (await game.waitNode(list)).y;
  await game.swipe('Achievements/Body/List/Scroll', 0.8, 0.2);
  const moved = (await game.node(list)).y;
  assert.ok(moved < top - 50, `the achievements moved up by the swipe (${top} -> ${moved})`);
  await page.evaluate(() => history.back());
  await game.waitNode('Main/Play');

  step('set-up screen and a match');
  await game.tap('Main/CustomGame');
  await game.waitNode('Advanced/Play');
  await sleep(400);
  await shot('setup');
  await game.tap('Advanced/Play');
  await game.waitNode('HUD/PauseButton', 60_000);
  // A hand is over once the next one is saved: its snapshot replaces this one's.
  const firstHand = await game.waitPref('MatchSnapshot', (v) => typeof v === 'string');
  await game.resetFrameTimes();

  step('a whole hand by touch');
  let dragged = false;
  let turns = 0;
  const handDeadline = Date.now() + 180_000;
  while ((await game.pref('MatchSnapshot')) === firstHand) {
    if (Date.now() > handDeadline) throw new Error(`the hand did not end within 3 minutes (${turns} turns)`);
    if (await game.node('HUD/Controls/Call')) {
      if (!dragged) {
        await game.drag('HUD/Controls/Raise/Slider', 0.1, 0.6);
        await shot('table');
        dragged = true;
      }
      await game.tap('HUD/Controls/Call');
      turns++;
      await sleep(300);
      continue;
    }
    await sleep(100);
  }
  const frames = await game.frameTimes();
  assert.ok(turns >= 1, 'the player acted at least once');
  assert.ok((await game.pref('StatHandsPlayed')) >= 1, 'and the hand counts');

  step('a hidden tab saves at once, the Back gesture opens the pause screen');
  await game.setPref('PhoneTestMarker', 7);
  const setVisibility = (hidden) =>
    page.evaluate((h) => {
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
  await setVisibility(true);
  // Hidden, the page gets no frames: the pause writes the store and the
  // copy to the browser's storage starts without one.
  await page.waitForFunction(() => Module.ccall('acehigh_saved', 'number', [], []) === 1, {
    timeout: 10_000,
  });
  await setVisibility(false);
  await page.evaluate(() => history.back());
  await game.waitNode('Pause/Frame/ToMenu');

  step('the hand history and its replay, from the pause screen');
  await game.tap('Pause/Frame/History');
  await game.tap('History/Body/0');
  await game.waitNode('Replay');
  await sleep(1500); // a moment of the replay, for the picture
  await shot('replay');
  await page.evaluate(() => history.back());
  await game.tap('History/Back');
  await game.tap('Pause/Frame/Resume');
  await game.waitNode('HUD/PauseButton');
  const kept = {
    gold: await game.pref('TotalGold'),
    hands: await game.pref('StatHandsPlayed'),
    back: await game.pref('UnlockedBack1'),
    match: await game.pref('MatchSnapshot'),
  };
  assert.ok(kept.match, 'the match in play has its snapshot');
  await page.waitForFunction(() => Module.ccall('acehigh_saved', 'number', [], []) === 1, {
    timeout: 30_000,
  });

  step('reload in the middle of the match: everything kept, Continue restores it');
  await page.reload({ waitUntil: 'load' });
  await game.started();
  await game.waitNode('Main/Continue');
  assert.deepEqual(
    {
      gold: await game.pref('TotalGold'),
      hands: await game.pref('StatHandsPlayed'),
      back: await game.pref('UnlockedBack1'),
      match: await game.pref('MatchSnapshot'),
    },
    kept,
  );
  await game.tap('Main/Continue');
  await game.waitNode('HUD/PauseButton', 60_000);

  step('held upright');
  await emulatePhone(page, { portrait: true });
  await sleep(300);
  assert.equal(await page.evaluate(() => getComputedStyle(document.getElementById('turn')).display), 'flex');
  await shot('upright');
  await emulatePhone(page);
  await page.waitForFunction(() => Module.canvas.width === 844 * 3, { timeout: 10_000 });

  step("first start in a Brazilian browser: the game speaks the browser's language");
  const brazil = await launchBrowser();
  try {
    const other = await newPhonePage(brazil);
    // Headless Chromium keeps its own language whatever it is told: the page sees Brazil's.
    await other.evaluateOnNewDocument(() => {
      Object.defineProperty(navigator, 'language', { get: () => 'pt-BR' });
      Object.defineProperty(navigator, 'languages', { get: () => ['pt-BR', 'pt'] });
    });
    await other.goto(server.url, { waitUntil: 'load' });
    const second = new Game(other);
    await second.started();
    await second.waitNode('Main/Play');
    assert.equal(await second.pref('Language'), 6, 'Portuguese of Brazil, the seventh language');
    await sleep(600);
    await other.screenshot({ path: path.join(shots, 'menu-pt-BR.png') });
  } finally {
    await brazil.close();
  }

  step('a browser that keeps no storage: told once, the game plays on in memory');
  const closed = await launchBrowser();
  try {
    const other = await newPhonePage(closed);
    // As in a private window that refuses IndexedDB: every open fails.
    await other.evaluateOnNewDocument(() => {
      indexedDB.open = () => {
        const request = {};
        setTimeout(() => {
          request.error = new DOMException('The user denied permission', 'InvalidStateError');
          request.onerror?.call(request, { target: request, preventDefault() {} });
        });
        return request;
      };
    });
    await other.goto(server.url, { waitUntil: 'load' });
    const third = new Game(other);
    await third.started();
    await third.waitNode('SaveNotice/Box');
    await other.screenshot({ path: path.join(shots, 'no-storage.png') });
    await third.waitNode('Main/Play');
    await third.tap('Main/Tiles/Shop');
    await third.waitNode('Shop/Body/Backs/3');
    assert.equal(await third.pref('Language'), 0, 'the session keeps its values in memory');
  } finally {
    await closed.close();
  }

  assert.deepEqual(problems, [], 'the page logged no errors');
  writeFileSync(
    path.join(shots, 'figures.json'),
    JSON.stringify({ handFrames: frames, turns }, null, 2) + '\n',
  );
  step(`passed (frame during the hand: mean ${frames.mean} ms, p95 ${frames.p95} ms, max ${frames.max} ms)`);
} catch (e) {
  failed = true;
  console.error(`phone test: FAILED: ${e.stack || e}`);
  for (const p of problems) console.error(`  ${p}`);
} finally {
  await browser.close();
  await server.close();
  rmSync(profile, { recursive: true, force: true });
}
process.exit(failed ? 1 : 0);
