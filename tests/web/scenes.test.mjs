// Every scene of the program's scene table opened in the browser by its page argument, as
// `--scene` opens it on the desktop: it draws, the console shows no error, and on the phone's
// screen its smallest touch target and smallest text (120 and 36 canvas units, which the desktop
// tests hold every scene to) come out at a size a finger hits and an eye reads.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { start, state } from './lib/game.mjs';
import { findChromium, Phone, PHONE, sleep } from './lib/phone.mjs';
import { missing, repo, Server, shots } from './lib/site.mjs';

const skip = !findChromium() ? 'no chromium on PATH' : missing() ?? false;

// The table as the program has it, so a scene added there is opened here too.
const table = [...fs.readFileSync(path.join(repo, 'src/app/SceneTable.cpp'), 'utf8').matchAll(/\{(\d+),\s*"(\w+)"/g)].map(
  (m) => ({ index: Number(m[1]), name: m[2] }),
);

// A finger's pad covers some 9 mm, 44 CSS pixels and more on every phone's browser; text under
// 12 CSS pixels is small print.
const FINGER_CSS = 44;
const READABLE_CSS = 12;

describe('every scene in the browser', { skip }, () => {
  let server;
  let phone;

  before(async () => {
    server = await new Server().start();
    phone = await new Phone({ shots, name: 'scene' }).launch();
    await phone.open();
  });

  after(async () => {
    await phone?.close();
    await server?.close();
  });

  test('the scene table was read', () => assert.ok(table.length >= 8 && table.some((s) => s.index === 0), JSON.stringify(table)));

  for (const scene of table) {
    test(`${scene.index} ${scene.name} loads, draws and reads at phone size`, async () => {
      phone.errors.length = 0;
      await start(phone, server.url(`scene=${scene.index}&seed=1`), scene.index);
      await sleep(1500);
      const s = await state(phone);
      assert.equal(s.scene, scene.index);
      await phone.shot(scene.name);
      const b = await phone.canvasBox();
      // The canvas's own frame (a turned one measures the other way round on the page).
      const [cssW, cssH] = s.rotated ? [b.height, b.width] : [b.width, b.height];
      const unitsWide = s.landscape ? 1920 : 1080;
      const cssPerUnit = cssW / unitsWide;
      assert.ok(Math.abs(cssW / cssH - (s.landscape ? 16 / 9 : 9 / 16)) < 0.01, `shape ${cssW} x ${cssH}`);
      assert.ok(Math.abs(b.width - PHONE.width) < 1 || Math.abs(b.height - PHONE.height) < 1, `fills the phone: ${JSON.stringify(b)}`);
      assert.ok(120 * cssPerUnit >= FINGER_CSS, `a 120-unit target is ${(120 * cssPerUnit).toFixed(1)} CSS px`);
      assert.ok(36 * cssPerUnit >= READABLE_CSS, `36-unit text is ${(36 * cssPerUnit).toFixed(1)} CSS px`);
      assert.equal(b.pixelWidth, Math.round(cssW * PHONE.deviceScaleFactor), 'drawn at the pixel ratio');
      assert.deepEqual(phone.errors, [], 'no errors on the console');
    });
  }
});
