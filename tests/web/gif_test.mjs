// The page's Save GIF in headless Chromium: its download read back by giflib
// (e2e_gif_picture), frame by frame, against the pictures the in-memory
// backend computes for the same run; how it starts, ends and is named, what
// the page says of it, the keyboard's way to it and its limit.

import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { crc32 } from 'node:zlib';

import { gif_name, saved_words } from '../../web/save_gif.js';
import { PALETTE, ended, memory_pictures, open_page, pause, start_pages, stop_pages, type } from
  './pages.mjs';

const TIME = '10:42:07';
// Random number 3, colorblind 1, speed 1000 (a wait of 10 ms after every
// pass), drug 0: the drawing from the first wait.
const ADDRESS = `answers=3,1,1000,0&time=${TIME}`;
const NAME = 'quombel_answers=3,1,1000,0_time=10.42.07.00.gif';

// The folders the pages' downloads went to, gone once the tests are done.
const folders = [];

before(start_pages);
after(async () => {
  await stop_pages();
  for (const folder of folders) rmSync(folder, { recursive: true, force: true });
});

// A new folder for a page's downloads, for the test to look into.
function download_folder() {
  const folder = mkdtempSync(path.join(os.tmpdir(), 'quombel-gif-'));
  folders.push(folder);
  return folder;
}

// Opens the page at address as open_page does, its downloads going to folder.
function open_saving(address, folder, on_wait, prepare = async () => {}) {
  return open_page(address, {
    on_wait,
    prepare: async (page) => {
      const client = await page.createCDPSession();
      await client.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: folder });
      await prepare(page);
    },
  });
}

// The names of the files downloaded into folder, once there are count.
async function downloaded(folder, count) {
  for (let tries = 0; tries < 200; ++tries) {
    const names = readdirSync(folder).filter((name) => !name.endsWith('.crdownload')).sort();
    if (names.length >= count) return names;
    await pause(50);
  }
  return readdirSync(folder);
}

// The GIF as giflib reads it: its screen, palette and frames (each with the
// CRC-32 of the whole picture once drawn), and the last picture.
function read_gif(file) {
  const out = `${file}.last`;
  const lines = execFileSync(process.env.QUOMBEL_GIF_PICTURE, [file, out], { encoding: 'utf8' })
    .trim().split('\n').map((line) => line.split(' '));
  const gif = {
    screen: lines.find(([what]) => what === 'screen').slice(1).join(' '),
    palette: lines.filter(([what]) => what === 'colour').map((line) => line.slice(1).map(Number)),
    frames: lines.filter(([what]) => what === 'frame').map(([, x, y, width, height, delay, ,
      crc]) => ({ rect: [x, y, width, height].map(Number), delay: Number(delay), crc: Number(crc) })),
    last: readFileSync(out),
    size: readFileSync(file).length,
  };
  rmSync(out);
  return gif;
}

test('the download is named after the run\'s link, and what is said of it', () => {
  const names = [
    [null, 'quombel.gif'],
    ['', 'quombel.gif'],
    [`answers=3,1,1000,0&time=${TIME}.00`, NAME],
    ['saver&answers=a%20b,/x\\y,0,0&time=01:02:03.04',
      'quombel_saver_answers=a_b,_x_y,0,0_time=01.02.03.04.gif'],
    ['answers=%E2%96%AC,0,0,0', 'quombel_answers=_,0,0,0.gif'],
    ['answers=%E2%96%AC%zz', 'quombel_answers=_E2_96_AC_zz.gif'],  // not an escape: as it is
    [`answers=${'9'.repeat(300)}`, `quombel_answers=${'9'.repeat(142)}.gif`],
  ];
  for (const [run, name] of names) assert.equal(gif_name(run), name, run);
  assert.equal(saved_words(0, false), 'Nothing was recorded.');
  assert.equal(saved_words(3000, false), 'Saved, 3 KB.');
  assert.equal(saved_words(16 * 1024 * 1024, true), 'Saved at its 16 MB limit, 16384 KB.');
  assert.equal(saved_words(150_000, true, 160 * 1024), 'Saved at its 160 KB limit, 146 KB.');
});

function said(page) {
  return page.evaluate(() => ({ button: document.getElementById('gif').textContent,
    said: document.getElementById('gif_said').textContent }));
}

// What the page says of a recording once the program has handed it over
// (from its own thread, a moment after the press that ended it).
async function said_once_saved(page) {
  await page.waitForFunction(() =>
    !document.getElementById('gif_said').textContent.startsWith('Recording'));
  return said(page);
}

test('Save GIF records from its press to the next, named after the run\'s link: its first and ' +
  'last frames are the in-memory pictures, its delays the time between', async () => {
  // Pressed at wait 2, again at wait 8; 'q' ends the drawing, a key the closing screen.
  const expected = memory_pictures(ADDRESS, ['', '', '', '', '', '', '', '', 'q']);
  const folder = download_folder();
  const words = [];
  const { page, state } = await open_saving(ADDRESS, folder, async (page, n) => {
    // The page shows a frame at most every 16.7 ms, and a GIF joins a frame
    // shown within 20 ms of the last to it: held a moment at waits 1 and 2,
    // the run shows wait 2's picture there, and its next frame comes after
    // the first is kept.
    if (n === 1) await pause(20);
    if (n === 2 || n === 8) {
      await page.click('#gif');
      words.push(await (n === 2 ? said(page) : said_once_saved(page)));
      if (n === 2) await pause(30);
    }
    if (n === 9) await type(page, 'q');
    if (n > 9) await type(page, 'x');
  }, (page) => page.evaluateOnNewDocument(() => {
    // When each press came, on the page's clock.
    window.presses = [];
    document.addEventListener('click', (event) => {
      if (event.target.id === 'gif') window.presses.push(performance.now());
    }, true);
  }));
  const end = await ended(page);
  const names = await downloaded(folder, 1);
  const presses = await page.evaluate(() => window.presses);
  await page.close();
  assert.deepEqual(state.failures, []);
  assert.equal(end.status, 0, 'the keys still reach the program after a click');
  assert.deepEqual(words, [
    { button: 'Stop and save GIF', said: 'Recording: press again to save.' },
    { button: 'Save GIF', said: words[1].said }]);
  assert.deepEqual(names, [NAME]);
  const gif = read_gif(path.join(folder, NAME));
  assert.equal(words[1].said, `Saved, ${Math.round(gif.size / 1024)} KB.`);
  assert.equal(gif.screen, '640 480 GIF89a 1');
  assert.deepEqual(gif.palette, PALETTE);
  assert.ok(gif.frames.length >= 2, `${gif.frames.length} frames`);
  assert.deepEqual(gif.frames[0].rect, [0, 0, 640, 480]);
  assert.equal(gif.frames[0].crc, crc32(expected[1]), 'the first frame is wait 2\'s picture');
  assert.ok(gif.last.equals(expected[7]), 'the last frame is wait 8\'s picture');
  // Each frame shown until the next, the last until the second press.
  const shown = gif.frames.reduce((sum, frame) => sum + frame.delay, 0) * 10;
  const between = presses[1] - presses[0];
  assert.ok(Math.abs(shown - between) <= 20, `${shown} ms of frames for ${between} ms`);
});

test('the run\'s end ends a recording and saves it; after it the keyboard reaches Save GIF, ' +
  'which records the last picture', async () => {
  const expected = memory_pictures(ADDRESS, ['', 'q']);
  const folder = download_folder();
  const { page, state } = await open_saving(ADDRESS, folder, async (page, n) => {
    if (n === 1) await page.click('#gif');
    if (n === 2) await type(page, 'q');
    if (n > 2) await type(page, 'x');
  });
  const end = await ended(page);
  const first = await downloaded(folder, 1);
  // Read, then out of the way of the second, which has the same name.
  const gif = first.length ? read_gif(path.join(folder, NAME)) : null;
  for (const name of first) rmSync(path.join(folder, name));
  const reached = [];
  for (let i = 0; i < 8 && reached.at(-1) !== 'gif'; ++i) {
    await page.keyboard.press('Tab');
    reached.push(await page.evaluate(() => document.activeElement.id));
  }
  await page.keyboard.press('Enter');
  const recording = await said(page);
  await pause(300);
  await page.keyboard.press('Enter');
  const names = await downloaded(folder, 1);
  const stopped = await said(page);
  await page.close();
  assert.deepEqual(state.failures, []);
  assert.equal(end.status, 0);
  assert.deepEqual(first, [NAME]);
  assert.ok(gif.last.equals(expected[2]), 'the last frame is the closing picture');
  assert.equal(reached.at(-1), 'gif', `Tab reached ${reached}`);
  assert.equal(recording.button, 'Stop and save GIF');
  assert.equal(stopped.button, 'Save GIF');
  assert.deepEqual(names, [NAME]);
  const still = read_gif(path.join(folder, NAME));
  assert.equal(still.frames.length, 1);
  assert.ok(still.last.equals(expected[2]));
  assert.ok(still.frames[0].delay >= 25, `shown for ${still.frames[0].delay} hundredths`);
});

test('a recording that reaches its limit ends there, whole, saved, and the page says so',
  async () => {
    // The first frame, the whole picture, is some 130 KB; then the drawing's changes.
    const limit = 160 * 1024;
    const folder = download_folder();
    let saved = null;
    const { page, state } = await open_saving(ADDRESS, folder, async (page, n) => {
      if (n === 1) await page.click('#gif');
      if (saved === null && readdirSync(folder).some((name) => name.endsWith('.gif'))) saved = n;
      if (saved !== null || n > 400) await type(page, n % 2 ? 'q' : 'x');
    }, (page) => page.evaluateOnNewDocument((limit) => {
      window.quombel_gif_limit = limit;
    }, limit));
    const end = await ended(page);
    const names = await downloaded(folder, 1);
    const words = await said(page);
    await page.close();
    assert.deepEqual(state.failures, []);
    assert.equal(end.status, 0);
    assert.notEqual(saved, null, 'saved before the run ended');
    assert.deepEqual(names, [NAME]);
    const gif = read_gif(path.join(folder, NAME));
    assert.ok(gif.size <= limit, `${gif.size} bytes`);
    assert.ok(gif.frames.length >= 2, `${gif.frames.length} frames`);
    assert.equal(words.said, `Saved at its 160 KB limit, ${Math.round(gif.size / 1024)} KB.`);
    assert.equal(words.button, 'Save GIF');
  });
