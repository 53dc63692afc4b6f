// Drives the web game in a page: waits on the game's own nodes and touches
// them as a finger would, through the DevTools protocol's touch events.
// The page exposes a node's rectangle (acehigh_node) and stored values
// (acehigh_pref); everything else is what a player does.

export class Game {
  constructor(page) {
    this.page = page;
  }

  // Waits for the first drawn frame (the loading cover gone).
  async started(timeout = 60_000) {
    await this.page.waitForFunction('window.acehighFirstFrame !== undefined', { timeout });
  }

  // The node's rectangle in CSS pixels while it is shown, else null.
  async node(path) {
    return this.page.evaluate(
      (p) => JSON.parse(Module.ccall('acehigh_node', 'string', ['string'], [p])),
      path,
    );
  }

  async waitNode(path, timeout = 30_000) {
    const began = Date.now();
    for (;;) {
      const r = await this.node(path);
      if (r && r.w > 0 && r.h > 0) return r;
      if (Date.now() - began > timeout) throw new Error(`no node ${path} shown within ${timeout} ms`);
      await sleep(50);
    }
  }

  // Waits until any of the paths is shown; resolves to the first one.
  async waitAny(paths, timeout = 30_000) {
    const began = Date.now();
    for (;;) {
      for (const p of paths) {
        const r = await this.node(p);
        if (r && r.w > 0) return p;
      }
      if (Date.now() - began > timeout) throw new Error(`none of ${paths.join(', ')} shown`);
      await sleep(50);
    }
  }

  // One finger down and up at the middle of a shown node.
  async tap(path, timeout) {
    const r = await this.waitNode(path, timeout);
    await this.page.touchscreen.tap(r.x + r.w / 2, r.y + r.h / 2);
    await sleep(120);
  }

  // A finger drag across a node, from one fraction of its width to another.
  async drag(path, from, to) {
    const r = await this.waitNode(path);
    const y = r.y + r.h / 2;
    const x = (f) => r.x + r.w * f;
    await this.page.touchscreen.touchStart(x(from), y);
    for (let i = 1; i <= 8; i++) {
      await this.page.touchscreen.touchMove(x(from + ((to - from) * i) / 8), y);
      await sleep(16);
    }
    await this.page.touchscreen.touchEnd();
    await sleep(120);
  }

  // A finger swipe up or down a node, from one fraction of its height to another.
  async swipe(path, from, to) {
    const r = await this.waitNode(path);
    const x = r.x + r.w / 2;
    const y = (f) => r.y + r.h * f;
    await this.page.touchscreen.touchStart(x, y(from));
    for (let i = 1; i <= 10; i++) {
      await this.page.touchscreen.touchMove(x, y(from + ((to - from) * i) / 10));
      await sleep(16);
    }
    await this.page.touchscreen.touchEnd();
    await sleep(300);
  }

  async pref(key) {
    return this.page.evaluate(
      (k) => JSON.parse(Module.ccall('acehigh_pref', 'string', ['string'], [k])),
      key,
    );
  }

  async setPref(key, value) {
    await this.page.evaluate(
      (k, v) => Module.ccall('acehigh_pref_set_int', null, ['string', 'number'], [k, v]),
      key,
      value,
    );
  }

  async frameTimes() {
    return this.page.evaluate(() => JSON.parse(Module.ccall('acehigh_frame_times', 'string', [], [])));
  }

  async resetFrameTimes() {
    await this.page.evaluate(() => Module.ccall('acehigh_frame_times_reset', null, [], []));
  }

  // Until the predicate on stored values holds (polled).
  async waitPref(key, test, timeout = 60_000) {
    const began = Date.now();
    for (;;) {
      const v = await this.pref(key);
      if (test(v)) return v;
      if (Date.now() - began > timeout) throw new Error(`${key} stayed ${JSON.stringify(v)}`);
      await sleep(100);
    }
  }
}

export function sleep(ms) {
  return new Promise((resolve) => setTimeout(resolve, ms));
}
