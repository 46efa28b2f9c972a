// The page as an installed web app and a screen saver: its manifest and
// worker found, its start with no network after one visit and a new build
// taken when served, the screen kept awake and the pointer hidden.

import assert from 'node:assert/strict';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';

import { serve } from './harness.mjs';
import { canvas_pixels, difference, memory_pictures, open_page, pause, start_pages,
  stop_pages } from './pages.mjs';

const TIME = '10:42:07';

before(start_pages);
after(stop_pages);

test('the page installs, starts with no network after one visit, and takes a new build', async () => {
  const folder = mkdtempSync(path.join(os.tmpdir(), 'quombel-site-'));
  cpSync(process.env.QUOMBEL_SITE, folder, { recursive: true });
  const site = await serve(folder);
  const [expected] = memory_pictures(`time=${TIME}`, ['']);
  const firsts = [];
  const { page, state } = await open_page(`time=${TIME}`, {
    site,
    worker: true,
    on_wait: async (page) => {
      firsts.push(difference(await canvas_pixels(page), 640, expected, 1));
    },
  });
  try {
    while (state.waits < 1) await pause(20);
    const kept = await page.evaluate(async () => {
      await Promise.race([navigator.serviceWorker.ready,
        new Promise((resolve) => setTimeout(resolve, 10000))]);
      return (await (await caches.open('quombel')).keys()).length;
    });
    const client = await page.createCDPSession();
    const { installabilityErrors } = await client.send('Page.getInstallabilityErrors');
    const { url } = await client.send('Page.getAppManifest');
    // A new build served: its page is the one that runs.
    const index = path.join(folder, 'index.html');
    writeFileSync(index, readFileSync(index, 'utf8').replace('<title>quombel</title>',
      '<title>quombel, a new build</title>'));
    await page.reload();
    while (state.waits < 2) await pause(20);
    const title_online = await page.title();
    // No network at all: the server gone.
    site.server.close();
    site.server.closeAllConnections();
    await page.reload();
    for (let tries = 0; tries < 200 && state.waits < 3; ++tries) await pause(20);
    const title_offline = await page.title();
    assert.deepEqual(state.failures, []);
    assert.deepEqual(installabilityErrors, []);
    assert.equal(url, `${site.address}quombel.webmanifest`);
    assert.equal(kept, 11, 'the files the worker keeps');
    assert.equal(title_online, 'quombel, a new build');
    assert.equal(title_offline, 'quombel, a new build');
    assert.equal(state.waits, 3, 'the page did not start with no network');
    assert.deepEqual(firsts, [null, null, null], 'the first question, each time');
  } finally {
    await page.close();
    site.server.close();
    rmSync(folder, { recursive: true });
  }
});

test('as a screen saver and in full screen the screen is kept awake and the pointer hidden',
  async () => {
    // The page's requests for a lock, as the test's own lock records them.
    const record_locks = (page) => page.evaluateOnNewDocument(() => {
      window.locks = [];
      navigator.wakeLock.request = async (type) => {
        const lock = new EventTarget();
        lock.type = type;
        lock.released = false;
        lock.release = async () => {
          lock.released = true;
          lock.dispatchEvent(new Event('release'));
        };
        window.locks.push(lock);
        return lock;
      };
    });
    const state_of = (page) => page.evaluate(() => ({
      locks: window.locks.map((lock) => `${lock.type}${lock.released ? ' released' : ''}`),
      cursor: getComputedStyle(document.getElementById('screen')).cursor,
    }));
    const saver = await open_page(`saver&time=${TIME}`, { prepare: record_locks });
    while (saver.state.waits < 1) await pause(20);
    const as_saver = await state_of(saver.page);
    await saver.page.close();
    const windowed = await open_page(`time=${TIME}`, { prepare: record_locks });
    while (windowed.state.waits < 1) await pause(20);
    const in_window = await state_of(windowed.page);
    await windowed.page.click('#full');
    await windowed.page.waitForFunction(() => document.fullscreenElement !== null);
    await pause(100);
    const full = await state_of(windowed.page);
    await windowed.page.evaluate(() => document.exitFullscreen());
    await windowed.page.waitForFunction(() => document.fullscreenElement === null);
    await pause(100);
    const back = await state_of(windowed.page);
    await windowed.page.close();
    assert.deepEqual(as_saver, { locks: ['screen'], cursor: 'none' });
    assert.deepEqual(in_window, { locks: [], cursor: 'auto' });
    assert.deepEqual(full, { locks: ['screen'], cursor: 'none' });
    assert.deepEqual(back, { locks: ['screen released'], cursor: 'auto' });
  });
