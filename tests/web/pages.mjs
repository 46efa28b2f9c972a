// What the page's browser tests share: the site and headless Chromium, a page
// opened at an address and held at each of its waits, the in-memory pictures
// of a run, the canvas's pixels and where they differ, the end of a run.
//
// QUOMBEL_SITE (the built site), QUOMBEL_TEST_FILES (key_echo.wasm) and
// QUOMBEL_MEMORY_WAITS (the in-memory pictures' program) say where things are.

import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import { decode_png, launch, program_thread, serve } from './harness.mjs';

const HERE = path.dirname(new URL(import.meta.url).pathname);
export const PALETTE = [[0, 0, 0], [0, 0, 170], [0, 170, 0], [0, 170, 170], [170, 0, 0], [170, 0, 170],
  [170, 85, 0], [170, 170, 170], [85, 85, 85], [85, 85, 255], [85, 255, 85], [85, 255, 255],
  [255, 85, 85], [255, 85, 255], [255, 255, 85], [255, 255, 255]];

export const pause = (milliseconds) =>
  new Promise((resolve) => setTimeout(resolve, milliseconds));

// The site served and the browser, for the tests of one file.
export const world = { site: null, browser: null };

export async function start_pages() {
  world.site = await serve(process.env.QUOMBEL_SITE, HERE, process.env.QUOMBEL_TEST_FILES);
  world.browser = await launch();
}

export async function stop_pages() {
  await world.browser?.close();
  world.site?.server.close();
}

// The in-memory pictures at the waits of a run of address, batch n typed at wait n.
export function memory_pictures(address, batches) {
  const folder = mkdtempSync(path.join(os.tmpdir(), 'quombel-web-'));
  try {
    execFileSync(process.env.QUOMBEL_MEMORY_WAITS, [address, folder, ...batches]);
    return batches.concat(['']).map((_, n) => readFileSync(path.join(folder, `wait-${n + 1}.bin`)));
  } finally {
    rmSync(folder, { recursive: true });
  }
}

// Where an RGBA image at scale first differs from a picture of attributes.
export function difference(rgba, width, attributes, scale) {
  for (let y = 0; y < 480 * scale; ++y) {
    for (let x = 0; x < 640 * scale; ++x) {
      const colour = PALETTE[attributes[Math.floor(y / scale) * 640 + Math.floor(x / scale)]];
      const at = (y * width + x) * 4;
      if (rgba[at] !== colour[0] || rgba[at + 1] !== colour[1] || rgba[at + 2] !== colour[2] ||
          rgba[at + 3] !== 255) {
        return `(${x}, ${y}) is ${[...rgba.subarray(at, at + 4)]}, not ${colour}`;
      }
    }
  }
  return null;
}

// The canvas's own pixels, read where the program draws them.
export async function canvas_pixels(page) {
  const base64 = await (await program_thread(page)).evaluate(() => {
    const data = self.quombel_canvas.getContext('2d').getImageData(0, 0, 640, 480).data;
    let text = '';
    for (let i = 0; i < data.length; i += 8192) {
      text += String.fromCharCode(...data.subarray(i, i + 8192));
    }
    return btoa(text);
  });
  return Buffer.from(base64, 'base64');
}

// What the page shows of the canvas, at scale in device pixels.
export async function shown_pixels(page, scale, ratio = 1) {
  const box = await (await page.$('#screen')).boundingBox();
  assert.deepEqual([box.width * ratio, box.height * ratio], [640 * scale, 480 * scale]);
  const image = decode_png(Buffer.from(await page.screenshot({ clip: box, type: 'png' })));
  return image.rgba;
}

// Opens the page at address; on_wait(page, n) runs at its nth wait, the
// program held until it returns. The page's service worker is left out
// (it would answer for files a test keeps from the page) unless worker.
export async function open_page(address, { width = 800, height = 600, ratio = 1,
  on_wait = async () => {}, prepare = async () => {}, site = world.site, touch = false,
  worker = false } = {}) {
  const page = await world.browser.newPage();
  await page.setBypassServiceWorker(!worker);
  await page.setViewport({ width, height, deviceScaleFactor: ratio, hasTouch: touch,
    isMobile: touch });
  await prepare(page);
  // waits: those the run was held at and let go on from, on_wait done.
  const state = { waits: 0, failures: [] };
  await page.exposeFunction('quombel_test_wait', async () => {
    const n = state.waits + 1;
    try {
      await on_wait(page, n);
    } catch (error) {
      state.failures.push(`wait ${n}: ${error.message}`);
    }
    state.waits = n;
  });
  await page.evaluateOnNewDocument(() => {
    window.quombel_at_wait = () => window.quombel_test_wait();
  });
  page.on('pageerror', (error) => state.failures.push(`page: ${error.message}`));
  await page.goto(`${site.address}#${address}`);
  return { page, state };
}

export async function type(page, batch) {
  for (const key of batch) await page.keyboard.press(key === '\r' ? 'Enter' : key);
}

// The run's end: its status and the line the page keeps.
export async function ended(page) {
  await page.waitForFunction(() => document.body.dataset.status !== undefined, { timeout: 20000 });
  return page.evaluate(() => ({
    status: Number(document.body.dataset.status),
    message: document.getElementById('message').textContent,
    again: !document.getElementById('again').hidden,
  }));
}

// Every sound the page makes also goes to an analyser of the test's, one for
// all (which hears them added up), kept hearing by a silent source.
export async function hear_sounds(page) {
  await page.evaluateOnNewDocument(() => {
    const connect = AudioNode.prototype.connect;
    window.analysers = [];
    AudioNode.prototype.connect = function (target, ...rest) {
      if (target instanceof AudioDestinationNode) {
        let [analyser] = window.analysers;
        if (!analyser) {
          analyser = target.context.createAnalyser();
          analyser.fftSize = 2048;
          const silence = new ConstantSourceNode(target.context, { offset: 0 });
          connect.call(silence, analyser);
          silence.start();
          window.analysers.push(analyser);
        }
        connect.call(this, analyser);
      }
      return connect.call(this, target, ...rest);
    };
  });
}

// What is heard over the milliseconds, looked at every 5: the loudest level
// (of all sounds at once), the frequency, and when the sound was
// first and last above 0.05 (milliseconds from the start, or null).
export async function listen(page, milliseconds) {
  return page.evaluate(async (milliseconds) => {
    const heard = { level: 0, hertz: 0, first: null, last: null };
    let most = 0;
    const started = performance.now();
    while (performance.now() - started < milliseconds) {
      await new Promise((resolve) => setTimeout(resolve, 5));
      const [analyser] = window.analysers;
      if (!analyser) continue;
      const size = analyser.fftSize;
      const wave = new Float32Array(size);
      analyser.getFloatTimeDomainData(wave);
      const level = Math.max(...wave.map(Math.abs));
      const at = performance.now() - started;
      if (level > 0.05) {
        heard.first ??= at;
        heard.last = at;
      }
      heard.level = Math.max(heard.level, level);
      // A square wave's frequency by its crossings of zero, in the window
      // that holds the most sound.
      let crossings = 0;
      let sounding = 0;
      for (let i = 1; i < size; ++i) {
        crossings += (wave[i - 1] < 0) !== (wave[i] < 0) ? 1 : 0;
        sounding += Math.abs(wave[i]) > 0.001 ? 1 : 0;
      }
      if (sounding <= most) continue;
      most = sounding;
      heard.hertz = (crossings / 2) * (analyser.context.sampleRate / sounding);
    }
    return heard;
  }, milliseconds);
}
