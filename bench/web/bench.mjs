// The web build's figures on this machine's headless Chromium, emulating the phone the browser
// tests use: bytes a first visit transfers (compressed, as turtle-cloud serves them), the time from
// navigation to the first drawn home frame, what a frame keeps the page's main thread at home and
// in each minigame while played, and the CPU the browser uses with the page at rest at home and
// hidden. Prints one JSON object; bench/web/README.md says what the figures mean.
//
//   node bench/web/bench.mjs            (after npm ci in tests/web and both builds)
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { at } from '../../tests/web/lib/game.mjs';
import { Phone, sleep } from '../../tests/web/lib/phone.mjs';
import { missing, Server } from '../../tests/web/lib/site.mjs';

const why = missing();
if (why) {
  console.error(`bench/web: ${why}`);
  process.exit(2);
}

const CLK_TCK = 100; // /proc's clock ticks a second on Linux

// CPU seconds of a process and all its descendants, from /proc.
function treeCpuSeconds(root) {
  const children = new Map();
  for (const d of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(d)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${d}/stat`, 'utf8');
      const f = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      const ppid = Number(f[1]);
      const cpu = (Number(f[11]) + Number(f[12])) / CLK_TCK;
      children.set(Number(d), { ppid, cpu });
    } catch {
      // gone meanwhile
    }
  }
  let total = 0;
  const stack = [root];
  while (stack.length) {
    const pid = stack.pop();
    const me = children.get(pid);
    if (me) total += me.cpu;
    for (const [c, v] of children) if (v.ppid === pid) stack.push(c);
  }
  return total;
}

async function cpuShare(phone, seconds) {
  const pid = phone.pid();
  const before = treeCpuSeconds(pid);
  const metrics0 = await phone.cdp.send('Performance.getMetrics');
  const t0 = Date.now();
  await sleep(seconds * 1000);
  const wall = (Date.now() - t0) / 1000;
  const metrics1 = await phone.cdp.send('Performance.getMetrics');
  const task = (m) => m.metrics.find((x) => x.name === 'TaskDuration').value;
  return {
    browserPercentOfACore: +((100 * (treeCpuSeconds(pid) - before)) / wall).toFixed(2),
    pageMainThreadPercent: +((100 * (task(metrics1) - task(metrics0))) / wall).toFixed(2),
  };
}

async function frameTimes(phone, ms, gestures) {
  await phone.page.evaluate(() => {
    Module.tpPhone.frameTimes.count = 0;
  });
  const end = Date.now() + ms;
  while (Date.now() < end) await gestures();
  return phone.page.evaluate(() => {
    const t = Module.tpPhone.frameTimes;
    const n = Math.min(t.count, t.ms.length);
    const all = [];
    const drawn = [];
    for (let i = 0; i < n; i++) {
      all.push(t.ms[i]);
      if (t.drawn[i]) drawn.push(t.ms[i]);
    }
    const sum = (a) => a.reduce((x, y) => x + y, 0);
    const q = (a, p) => (a.length ? [...a].sort((x, y) => x - y)[Math.min(a.length - 1, Math.floor(p * a.length))] : null);
    const r = (x) => (x === null ? null : +x.toFixed(3));
    return {
      frames: n,
      drawn: drawn.length,
      meanMs: r(n ? sum(all) / n : null),
      drawnMeanMs: r(drawn.length ? sum(drawn) / drawn.length : null),
      drawnP95Ms: r(q(drawn, 0.95)),
      maxMs: r(all.length ? Math.max(...all) : null),
    };
  });
}

async function firstVisit(server) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tp-bench-web-'));
  const phone = await new Phone({ profile }).launch();
  const page = await phone.open();
  await phone.cdp.send('Network.enable');
  await phone.cdp.send('Network.setCacheDisabled', { cacheDisabled: false });
  let bytes = 0;
  const files = {};
  const urls = new Map();
  phone.cdp.on('Network.responseReceived', (e) => urls.set(e.requestId, e.response.url));
  phone.cdp.on('Network.loadingFinished', (e) => {
    bytes += e.encodedDataLength;
    const u = urls.get(e.requestId) ?? e.requestId;
    files[new URL(u, server.origin).pathname] = (files[new URL(u, server.origin).pathname] ?? 0) + e.encodedDataLength;
  });
  await page.goto(server.url(), { waitUntil: 'load' });
  await page.waitForFunction(() => window.Module?.tpPhone?.state.firstFrameMs != null && Module.tpPhone.state.scene === 0, {
    timeout: 60000,
  });
  const firstFrameMs = await page.evaluate(() => Module.tpPhone.state.firstFrameMs);
  await sleep(3000); // what the page fetches after its first frame (a service worker's cache) counts too
  await phone.close();
  fs.rmSync(profile, { recursive: true, force: true });
  return { bytes, megabytes: +(bytes / 1e6).toFixed(3), files, firstHomeFrameMs: Math.round(firstFrameMs) };
}

// A finger on the play area now and then: it starts each run (a drag, a tap or the start button)
// and keeps it going; what the run does then is its own.
const minigames = [
  { scene: 2, name: 'FoodCatch', play: (p) => p.drag(300, 1700, 780, 1700, 700) },
  { scene: 3, name: 'JumpUp', play: (p) => p.drag(400, 1500, 680, 1500, 700) },
  { scene: 4, name: 'Skate', play: async (p) => { await p.tap(960, 700); await p.tap(1500, 700); await sleep(300); } },
  { scene: 5, name: 'Dinghy', play: async (p) => { await p.tap(270, 1200); await sleep(350); } },
  { scene: 6, name: 'Tiles', play: async (p) => { await p.tap(540, 1100); await p.tap(291, 751); await sleep(250); } },
  { scene: 7, name: 'TurtleJet', play: async (p) => { await p.tap(540, 1000); await sleep(250); } },
];

async function main() {
  const server = await new Server().start();
  const result = { machine: `${os.cpus()[0].model}, ${os.cpus().length} cores`, chromium: null };
  try {
    result.firstVisit = await firstVisit(server);
    const phone = await new Phone({}).launch();
    result.chromium = await phone.browser.version();
    await phone.open();
    await phone.cdp.send('Performance.enable');
    // The same browser showing an empty page: what it spends on its own, whatever the page.
    await phone.goto('about:blank');
    await sleep(1000);
    result.blankPage = await cpuShare(phone, 10);
    await phone.goto(server.url('seed=1'));
    await phone.page.waitForFunction(() => Module.tpPhone?.state.frames > 0, { timeout: 60000 });
    // The guide of a new pet first, so home stands with nothing moving but itself.
    await phone.tap(...at.guideSkip);
    await sleep(3000);
    result.homeAtRest = { ...(await frameTimes(phone, 5000, () => sleep(100))), ...(await cpuShare(phone, 10)) };
    // Home drawn: its menu opened and closed, which redraws every frame while it moves.
    result.homeDrawn = await frameTimes(phone, 6000, async () => {
      await phone.tap(...at.menu);
      await sleep(500);
      await phone.tap(...at.menuClose);
      await sleep(500);
    });
    const other = await phone.browser.newPage();
    await other.bringToFront();
    await sleep(1000);
    result.homeHidden = { ...(await cpuShare(phone, 10)), visibility: await phone.page.evaluate(() => document.visibilityState) };
    await other.close();
    await phone.page.bringToFront();
    result.minigames = {};
    for (const g of minigames) {
      await phone.goto(server.url(`scene=${g.scene}&seed=1`));
      await phone.page.waitForFunction((s) => Module.tpPhone?.state.frames > 0 && Module.tpPhone.state.scene === s, { timeout: 60000 }, g.scene);
      await sleep(1000);
      result.minigames[g.name] = await frameTimes(phone, 9000, () => g.play(phone));
    }
    await phone.close();
  } finally {
    await server.close();
  }
  console.log(JSON.stringify(result, null, 2));
}

await main();
