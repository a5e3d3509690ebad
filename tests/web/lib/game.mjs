// The game in the emulated phone: started from the page, played by touch gestures written in the
// game's screen points (1080 x 1920 from the top-left, as the desktop's input files write them),
// and its save read back with ?dump-save.
import assert from 'node:assert/strict';
import { sleep } from './phone.mjs';

// Where things are at home, on a new pet (the same points an input file would tap).
export const at = {
  guideSkip: [840, 833],
  roomLeft: [99, 1790],
  roomRight: [979, 1790],
  menu: [540, 1790], // the fridge button: the room's list (the games in the games room)
  menuBack: [119, 649],
  menuClose: [959, 649],
  cell: (i) => [156 + 187 * (i % 5), 826 + 227 * Math.floor(i / 5)], // the list's cells, row by row
  itemRest: [880, 1500], // where a picked care item waits
  mouth: [540, 1201],
  account: [940, 830],
};

// A gesture script: each step a tap, a drag or a pause (ms), played in real time.
export async function play(phone, steps) {
  for (const s of steps) {
    if (typeof s === 'number') await sleep(s);
    else if (s.tap) await phone.tap(...s.tap);
    else if (s.drag) await phone.drag(...s.drag[0], ...s.drag[1], s.ms ?? 600);
    else if (s.back) await phone.back();
    else if (s.shot) await phone.shot(s.shot);
    else throw new Error(`unknown step ${JSON.stringify(s)}`);
  }
}

export const tap = (p, after = 450) => [{ tap: p }, after];

// The phone's state as web/phone.js keeps it: the scene shown, the frames drawn.
export function state(phone) {
  return phone.page.evaluate(() => (window.Module && Module.tpPhone ? { ...Module.tpPhone.state } : null));
}

export async function waitFor(phone, what, test, ms = 20000) {
  const end = Date.now() + ms;
  let last;
  for (;;) {
    last = await state(phone);
    if (last && test(last)) return last;
    if (Date.now() > end) throw new Error(`the game never showed ${what}; last state ${JSON.stringify(last)}; errors:\n${phone.errors.join('\n')}`);
    await sleep(50);
  }
}

// Opens the game and waits for its first drawn frame of `scene`.
export async function start(phone, url, scene = 0) {
  await phone.goto(url);
  return waitFor(phone, `a first frame of scene ${scene}`, (s) => s.frames > 0 && s.scene === scene, 30000);
}

// The save as the desktop's --dump-save prints it: key -> { type, value }.
export async function readSave(phone, origin) {
  await phone.goto(`${origin}/index.html?dump-save`);
  const lines = phone.console;
  const row = /^([^\t]+)\t(int|float|string)\t(.*)$/;
  const end = Date.now() + 15000;
  let count = -1;
  let quietSince = Date.now();
  for (;;) {
    const n = lines.filter((l) => row.test(l.text)).length;
    if (n !== count) {
      count = n;
      quietSince = Date.now();
    }
    const done = lines.some((l) => /^Save dumped|program exited|exit\(0\)/i.test(l.text));
    if ((count > 0 && (done || Date.now() - quietSince > 800)) || Date.now() > end) break;
    await sleep(50);
  }
  const save = {};
  for (const l of lines) {
    const m = row.exec(l.text);
    if (m) save[m[1]] = { type: m[2], value: m[3] };
  }
  return save;
}

export const num = (save, key) => (save[key] ? Number(save[key].value) : undefined);

// The account forms' fields and buttons; the sign-in form's close control.
export const form = {
  toRegister: [539, 1048],
  nickname: [540, 480],
  email: [540, 630],
  password: [540, 780],
  again: [540, 930],
  register: [540, 1088],
  close: [939, 369],
  rankingButton: [539, 1022],
};

// Typed with the phone's own keyboard, as a player types.
export async function typeInto(phone, field, text) {
  await phone.tap(...field);
  await sleep(250);
  assert.equal(await phone.page.evaluate(() => document.activeElement?.id), 'tp-keyboard', 'the phone keyboard is up');
  await phone.cdp.send('Input.insertText', { text });
  await sleep(200);
}

// A new player registered through the account forms from home, the guide skipped; the form is
// left open on its signed-in page.
export async function register(phone, { nickname, email, password }) {
  await play(phone, [...tap(at.guideSkip, 800), ...tap(at.account, 800), ...tap(form.toRegister, 800)]);
  await typeInto(phone, form.nickname, nickname);
  await typeInto(phone, form.email, email);
  await typeInto(phone, form.password, password);
  await typeInto(phone, form.again, password);
  await phone.shot('register-form');
  await play(phone, tap(form.register, 300));
  await phone.waitForConsole(/signed in|Registered|new account|User signed/i, 15000).catch(() => {});
  await sleep(2500);
  await phone.shot('registered');
}
