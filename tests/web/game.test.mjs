// The web build played on the emulated phone through touch only, one player's day as a table: each
// row a gesture script over one or more scenes, then what the screen and the save must show, before
// and after a reload. One browser, one profile (the save in its IndexedDB) for the whole table.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { at, num, play, readSave, start, state, tap, waitFor } from './lib/game.mjs';
import { findChromium, Phone, PHONE, sleep } from './lib/phone.mjs';
import { missing, Server, shots } from './lib/site.mjs';

const skip = !findChromium() ? 'no chromium on PATH' : missing() ?? false;
// The real clock: a fixed start time would set the clock back at each reload, which counts as time
// away. The needs lose a little each reload (a point each five minutes), money and items nothing.
const SEED = 'seed=5';
const NEEDS = new Set(['hunger', 'health', 'happy', 'energy']);
const same = (key, got, want, why) =>
  NEEDS.has(key) ? assert.ok(Math.abs(got - want) < 0.25, `${key} ${got}, not ${want}: ${why}`) : assert.equal(got, want, `${key}: ${why}`);

describe('the game on a phone', { skip }, () => {
  let server;
  let phone;

  before(async () => {
    server = await new Server().start();
    phone = await new Phone({ shots, name: 'game' }).launch();
    await phone.open();
  });

  after(async () => {
    await phone?.close();
    await server?.close();
  });

  const journey = [
    {
      name: 'the first start shows home, the canvas filling the phone at its pixel ratio',
      steps: [{ shot: 'first-start' }],
      check: async () => {
        const b = await phone.canvasBox();
        assert.ok(Math.abs(b.width - PHONE.width) < 1 && Math.abs(b.width / b.height - 9 / 16) < 0.005, JSON.stringify(b));
        assert.equal(b.pixelWidth, Math.round(b.width * PHONE.deviceScaleFactor));
        assert.equal(b.pixelHeight, Math.round(b.height * PHONE.deviceScaleFactor));
      },
    },
    {
      name: 'an apple bought in the shop is paid once and kept over a reload',
      steps: [
        ...tap(at.guideSkip),
        ...tap(at.menu),
        ...tap(at.cell(0)), // the shop
        ...tap(at.cell(0)), // fruit
        ...tap(at.cell(0)), // the apple: its details
        ...tap(at.cell(0), 600), // the apple again: bought
        { shot: 'bought' },
      ],
      save: { money: 96, fruit0: 1 },
    },
    {
      name: 'the apple dragged from the fridge to the mouth feeds the turtle, and stays eaten',
      steps: [
        ...tap(at.menu),
        ...tap(at.cell(1)), // the fridge's apple, beside the shop
        ...tap(at.menuClose),
        { drag: [at.itemRest, at.mouth], ms: 700 },
        700,
        { shot: 'fed' },
      ],
      save: { fruit0: 0, hunger: 60, money: 96 },
    },
    {
      name: 'a minigame from the games list: back ends the run, back again pays once and goes home',
      steps: [
        ...tap(at.roomLeft),
        ...tap(at.roomLeft),
        ...tap(at.menu),
        ...tap(at.cell(0), 1500), // the food catch
        { drag: [[540, 1700], [700, 1700]], ms: 1000 },
        { shot: 'food-catch' },
        { back: true },
        1200,
        { shot: 'food-catch-panel' },
      ],
      check: async () => {
        assert.equal((await state(phone)).scene, 2, 'the panel shows in the minigame');
        await phone.back();
        await waitFor(phone, 'home again', (s) => s.scene === 0);
        await sleep(500);
        await phone.shot('home-after-run');
        const h = await phone.historyLength();
        assert.ok(h.url.startsWith(server.origin), 'the back from the panel stays in the game');
      },
      // Exit's 10 "happy", once for the run however many backs came after.
      gain: { happy: 10 },
      save: { RoomID: 3 },
    },
  ];

  let lastSave = {};
  for (const [i, row] of journey.entries()) {
    test(row.name, async () => {
      if (i === 0) await start(phone, server.url(SEED));
      await play(phone, row.steps);
      if (row.check) await row.check();
      if (row.save) {
        const seen = await readSave(phone, server.origin);
        for (const [k, v] of Object.entries(row.save)) same(k, num(seen, k), v, JSON.stringify(seen));
        for (const [k, v] of Object.entries(row.gain ?? {})) same(k, num(seen, k) - num(lastSave, k), v, `the gain of ${k}`);
        lastSave = seen;
        // The reload: the same save, the game at home again.
        await start(phone, server.url(SEED));
        const again = await readSave(phone, server.origin);
        for (const k of Object.keys(row.save)) same(k, num(again, k), num(seen, k), 'after a reload');
        await start(phone, server.url(SEED));
      }
      assert.deepEqual(phone.errors, [], 'no errors on the console');
    });
  }

  // Hidden, the page saves at once and runs no frames; shown again, the needs lose the time away
  // as a restart then would (a point each five minutes), which play alone never takes.
  test('the page hidden saves and pauses; back, the time away counts as at a restart', async () => {
    await start(phone, server.url(SEED));
    await sleep(1500);
    const other = await phone.browser.newPage();
    await other.bringToFront();
    const hiddenAt = Date.now();
    assert.equal(await phone.page.evaluate(() => document.visibilityState), 'hidden');
    const ticksHidden = (await state(phone)).ticks;
    // Another tab reads the save the hidden one left.
    const reader = new Phone({ profile: phone.profile, name: 'reader' });
    reader.browser = phone.browser;
    await reader.attach(other);
    const atHide = await readSave(reader, server.origin);
    await sleep(4000);
    assert.equal((await state(phone)).ticks, ticksHidden, 'not one tick of the game while hidden');
    await phone.page.bringToFront();
    const away = (Date.now() - hiddenAt) / 1000;
    await other.close();
    await sleep(6500); // the next timed save of the needs
    await phone.goto('about:blank');
    const back = await readSave(phone, server.origin);
    const lost = num(atHide, 'hunger') - num(back, 'hunger');
    // The stamp stood at the hiding; the seconds since it, less than `away` by the read's moment.
    assert.ok(lost > (away - 1.5) / 300 && lost < (away + 8) / 300, `hunger lost ${lost} over ${away} s away`);
    assert.equal(num(back, 'money'), num(atHide, 'money'));
    await start(phone, server.url(SEED));
  });

  // The runner holds still until Start: nothing is drawn before the tap, and a tap where Start
  // shows on the turned canvas sets the world moving.
  test('the skate runner, turned on the upright phone, starts by a tap on its Start', async () => {
    await start(phone, server.url(`${SEED}&scene=4`), 4);
    await sleep(1500);
    const still = (await state(phone)).frames;
    await sleep(1000);
    assert.equal((await state(phone)).frames, still, 'nothing moves before Start');
    assert.equal((await state(phone)).rotated, true);
    await phone.tap(960, 713);
    await sleep(1500);
    await phone.shot('skate-running');
    assert.ok((await state(phone)).frames > still + 30, 'the run draws once started');
    assert.deepEqual(phone.errors, [], 'no errors on the console');
  });

  test('the back button at home with nothing open leaves the game', async () => {
    await phone.goto('about:blank');
    await start(phone, server.url());
    await play(phone, [1000]);
    await phone.back();
    await sleep(1500);
    const h = await phone.historyLength();
    assert.equal(h.url, 'about:blank');
  });
});
