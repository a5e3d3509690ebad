// Kept on the phone's home screen, the game starts with no network: after one visit its service
// worker holds every file, so with the server gone the page still loads, draws home and keeps
// the save.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { at, num, play, readSave, start, tap } from './lib/game.mjs';
import { findChromium, Phone, sleep } from './lib/phone.mjs';
import { missing, Server, shots, site } from './lib/site.mjs';

const noWorker = !fs.existsSync(path.join(site, 'sw.js')) ? `no service worker in ${site}` : false;
const skip = !findChromium() ? 'no chromium on PATH' : missing() ?? noWorker;

describe('offline after one visit', { skip }, () => {
  let server;
  let phone;

  before(async () => {
    server = await new Server().start();
    phone = await new Phone({ shots, name: 'offline' }).launch();
    await phone.open();
  });

  after(async () => {
    await phone?.close();
    await server?.close();
  });

  test('the server gone, the page starts from its cache and keeps the save', async () => {
    await start(phone, server.url('seed=4'));
    await play(phone, [...tap(at.guideSkip, 800), ...tap(at.menu), ...tap(at.cell(0)), ...tap(at.cell(0)), ...tap(at.cell(0)), ...tap(at.cell(0), 800)]);
    // The worker takes the page once it has cached the build.
    await phone.page.waitForFunction(
      async () => {
        const r = await navigator.serviceWorker?.getRegistration();
        return !!(r && r.active && r.active.state === 'activated');
      },
      { timeout: 30000, polling: 250 },
    );
    await sleep(1000);
    await server.stop();
    await start(phone, `${server.origin}/index.html?seed=4`);
    await sleep(1000);
    await phone.shot('offline-home');
    const save = await readSave(phone, server.origin);
    assert.equal(num(save, 'fruit0'), 1, JSON.stringify(save));
    assert.equal(num(save, 'money'), 96);
    // With no network the services say they are unavailable, as on a desktop with no server.
    assert.deepEqual(phone.errors.filter((e) => !/Unavailable|net::ERR_CONNECTION_REFUSED/.test(e)), []);
  });
});
