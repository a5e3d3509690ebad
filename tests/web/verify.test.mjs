// Every minigame's run played on the phone verifies on the server: one player signs up, plays each
// game for a few seconds with real touches, ends it, and the server replays the posted proof with
// the DESKTOP build. A run only ranks once its replay came out as claimed, so each row looks for its
// verdict in the server's log and for its score in the ranking the server then wrote.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { at, form, play, register, start, tap, waitFor } from './lib/game.mjs';
import { findChromium, Phone, sleep } from './lib/phone.mjs';
import { missing, Server, shots } from './lib/site.mjs';

const skip = !findChromium() ? 'no chromium on PATH' : missing() ?? false;

const player = { email: 'vera@example.com', password: 'turtle-pass', nickname: 'Vera' };

// One row a minigame: its scene, its board and a few seconds of play in its own screen points
// (a landscape scene's as it is drawn, 1920 x 1080). Each run is then ended by the back gesture,
// unless the game ended it already.
const hold = (x, y, ms) => [{ down: [x, y] }, ms, { up: true }];
const games = [
  { name: 'the climber', scene: 3, cell: 1, board: 'JumpUp', steps: [...hold(540, 1452, 4000)] },
  { name: 'the food catch', scene: 2, cell: 0, board: 'FoodCatch',
    steps: [300, { drag: [[540, 1700], [800, 1700]], ms: 900 }, { drag: [[800, 1700], [300, 1700]], ms: 1500 }, { drag: [[300, 1700], [700, 1700]], ms: 1500 }] },
  { name: 'the skate runner', scene: 4, cell: 2, board: 'Skate', steps: [...tap([960, 710], 1200), ...Array(14).fill(tap([1800, 1000], 600)).flat()] },
  { name: 'the dinghy hop', scene: 5, cell: 3, board: 'Dinghy', steps: [...tap([300, 1200], 700), ...tap([300, 1200], 800), ...tap([800, 1200], 1000), ...tap([300, 1200], 1000)] },
  { name: 'the face tiles', scene: 6, cell: 4, board: 'Tiles', steps: [...tap([540, 1140], 600), ...tap([291, 751], 900), ...tap([789, 1249], 900), ...tap([291, 1249], 900), ...tap([789, 751], 900)] },
  { name: 'the jet flyer', scene: 7, cell: 5, board: 'TurtleJet', steps: Array(16).fill(tap([540, 960], 260)).flat() },
];

// Not yet true, so its tests run as todos (their failures are shown, not counted): a run played here is at
// times replayed by the desktop build to another score (seen on the climber, the food catch and the dinghy hop);
// the skate runner and the jet flyer do not yet score in their few seconds, so post nothing;
// see docs/controls.md, "One run, two builds".
const todo = 'a web run does not always replay to its claim on the desktop build';

describe('every minigame played on the phone verifies on the server', { skip }, () => {
  let server;
  let phone;

  before(async () => {
    server = await new Server().start();
    phone = await new Phone({ shots, name: 'verify' }).launch();
    await phone.open();
  });

  after(async () => {
    await phone?.close();
    await server?.close();
  });

  async function api(route, body, token) {
    const res = await fetch(`${server.origin}${route}`, {
      method: 'POST',
      headers: { 'content-type': 'application/json', ...(token ? { authorization: `Bearer ${token}` } : {}) },
      body: JSON.stringify(body),
    });
    return { status: res.status, body: await res.json() };
  }

  // The verifier's lines in the server's log: each posted run's board, then its verdict.
  function verdicts() {
    const boards = new Map([...server.log.matchAll(/verifier: run (\d+) of \S+ on (\w+) posted/g)].map((m) => [m[1], m[2]]));
    const out = {};
    for (const m of server.log.matchAll(/verifier: run (\d+) of \S+ (accepted|rejected): ([^\n]*)/g))
      out[boards.get(m[1])] = { state: m[2], detail: m[3] };
    return { posted: [...boards.values()], out };
  }

  async function until(what, ok, ms) {
    const end = Date.now() + ms;
    while (!ok()) {
      if (Date.now() > end) throw new Error(`${what} never came; the server's log:\n${server.log}\nthe page's last lines:\n${phone.console.slice(-60).map((l) => l.text).join('\n')}`);
      await sleep(100);
    }
  }

  async function gesture(steps) {
    for (const s of steps) {
      if (s.down) {
        const p = await phone.toPage(...s.down);
        await phone.fingerDown(0, p.x, p.y);
        await sleep(150);
        await phone.fingerMove(0, p.x + 2, p.y);
      } else if (s.up) await phone.fingerUp(0);
      else await play(phone, [s]);
    }
  }

  test('sign up once, then each minigame in a row: played, ended, posted', { todo }, async () => {
    await start(phone, server.url('seed=3&verbose'));
    await register(phone, player);
    // Home, then the games room's list, where the games stand in the menu's order.
    await play(phone, [...tap(form.close), ...tap(at.roomLeft), ...tap(at.roomLeft)]);
    for (const g of games) {
      await play(phone, [...tap(at.menu), ...tap(at.cell(g.cell), 1200)]);
      await waitFor(phone, g.name, (s) => s.scene === g.scene);
      await sleep(500);
      await gesture(g.steps);
      await phone.shot(`${g.board}-played`);
      await phone.back();
      // A row whose proof never comes fails on its own below; the next game is still played.
      await until(`${g.name}'s proof on the server`, () => verdicts().posted.includes(g.board), 15000).catch(() => {});
      await phone.shot(`${g.board}-over`);
      // The game opened afresh at home: how many backs lead there differs from game to game.
      // It opens in the room it was left in, the games room.
      await start(phone, server.url('verbose'));
      await sleep(2000);
      await phone.shot(`${g.board}-home-again`);
    }
    assert.deepEqual(phone.errors, [], 'no errors on the console');
  });

  for (const g of games) {
    test(`${g.name}'s run, replayed by the desktop build, is accepted and ranks`, { todo }, async () => {
      await until(`${g.name}'s verdict`, () => verdicts().out[g.board], 20000);
      const v = verdicts().out[g.board];
      assert.equal(v.state, 'accepted', `${g.board}: ${v.detail}`);
      const token = (await api('/v1/auth/signin', { email: player.email, password: player.password })).body.token;
      const board = await api('/v1/db/children', { path: `scoreboards/${g.board}`, limitToLast: 10 }, token);
      assert.equal(board.status, 200, JSON.stringify(board.body));
      const mine = board.body.children.find((c) => c.key === player.nickname);
      assert.ok(mine && mine.value > 0, `the ranking holds the verified score: ${JSON.stringify(board.body)}`);
      assert.equal(`${mine.value} on ${g.board}`, v.detail);
    });
  }
});
