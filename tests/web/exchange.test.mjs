// The pet's file in the browser, by touch only: Export in the settings' Save file panel hands the
// browser a download, and Import on another phone takes that file from the browser's own chooser
// and brings the same pet back. A damaged file and a chooser closed with nothing chosen leave the
// save as it was.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { at, num, play, readSave, start, tap } from './lib/game.mjs';
import { findChromium, Phone, sleep } from './lib/phone.mjs';
import { missing, Server, shots, turtlePet } from './lib/site.mjs';

const skip = !findChromium() ? 'no chromium on PATH' : (missing() ?? false);

const FILE_NAME = 'turtle-pet-save.db';
// The settings and their Save file panel, in the game's screen points.
const gear = [110, 650];
const saveFileButton = [345, 1380];
const exportButton = [345, 1220];
const importButton = [735, 1220];

// What the pet is made of, and what an import must bring over unchanged.
const PET_KEYS = ['money', 'fruit0', 'lvl', 'experience'];
const pet = (save) => Object.fromEntries(PET_KEYS.map((k) => [k, num(save, k)]));
// The whole save but the needs, which decay between two looks, and the keys each start writes anew.
const NEEDS = /^(energy|happy|health|hunger)$|time|sysString/i;
const kept = (save) => Object.fromEntries(Object.entries(save).filter(([k]) => !NEEDS.test(k)));

async function openSaveFile(phone) {
  await play(phone, [...tap(gear, 700), ...tap(saveFileButton, 700)]);
}

// The file the browser downloaded into `dir`, once it is whole.
async function downloaded(phone, dir) {
  const cdp = await phone.browser.target().createCDPSession();
  const done = new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(`no download finished in 20 s; errors:\n${phone.errors.join('\n')}`)), 20000);
    cdp.on('Browser.downloadProgress', (e) => {
      if (e.state === 'completed') {
        clearTimeout(timer);
        resolve();
      } else if (e.state === 'canceled') reject(new Error('the download was cancelled'));
    });
  });
  await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: dir, eventsEnabled: true });
  // An object: an async function's promise would wait for the download before the tap that makes it.
  return { done };
}

// Import on the phone's Save file panel, with `answer` given the browser's chooser.
async function importWith(phone, answer) {
  const chooser = phone.page.waitForFileChooser({ timeout: 10000 });
  await phone.tap(...importButton);
  await answer(await chooser);
  await sleep(1200);
}

const sql = (file, query) => execFileSync('sqlite3', [file, query], { encoding: 'utf8' }).trim();

describe('the pet as a file in the browser', { skip }, () => {
  let server;
  let tmp;
  let exported;
  let first;

  before(async () => {
    server = await new Server().start();
    tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'tp-web-exchange-'));
  });

  after(async () => {
    await server?.close();
    if (tmp) fs.rmSync(tmp, { recursive: true, force: true });
  });

  test('Export downloads the pet as turtle-pet-save.db, a file the desktop game takes', async () => {
    const phone = await new Phone({ shots, name: 'exchange-export' }).launch();
    try {
      await phone.open();
      // A pet of its own: an apple bought, so its coins and items differ from a new one's.
      await start(phone, server.url('seed=4'));
      await play(phone, [...tap(at.guideSkip, 800), ...tap(at.menu), ...tap(at.cell(0)), ...tap(at.cell(0)), ...tap(at.cell(0)), ...tap(at.cell(0), 800)]);
      first = await readSave(phone, server.origin);
      assert.equal(num(first, 'fruit0'), 1, JSON.stringify(first));

      await start(phone, server.url('seed=4'));
      await openSaveFile(phone);
      const dir = path.join(tmp, 'downloads');
      fs.mkdirSync(dir);
      const download = await downloaded(phone, dir);
      await phone.tap(...exportButton);
      await download.done;
      await sleep(800);
      await phone.shot('after-export');
      assert.deepEqual(fs.readdirSync(dir), [FILE_NAME]);
      exported = path.join(tmp, FILE_NAME);
      fs.copyFileSync(path.join(dir, FILE_NAME), exported);

      assert.equal(sql(exported, "SELECT value FROM meta WHERE name = 'game'"), 'turtle-pet');
      // The desktop game takes it whole: the same pet, imported into a folder of its own.
      const desktop = path.join(tmp, 'desktop');
      execFileSync(turtlePet, ['--headless', '--save-dir', desktop, '--import-save', exported], { stdio: 'pipe' });
      const dump = execFileSync(turtlePet, ['--save-dir', desktop, '--dump-save'], { encoding: 'utf8' });
      const rows = Object.fromEntries(dump.split('\n').map((l) => l.split('\t')).filter((r) => r.length === 3).map(([k, type, value]) => [k, { type, value }]));
      assert.deepEqual(pet(rows), pet(first));
      assert.deepEqual(phone.errors, []);
    } finally {
      await phone.close();
    }
  });

  test('Import on a new phone brings the exported pet back; a damaged file or no file changes nothing', async (t) => {
    assert.ok(exported, 'the export before made no file');
    const phone = await new Phone({ shots, name: 'exchange-import' }).launch();
    try {
      await phone.open();
      await start(phone, server.url('seed=9'));
      await play(phone, [...tap(at.guideSkip, 800)]);
      const own = await readSave(phone, server.origin);
      assert.notDeepEqual(pet(own), pet(first), 'the new phone already had the pet');

      await start(phone, server.url('seed=9'));
      await openSaveFile(phone);
      await importWith(phone, (chooser) => chooser.accept([exported]));
      await phone.waitForConsole(/Imported the save from/);
      // The home scene loads again with the pet brought in: its panel is closed, so open it to show.
      await sleep(800);
      await openSaveFile(phone);
      await phone.shot('after-import');
      const brought = await readSave(phone, server.origin);
      assert.deepEqual(pet(brought), pet(first), JSON.stringify(brought));

      const cases = [
        ['cut short', (bytes) => bytes.subarray(0, Math.floor(bytes.length / 2))],
        ['with its header flipped', (bytes) => {
          const b = Buffer.from(bytes);
          for (let i = 0; i < 16; i++) b[i] ^= 0xff;
          return b;
        }],
        // A whole SQLite file, its coins raised behind its check sum.
        ['with a row changed', (bytes, file) => {
          fs.writeFileSync(file, bytes);
          sql(file, "UPDATE save SET value = '999999' WHERE key = 'money'");
          return fs.readFileSync(file);
        }],
      ];
      for (const [name, damage] of cases) {
        await t.test(`a file ${name} is refused`, async () => {
          const bad = path.join(tmp, `damaged-${name.replace(/\s/g, '-')}.db`);
          fs.writeFileSync(bad, damage(fs.readFileSync(exported), bad));
          await start(phone, server.url('seed=9'));
          await openSaveFile(phone);
          const since = phone.console.length;
          await importWith(phone, (chooser) => chooser.accept([bad]));
          const refused = await phone.waitForConsole(/Import refused/, 5000, since);
          // Named as the player named it, not by where the page keeps it.
          assert.match(refused.text, new RegExp(`refused: ${path.basename(bad)}\\b`));
          await phone.shot(`refused-${name.replace(/\s/g, '-')}`);
          const after = await readSave(phone, server.origin);
          assert.deepEqual(kept(after), kept(brought));
        });
      }

      await t.test('the chooser closed with no file changes nothing', async () => {
        await start(phone, server.url('seed=9'));
        await openSaveFile(phone);
        const since = phone.console.length;
        await importWith(phone, (chooser) => chooser.cancel());
        await phone.shot('cancelled');
        assert.ok(!phone.console.slice(since).some((l) => /Imported the save|Import refused/.test(l.text)));
        const after = await readSave(phone, server.origin);
        assert.deepEqual(kept(after), kept(brought));
      });
      assert.deepEqual(phone.errors.filter((e) => !/Import refused/.test(e)), []);
    } finally {
      await phone.close();
    }
  });
});
