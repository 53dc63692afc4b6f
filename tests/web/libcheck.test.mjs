// Every library of the web build works in Debian's Chromium, not only links:
// the library check page reports SQLite, SDL2_ttf, SDL2_image and SDL2_mixer
// (WAV and Ogg Vorbis) one by one.
//   node --test tests/web/libcheck.test.mjs
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import path from 'node:path';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { launchBrowser, newPhonePage, serveFolder } from './browser.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));

test('each library of the web build works in the browser', { timeout: 30 * 60_000 }, async () => {
  const lines = execFileSync(path.join(here, '../../scripts/web-bare'), {
    encoding: 'utf8',
    stdio: ['ignore', 'pipe', 'inherit'],
  })
    .trim()
    .split('\n');
  const server = await serveFolder(lines[lines.length - 2]);
  const browser = await launchBrowser();
  try {
    const page = await newPhonePage(browser);
    const errors = [];
    page.on('pageerror', (error) => errors.push(error.message));
    await page.goto(server.url);
    await page.waitForFunction('window.libcheckDone === true', { timeout: 30_000 }).catch(async () => {
      const reached = await page.evaluate(() => JSON.stringify(window.libcheck));
      throw new Error(`the check page stopped: results ${reached}, page errors ${JSON.stringify(errors)}`);
    });
    assert.deepEqual(errors, []);
    assert.deepEqual(await page.evaluate(() => window.libcheck), {
      sdl: 'ok',
      sqlite: 'ok',
      ttf: 'ok',
      image: 'ok',
      mixer: 'ok',
    });
  } finally {
    await browser.close();
    await server.close();
  }
});
