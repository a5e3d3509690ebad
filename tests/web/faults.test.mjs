// A phone ends a browser without asking: the tab closed in the middle of a run, the browser's
// process killed in the middle of buying. What was committed is there afterwards; a purchase is
// both its coins and its item or neither.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { at, num, play, readSave, start, tap, waitFor } from './lib/game.mjs';
import { findChromium, Phone, sleep } from './lib/phone.mjs';
import { missing, Server, shots } from './lib/site.mjs';

const skip = !findChromium() ? 'no chromium on PATH' : missing() ?? false;
const APPLE = 4; // a new pet's 100 coins buy 25

// From home on a pet that has seen its guide: the shop's apple, shown and ready to buy.
const toTheApple = [...tap(at.menu), ...tap(at.cell(0)), ...tap(at.cell(0)), ...tap(at.cell(0))];

describe('the save when the browser goes away', { skip }, () => {
  let server;
  let profile;
  let phone;

  before(async () => {
    server = await new Server().start();
  });

  after(async () => {
    await phone?.close();
    await server?.close();
    if (profile) fs.rmSync(profile, { recursive: true, force: true });
  });

  async function relaunch(name) {
    phone = await new Phone({ profile, shots, name }).launch();
    await phone.open();
  }

  test('the tab closed in the middle of a run keeps everything committed before', async () => {
    profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tp-phone-tab-'));
    await relaunch('tab-closed');
    await start(phone, server.url('seed=3'));
    await play(phone, [...tap(at.guideSkip, 1200), ...toTheApple, ...tap(at.cell(0)), ...tap(at.cell(0)), ...tap(at.menuBack)]);
    await play(phone, [...tap(at.menuBack), ...tap(at.menuClose), ...tap(at.roomLeft), ...tap(at.roomLeft), ...tap(at.menu), ...tap(at.cell(0), 1500)]);
    await waitFor(phone, 'the food catch', (s) => s.scene === 2);
    await play(phone, [{ drag: [[540, 1700], [300, 1700]], ms: 800 }, { shot: 'mid-run' }]);
    await phone.page.close();
    const page = await phone.browser.newPage();
    await phone.attach(page);
    const save = await readSave(phone, server.origin);
    assert.equal(num(save, 'fruit0'), 2, JSON.stringify(save));
    assert.equal(num(save, 'money'), 100 - 2 * APPLE);
    assert.equal(num(save, 'RoomID'), 3);
    await phone.close();
    fs.rmSync(profile, { recursive: true, force: true });
    profile = null;
  });

  // Each round buys apples as fast as a finger taps and kills the browser at a different moment
  // of it; whatever survived, the coins and the apples add up to the 100 coins of the start.
  test('the browser killed during purchases: every purchase is its coins and its apple, or neither', async (t) => {
    profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tp-phone-kill-'));
    let bought = 0;
    for (const [round, killAfterMs] of [130, 420, 777].entries()) {
      await relaunch(`kill-${round}`);
      await start(phone, server.url(`seed=${round + 1}`));
      await play(phone, [...(round === 0 ? tap(at.guideSkip, 1500) : []), ...toTheApple]);
      const [x, y] = at.cell(0);
      const p = await phone.toPage(x, y);
      const tapping = (async () => {
        for (;;) await phone.tapAt(p.x, p.y, 30).then(() => sleep(40));
      })().catch(() => {});
      await sleep(killAfterMs);
      await phone.kill();
      await tapping;
      await relaunch(`kill-${round}-after`);
      const save = await readSave(phone, server.origin);
      const apples = num(save, 'fruit0') ?? 0;
      assert.equal(num(save, 'money') + APPLE * apples, 100, `round ${round}: ${JSON.stringify(save)}`);
      assert.ok(apples >= bought, `round ${round}: apples bought earlier are kept (${apples} < ${bought})`);
      t.diagnostic(`round ${round}: killed ${killAfterMs} ms into the taps, ${apples} apples and ${num(save, 'money')} coins after`);
      bought = apples;
      await phone.close();
    }
    assert.ok(bought > 0, 'some purchase reached the save before a kill');
  });
});
