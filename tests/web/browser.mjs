// Launches Debian's Chromium headless for the web build's tests and figures,
// driven by puppeteer-core (which never downloads a browser of its own).
import { accessSync, constants, mkdtempSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

export { serveFolder } from '../../tools/web/serve.mjs';

const CANDIDATES = ['chromium', 'chromium-browser', 'google-chrome', 'google-chrome-stable'];

// The browser to drive: ACEHIGH_CHROMIUM when set, else the first Chromium
// found on PATH.
export function findChromium() {
  const chosen = process.env.ACEHIGH_CHROMIUM;
  if (chosen) return chosen;
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of CANDIDATES) {
      const file = path.join(dir || '.', name);
      try {
        accessSync(file, constants.X_OK);
        return file;
      } catch {
        // Not here; keep looking.
      }
    }
  }
  throw new Error('Chromium was not found on PATH: install it (scripts/install-deps --web) or set ACEHIGH_CHROMIUM');
}

// The machine may have no network and no GPU: background traffic is off and
// WebGL is drawn by SwiftShader, Chromium's software renderer.
const FLAGS = [
  '--headless',
  '--disable-gpu',
  '--use-angle=swiftshader',
  '--enable-unsafe-swiftshader',
  '--disable-quic',
  '--no-first-run',
  '--no-default-browser-check',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
  '--mute-audio',
  '--autoplay-policy=no-user-gesture-required',
];

// Starts Chromium. Each launch gets a fresh profile, removed on close, unless
// the caller passes its own `userDataDir` (to keep IndexedDB across a
// relaunch). Resolves to puppeteer's Browser.
export async function launchBrowser({ userDataDir, args = [], executablePath = findChromium() } = {}) {
  const ownProfile = !userDataDir;
  const profile = userDataDir || mkdtempSync(path.join(os.tmpdir(), 'acehigh-chromium-'));
  const flags = [...FLAGS, `--user-data-dir=${profile}`, ...args];
  // Chromium's sandbox refuses to start as root; users never run as root.
  if (process.getuid?.() === 0) flags.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath,
    headless: true,
    ignoreDefaultArgs: true,
    args: [...flags, 'about:blank'],
    defaultViewport: null,
    protocolTimeout: 60_000,
  });
  if (ownProfile) {
    // Removed once the browser has exited and stopped writing to it.
    const remove = () => rmSync(profile, { recursive: true, force: true, maxRetries: 5 });
    const child = browser.process();
    if (child && child.exitCode === null) child.once('exit', remove);
    else remove();
  }
  return browser;
}

// A phone held sideways (844 x 390 CSS pixels at pixel ratio 3, touch), and
// the same phone upright.
export const PHONE_LANDSCAPE = {
  width: 844,
  height: 390,
  deviceScaleFactor: 3,
  isMobile: true,
  hasTouch: true,
  isLandscape: true,
};
export const PHONE_PORTRAIT = { ...PHONE_LANDSCAPE, width: 390, height: 844, isLandscape: false };

const PHONE_USER_AGENT =
  'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/124.0 Mobile Safari/537.36';

// Puts `page` into phone emulation: the viewport, pixel ratio, touch events
// and a phone's user agent. `portrait` holds the phone upright.
export async function emulatePhone(page, { portrait = false } = {}) {
  await page.emulate({
    viewport: portrait ? PHONE_PORTRAIT : PHONE_LANDSCAPE,
    userAgent: PHONE_USER_AGENT,
  });
}

// A new page in phone emulation.
export async function newPhonePage(browser, options) {
  const page = await browser.newPage();
  await emulatePhone(page, options);
  return page;
}

export function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}
