// An emulated phone in Debian's Chromium: a 412 x 915 CSS-pixel portrait screen at a device pixel
// ratio of 2.6 that only ever touches (no mouse events), the page's console kept for the checks,
// and screenshots of what the phone shows.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

export const PHONE = { width: 412, height: 915, deviceScaleFactor: 2.6 };
const PHONE_UA =
  'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0 Mobile Safari/537.36';

// TP_CHROMIUM names the browser; otherwise the first chromium on PATH.
export function findChromium() {
  if (process.env.TP_CHROMIUM) return process.env.TP_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch {
      // not this one
    }
  }
  return null;
}

// What Chromium does on its own (updates, sync, metrics, first-run pages) costs CPU and network
// a test neither wants nor measures.
const QUIET_FLAGS = [
  '--headless=new',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-default-apps',
  '--disable-extensions',
  '--disable-sync',
  '--disable-breakpad',
  '--disable-domain-reliability',
  '--metrics-recording-only',
  '--no-first-run',
  '--no-default-browser-check',
  '--no-pings',
  '--password-store=basic',
  '--use-mock-keychain',
  // No GPU here: WebGL runs on SwiftShader, which newer Chromium only allows when asked.
  '--enable-unsafe-swiftshader',
  '--use-angle=swiftshader',
];

export class Phone {
  // profile: a folder kept across launches (the save lives in its IndexedDB); shots: where
  // screenshots go.
  constructor({ profile, shots, name }) {
    this.profile = profile ?? fs.mkdtempSync(path.join(os.tmpdir(), 'tp-phone-'));
    this.ownsProfile = !profile;
    this.shots = shots;
    this.name = name ?? 'phone';
    this.console = [];
    this.errors = [];
    this.shotCount = 0;
  }

  async launch() {
    const executablePath = findChromium();
    if (!executablePath) throw new Error('no chromium on PATH (or set TP_CHROMIUM)');
    const args = [...QUIET_FLAGS];
    // Chromium refuses its sandbox to root; anyone else keeps it.
    if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
    this.browser = await puppeteer.launch({
      executablePath,
      headless: true,
      userDataDir: this.profile,
      args,
      ignoreDefaultArgs: ['--enable-automation'],
      defaultViewport: null,
      protocolTimeout: 60000,
    });
    return this;
  }

  pid() {
    return this.browser?.process()?.pid;
  }

  // A new tab made into the phone: its screen, its touch, its console.
  async open(url) {
    const pages = await this.browser.pages();
    const page = pages.length === 1 && pages[0].url() === 'about:blank' ? pages[0] : await this.browser.newPage();
    await this.attach(page);
    if (url) await this.goto(url);
    return page;
  }

  async attach(page) {
    this.page = page;
    this.cdp = await page.createCDPSession();
    await this.cdp.send('Emulation.setDeviceMetricsOverride', {
      width: PHONE.width,
      height: PHONE.height,
      deviceScaleFactor: PHONE.deviceScaleFactor,
      mobile: true,
      screenOrientation: { type: 'portraitPrimary', angle: 0 },
    });
    await this.cdp.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
    await this.cdp.send('Emulation.setUserAgentOverride', { userAgent: PHONE_UA, platform: 'Linux armv8l' });
    page.on('console', (m) => {
      const line = { type: m.type(), text: m.text(), at: Date.now() };
      this.console.push(line);
      // The browser's own errors, and the game's log lines of level error ("TIME error SOURCE: ..."),
      // which the page prints as warnings.
      if (m.type() === 'error' || /^[\d-]+ [\d:.]+ error [^:\s]*:\d*: /.test(line.text)) this.errors.push(line.text);
    });
    page.on('pageerror', (e) => this.errors.push(`page error: ${e.message} (${(e.stack ?? '').split('\n').slice(1, 4).join(' / ')})`));
    this.fingers = new Map();
  }

  async goto(url) {
    this.console.length = 0;
    await this.page.goto(url, { waitUntil: 'load', timeout: 60000 });
  }

  async close() {
    try {
      await this.browser?.close();
    } catch {
      // already gone (killed on purpose)
    }
    this.browser = null;
    if (this.ownsProfile) fs.rmSync(this.profile, { recursive: true, force: true });
  }

  // Ends the browser as a phone's system does: at once, with nothing flushed.
  kill() {
    const proc = this.browser?.process();
    proc?.kill('SIGKILL');
    this.browser = null;
    return new Promise((resolve) => (proc && proc.exitCode === null ? proc.once('exit', resolve) : resolve()));
  }

  // ---- the screen -------------------------------------------------------------------------

  // The canvas's box in CSS pixels and its backing size in device pixels.
  async canvasBox(selector = 'canvas') {
    return this.page.$eval(selector, (c) => {
      const r = c.getBoundingClientRect();
      return { left: r.left, top: r.top, width: r.width, height: r.height, pixelWidth: c.width, pixelHeight: c.height };
    });
  }

  // A point of the game's screen (1080 x 1920 portrait, 1920 x 1080 landscape, from the top-left)
  // to the page's CSS pixels. A landscape scene on the upright phone is turned a quarter to the
  // right: its top-left corner is at the page box's top-right.
  async toPage(x, y) {
    const b = await this.canvasBox();
    const s = await this.page.evaluate(() => (window.Module?.tpPhone ? { ...Module.tpPhone.state } : {}));
    if (s.rotated) return { x: b.left + b.width - (y / 1080) * b.width, y: b.top + (x / 1920) * b.height };
    const landscape = b.width > b.height;
    const w = landscape ? 1920 : 1080;
    const h = landscape ? 1080 : 1920;
    return { x: b.left + (x / w) * b.width, y: b.top + (y / h) * b.height };
  }

  // ---- touch (CSS pixels unless said) -------------------------------------------------------

  points() {
    return [...this.fingers.entries()].map(([id, p]) => ({ x: p.x, y: p.y, id, radiusX: 6, radiusY: 6, force: 1 }));
  }

  async touch(type) {
    await this.cdp.send('Input.dispatchTouchEvent', { type, touchPoints: type === 'touchEnd' ? [] : this.points() });
  }

  async fingerDown(id, x, y) {
    this.fingers.set(id, { x, y });
    await this.touch('touchStart');
  }

  async fingerMove(id, x, y) {
    this.fingers.set(id, { x, y });
    await this.touch('touchMove');
  }

  // The last finger up ends the touch; lifting one of several leaves the rest down.
  async fingerUp(id) {
    this.fingers.delete(id);
    await this.touch(this.fingers.size === 0 ? 'touchEnd' : 'touchMove');
  }

  async tapAt(x, y, holdMs = 60) {
    await this.fingerDown(0, x, y);
    await sleep(holdMs);
    await this.fingerUp(0);
  }

  async dragAt(x1, y1, x2, y2, ms = 600, id = 0) {
    const steps = Math.max(2, Math.round(ms / 16));
    await this.fingerDown(id, x1, y1);
    for (let i = 1; i <= steps; i++) {
      await sleep(ms / steps);
      await this.fingerMove(id, x1 + ((x2 - x1) * i) / steps, y1 + ((y2 - y1) * i) / steps);
    }
    await sleep(50);
    await this.fingerUp(id);
  }

  // The same in the game's screen points.
  async tap(x, y) {
    const p = await this.toPage(x, y);
    await this.tapAt(p.x, p.y);
  }

  async drag(x1, y1, x2, y2, ms) {
    const a = await this.toPage(x1, y1);
    const b = await this.toPage(x2, y2);
    await this.dragAt(a.x, a.y, b.x, b.y, ms);
  }

  // The browser's back button, as the phone's back gesture presses it.
  async back() {
    await this.cdp.send('Page.navigateToHistoryEntry', {
      entryId: await this.historyEntry(-1),
    });
  }

  async historyEntry(offset) {
    const h = await this.cdp.send('Page.getNavigationHistory');
    const e = h.entries[h.currentIndex + offset];
    if (!e) throw new Error('no history entry to go back to');
    return e.id;
  }

  async historyLength() {
    const h = await this.cdp.send('Page.getNavigationHistory');
    return { index: h.currentIndex, count: h.entries.length, url: h.entries[h.currentIndex].url };
  }

  // ---- what the phone shows -----------------------------------------------------------------

  async shot(label) {
    if (!this.shots) return null;
    fs.mkdirSync(this.shots, { recursive: true });
    const file = path.join(this.shots, `${this.name}-${String(++this.shotCount).padStart(2, '0')}-${label}.png`);
    await this.page.screenshot({ path: file });
    return file;
  }

  // Resolves once a console line matches, or throws after `ms` with the lines seen.
  async waitForConsole(pattern, ms = 20000, since = 0) {
    const end = Date.now() + ms;
    for (;;) {
      const hit = this.console.slice(since).find((l) => pattern.test(l.text));
      if (hit) return hit;
      if (Date.now() > end)
        throw new Error(`no console line like ${pattern} in ${ms} ms; saw:\n${this.console.map((l) => l.text).join('\n')}`);
      await sleep(50);
    }
  }
}

export function sleep(ms) {
  return new Promise((r) => setTimeout(r, ms));
}
