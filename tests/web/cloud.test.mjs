// The game and the server that served it: a player registers through the account forms with the
// phone's keyboard, plays a climber run, and the rankings it posted to come back from the same
// turtle-cloud, with no address set anywhere.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { at, form, play, register, start, state, tap, waitFor } from './lib/game.mjs';
import { findChromium, Phone, sleep } from './lib/phone.mjs';
import { missing, Server, shots } from './lib/site.mjs';

// The verifier's verdict on the first run posted on `board`, from the server's log.
async function serverVerdict(server, board, ms) {
  const end = Date.now() + ms;
  for (;;) {
    const posted = /verifier: run (\d+) of \S+ on (\w+) posted/g;
    const ids = [...server.log.matchAll(posted)].filter((m) => m[2] === board).map((m) => m[1]);
    for (const m of server.log.matchAll(/verifier: run (\d+) of \S+ (accepted|rejected): ([^\n]*)/g))
      if (ids.includes(m[1])) return { state: m[2], detail: m[3] };
    if (Date.now() > end) throw new Error(`no verdict on a ${board} run in ${ms} ms; the server's log:\n${server.log}`);
    await sleep(100);
  }
}

const skip = !findChromium() ? 'no chromium on PATH' : missing() ?? false;

describe('signed in to the serving turtle-cloud', { skip }, () => {
  let server;
  let phone;

  before(async () => {
    server = await new Server().start();
    phone = await new Phone({ shots, name: 'cloud' }).launch();
    await phone.open();
  });

  after(async () => {
    await phone?.close();
    await server?.close();
  });

  test('register with the phone keyboard, post a climber score, see the rankings keep only what the server replayed', async (t) => {
    await start(phone, server.url('seed=3&verbose'));
    await register(phone, { nickname: 'Ala', email: 'ala@example.com', password: 'turtle-pass' });
    await play(phone, [...tap(form.close), ...tap(at.roomLeft), ...tap(at.roomLeft), ...tap(at.menu), ...tap(at.cell(1), 1200)]);
    await waitFor(phone, 'the climber', (s) => s.scene === 3);
    // A finger held on the ledge below the turtle keeps it bouncing there.
    const p = await phone.toPage(540, 1452);
    await phone.fingerDown(0, p.x, p.y);
    await sleep(200);
    await phone.fingerMove(0, p.x + 2, p.y);
    await sleep(5000);
    await phone.fingerUp(0);
    // On a loaded machine the turtle may have missed the ledge and the run ended by itself: its
    // panel is up then, and a back would leave it for home.
    if (!phone.console.some((l) => /Run over: /.test(l.text))) await phone.back();
    await sleep(1500);
    await phone.shot('climber-panel');
    // The run went to the server that served the page, which replayed it with the desktop build.
    // A run from the page does not yet always replay alike (docs/controls.md, "One run, two
    // builds"): a verified score ranks, a rejected one must never show.
    const verdict = await serverVerdict(server, 'JumpUp', 20000);
    const since = phone.console.length;
    await play(phone, tap(form.rankingButton, 300));
    if (verdict.state === 'accepted') {
      const row = await phone.waitForConsole(/Ala: \d/, 15000, since);
      assert.match(row.text, /Ala: \d/);
    } else {
      t.diagnostic(`the page's climb was rejected on replay: ${verdict.detail}`);
      await sleep(3000);
      assert.ok(!phone.console.slice(since).some((l) => /Ala: \d/.test(l.text)), 'a rejected score is no ranking entry');
    }
    await sleep(800);
    await phone.shot('rankings');
    assert.equal((await state(phone)).scene, 3);
    assert.deepEqual(phone.errors, [], 'no errors on the console');
  });
});
