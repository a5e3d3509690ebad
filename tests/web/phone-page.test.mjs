// web/phone.js on its own, on a page where a recorder stands in for the game's exported functions:
// what each touch, back press, hiding and typing hands the game, and how the canvas is fitted.
// It needs no web build, so it runs wherever Chromium and turtle-cloud are.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { findChromium, Phone, PHONE, sleep } from './lib/phone.mjs';
import { repo, Server, shots, turtleCloud } from './lib/site.mjs';

const skip = !findChromium() ? 'no chromium on PATH' : !fs.existsSync(turtleCloud) ? `no turtle-cloud at ${turtleCloud}` : false;

describe('phone.js', { skip }, () => {
  let dir;
  let server;
  let phone;
  const calls = () => phone.page.evaluate(() => calls.splice(0));

  before(async () => {
    dir = fs.mkdtempSync(path.join(os.tmpdir(), 'tp-phone-page-'));
    fs.copyFileSync(path.join(repo, 'tests/web/fixture/index.html'), path.join(dir, 'index.html'));
    fs.copyFileSync(path.join(repo, 'web/phone.js'), path.join(dir, 'phone.js'));
    server = await new Server(dir).start();
    phone = await new Phone({ shots, name: 'phone-page' }).launch();
    await phone.open(server.url());
  });

  after(async () => {
    await phone?.close();
    await server?.close();
    fs.rmSync(dir, { recursive: true, force: true });
  });

  test('the portrait canvas fills the width, 9:16, centred, at the pixel ratio', async () => {
    const b = await phone.canvasBox();
    assert.ok(Math.abs(b.width - PHONE.width) < 1, `width ${b.width}`);
    assert.ok(Math.abs(b.width / b.height - 9 / 16) < 0.005, `shape ${b.width} x ${b.height}`);
    assert.ok(Math.abs(b.top - (PHONE.height - b.height) / 2) < 1, 'letterboxed above and below alike');
    // Whole device pixels: the game's backing store maps one to one.
    for (const side of [b.width, b.height]) {
      const device = side * PHONE.deviceScaleFactor;
      assert.ok(Math.abs(device - Math.round(device)) < 0.05, `${side} CSS px is ${device} device px`);
    }
    const sized = (await calls()).filter((c) => c[0] === 'canvas').pop();
    const device = (side) => Math.round(side * PHONE.deviceScaleFactor);
    assert.deepEqual(sized, ['canvas', device(b.width), device(b.height)]);
  });

  // One gesture script, read back as the pointer events the game was handed.
  const touchCases = [
    {
      name: 'a tap is down and up at the same point',
      script: async (p) => p.tapAt(206, 457),
      want: [[0, 0.5, 0.5], [2, 0.5, 0.5]],
    },
    {
      name: 'a drag moves the pointer between',
      script: async (p) => p.dragAt(103, 457, 309, 457, 64),
      check: (got) => {
        assert.deepEqual(got[0], [0, 0.25, 0.5]);
        assert.deepEqual(got.at(-1), [2, 0.75, 0.5]);
        assert.ok(got.slice(1, -1).every((c) => c[0] === 1) && got.length >= 4, JSON.stringify(got));
      },
    },
    {
      name: 'a second finger is no pointer, and lifting it ends nothing',
      script: async (p) => {
        await p.fingerDown(0, 103, 457);
        await p.fingerDown(1, 309, 700);
        await p.fingerMove(1, 300, 600);
        await p.fingerUp(1);
        await p.fingerMove(0, 206, 457);
        await p.fingerUp(0);
      },
      want: [[0, 0.25, 0.5], [1, 0.5, 0.5], [2, 0.5, 0.5]],
    },
    {
      name: 'the first finger up while a second stays: the second never takes over',
      script: async (p) => {
        await p.fingerDown(0, 103, 457);
        await p.fingerDown(1, 309, 457);
        await p.fingerUp(0);
        await p.fingerMove(1, 206, 300);
        await p.fingerUp(1);
        await p.tapAt(206, 457);
      },
      want: [[0, 0.25, 0.5], [2, 0.25, 0.5], [0, 0.5, 0.5], [2, 0.5, 0.5]],
    },
    {
      name: 'a touch on the letterbox bars is not the pointer',
      script: async (p) => p.tapAt(206, 30),
      want: [],
    },
  ];
  for (const c of touchCases) {
    test(`touch: ${c.name}`, async () => {
      await calls();
      await c.script(phone);
      await sleep(30);
      const got = (await calls()).filter((x) => x[0] === 'pointer').map((x) => x.slice(1));
      if (c.check) c.check(got);
      else assert.deepEqual(got, c.want);
    });
  }

  test('no mouse events are made up from touches (the game hears each press once)', async () => {
    await phone.page.evaluate(() => {
      window.mice = 0;
      for (const t of ['mousedown', 'mouseup', 'click']) window.addEventListener(t, () => window.mice++, true);
    });
    await phone.tapAt(206, 457);
    await sleep(100);
    assert.equal(await phone.page.evaluate(() => window.mice), 0);
  });

  test('the first touch starts the sound', async () => {
    // A new profile's first touch came in an earlier case; a fresh page has had none.
    await phone.goto(server.url());
    assert.deepEqual(await phone.page.evaluate(() => Module.tpPhone.audioStates()), ['suspended']);
    await phone.tapAt(206, 457);
    await sleep(200);
    assert.deepEqual(await phone.page.evaluate(() => Module.tpPhone.audioStates()), ['running']);
  });

  test('a landscape scene turns the canvas a quarter and touches follow it', async () => {
    await phone.page.evaluate(() => Module.tpPhone.orientation(true));
    const b = await phone.canvasBox();
    // Turned, the box measures the other way round: as tall as the phone's 16 to its 9 wide.
    assert.ok(Math.abs(b.height - PHONE.height) < 1 || Math.abs(b.width - PHONE.width) < 1, JSON.stringify(b));
    assert.ok(Math.abs(b.height / b.width - 16 / 9) < 0.01, JSON.stringify(b));
    const sized = (await calls()).filter((c) => c[0] === 'canvas').pop();
    assert.ok(sized[1] > sized[2], 'the game is handed a landscape window');
    await phone.shot('landscape');
    // The canvas's top-left corner is now at the phone's top-right: a touch near it is (0, 0).
    await phone.tapAt(b.left + b.width - 2, b.top + 2);
    const p = (await calls()).filter((c) => c[0] === 'pointer');
    assert.ok(p[0][2] < 0.02 && p[0][3] < 0.02, JSON.stringify(p));
    await phone.page.evaluate(() => Module.tpPhone.orientation(false));
    assert.equal(await phone.page.evaluate(() => Module.tpPhone.state.rotated), false);
  });

  test('the back button is Escape; the guard comes back unless the game had nothing to go back from', async () => {
    await phone.goto(server.url());
    const start = await phone.historyLength();
    await calls();
    await phone.back();
    await sleep(100);
    assert.deepEqual((await calls()).filter((c) => c[0] === 'back'), [['back']]);
    await phone.page.evaluate(() => Module.tpPhone.backAnswered(true));
    await sleep(100);
    assert.deepEqual(await phone.historyLength(), start, 'claimed: the guard entry is back');

    await phone.back();
    await sleep(100);
    await phone.page.evaluate(() => Module.tpPhone.backAnswered(false));
    await sleep(300);
    const left = await phone.historyLength();
    assert.ok(left.index < start.index - 1 || !left.url.startsWith(server.origin), `left the game: ${JSON.stringify(left)}`);
  });

  test('the phone keyboard: focus while a field edits, and what is typed reaches the game', async () => {
    await phone.goto(server.url());
    await phone.page.evaluate(() => Module.tpPhone.keyboard(true));
    assert.equal(await phone.page.evaluate(() => document.activeElement.id), 'tp-keyboard');
    await calls();
    await phone.cdp.send('Input.insertText', { text: 'ab' });
    await phone.page.keyboard.press('Backspace');
    await phone.page.keyboard.press('Enter');
    const typed = (await calls()).filter((c) => c[0] === 'text' || c[0] === 'key');
    assert.deepEqual(typed, [['text', 'ab'], ['key', 'Backspace'], ['key', 'Return']]);
    await phone.page.evaluate(() => Module.tpPhone.keyboard(false));
    assert.notEqual(await phone.page.evaluate(() => document.activeElement.id), 'tp-keyboard');
  });
});
