// The web page in headless Chromium: what its canvas shows at each wait,
// against the pictures the in-memory backend computes for the same address
// and keys; the keys; the bell; the ends of a run; the modes and the link.
//
// QUOMBEL_SITE (the built site), QUOMBEL_TEST_FILES (key_echo.wasm) and
// QUOMBEL_MEMORY_WAITS (the in-memory pictures' program) say where things are.

import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';

import { decode_png, launch, serve } from './harness.mjs';

const HERE = path.dirname(new URL(import.meta.url).pathname);
const PALETTE = [[0, 0, 0], [0, 0, 170], [0, 170, 0], [0, 170, 170], [170, 0, 0], [170, 0, 170],
  [170, 85, 0], [170, 170, 170], [85, 85, 85], [85, 85, 255], [85, 255, 85], [85, 255, 255],
  [255, 85, 85], [255, 85, 255], [255, 255, 85], [255, 255, 255]];
// Random number 3, colorblind 1, speed 1000 (a wait of 10 ms after every
// pass), drug 0, typed one key at a wait; at this time a burst comes in the
// first pass. Then eight passes, the key that ends the drawing, and the
// closing screen.
const TIME = '10:42:07';
const DIALOGUE = ['3', '\r', '1', '\r', '1', '0', '0', '0', '\r', '0', '\r'];
const TYPED = [...DIALOGUE, '', '', '', '', '', '', '', '', 'q'];

let site = null;
let browser = null;

before(async () => {
  site = await serve(process.env.QUOMBEL_SITE, HERE, process.env.QUOMBEL_TEST_FILES);
  browser = await launch();
});

after(async () => {
  await browser?.close();
  site?.server.close();
});

// The in-memory pictures at the waits of a run of address, batch n typed at wait n.
function memory_pictures(address, batches) {
  const folder = mkdtempSync(path.join(os.tmpdir(), 'quombel-web-'));
  try {
    execFileSync(process.env.QUOMBEL_MEMORY_WAITS, [address, folder, ...batches]);
    return batches.concat(['']).map((_, n) => readFileSync(path.join(folder, `wait-${n + 1}.bin`)));
  } finally {
    rmSync(folder, { recursive: true });
  }
}

// Where an RGBA image at scale first differs from a picture of attributes.
function difference(rgba, width, attributes, scale) {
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

// The canvas's own pixels.
async function canvas_pixels(page) {
  const base64 = await page.evaluate(() => {
    const data = document.getElementById('screen').getContext('2d')
      .getImageData(0, 0, 640, 480).data;
    let text = '';
    for (let i = 0; i < data.length; i += 8192) {
      text += String.fromCharCode(...data.subarray(i, i + 8192));
    }
    return btoa(text);
  });
  return Buffer.from(base64, 'base64');
}

// What the page shows of the canvas, at scale in device pixels.
async function shown_pixels(page, scale, ratio = 1) {
  const box = await (await page.$('#screen')).boundingBox();
  assert.deepEqual([box.width * ratio, box.height * ratio], [640 * scale, 480 * scale]);
  const image = decode_png(Buffer.from(await page.screenshot({ clip: box, type: 'png' })));
  return image.rgba;
}

// Opens the page at address; on_wait(page, n) runs at its nth wait, the
// program held until it returns.
async function open_page(address, { width = 800, height = 600, ratio = 1,
  on_wait = async () => {}, prepare = async () => {} } = {}) {
  const page = await browser.newPage();
  await page.setViewport({ width, height, deviceScaleFactor: ratio });
  await prepare(page);
  const state = { waits: 0, failures: [] };
  await page.exposeFunction('quombel_test_wait', async () => {
    state.waits += 1;
    try {
      await on_wait(page, state.waits);
    } catch (error) {
      state.failures.push(`wait ${state.waits}: ${error.message}`);
    }
  });
  await page.evaluateOnNewDocument(() => {
    window.quombel_at_wait = () => window.quombel_test_wait();
  });
  page.on('pageerror', (error) => state.failures.push(`page: ${error.message}`));
  await page.goto(`${site.address}#${address}`);
  return { page, state };
}

async function type(page, batch) {
  for (const key of batch) await page.keyboard.press(key === '\r' ? 'Enter' : key);
}

// The run's end: its status and the line the page keeps.
async function ended(page) {
  await page.waitForFunction(() => document.body.dataset.status !== undefined, { timeout: 20000 });
  return page.evaluate(() => ({
    status: Number(document.body.dataset.status),
    message: document.getElementById('message').textContent,
    again: !document.getElementById('again').hidden,
  }));
}

// [scale, the page's size in CSS pixels, device pixels to one of them]: the
// last is a high-density screen, where the scale counts device pixels.
for (const [scale, width, height, ratio] of [[1, 800, 600, 1], [2, 1400, 1100, 1],
  [2, 800, 600, 2]]) {
  const screen = ratio > 1 ? ` on a screen of ${ratio} device pixels a pixel` : '';
  test(`at every wait the page shows the in-memory picture, scale ${scale}${screen}`, async () => {
    const expected = memory_pictures(`time=${TIME}`, TYPED);
    const problems = [];
    const { page, state } = await open_page(`time=${TIME}`, {
      width,
      height,
      ratio,
      on_wait: async (page, n) => {
        if (n > expected.length) return;
        const canvas = difference(await canvas_pixels(page), 640, expected[n - 1], 1);
        if (canvas) problems.push(`wait ${n}, canvas: ${canvas}`);
        const shown = difference(await shown_pixels(page, scale, ratio), 640 * scale,
          expected[n - 1], scale);
        if (shown) problems.push(`wait ${n}, shown: ${shown}`);
        await type(page, n <= TYPED.length ? TYPED[n - 1] : 'x');
      },
    });
    const end = await ended(page);
    await page.close();
    assert.deepEqual(state.failures, []);
    assert.deepEqual(problems, []);
    assert.equal(state.waits, expected.length);
    assert.deepEqual(end, { status: 0, message: '', again: true });
  });
}

// A key as CDP types it, for the keypad, whose keys puppeteer's own table
// gives with NumLock on only.
function keypad(code, key, virtual_key, text = '') {
  return { code, key, windowsVirtualKeyCode: virtual_key, text, unmodifiedText: text,
    location: 3, isKeypad: true };
}

test('the page\'s keys give the presses the window gives', async () => {
  // [what is pressed, the modifiers held, the presses as "character scan"].
  const table = [
    ['KeyA', [], ['97 0']], ['KeyA', ['Shift'], ['65 0']], ['Digit7', [], ['55 0']],
    ['Period', [], ['46 0']], ['Minus', [], ['45 0']], ['Space', [], ['32 0']],
    ['Enter', [], ['13 0']], ['Backspace', [], ['8 0']], ['Escape', [], ['27 0']],
    ['Tab', [], ['9 0']], ['Home', [], ['0 71']], ['End', [], ['0 79']],
    ['ArrowLeft', [], ['0 75']], ['ArrowRight', [], ['0 77']], ['ArrowUp', [], ['0 72']],
    ['ArrowDown', [], ['0 80']], ['Insert', [], ['0 82']], ['Delete', [], ['0 83']],
    ['PageUp', [], ['0 73']], ['PageDown', [], ['0 81']],
    ['ArrowLeft', ['Control'], ['0 115']], ['ArrowRight', ['Control'], ['0 116']],
    ['Home', ['Control'], ['0 119']], ['End', ['Control'], ['0 117']],
    ['PageDown', ['Control'], ['0 118']], ['Enter', ['Control'], ['10 0']], ['F1', [], ['0 59']],
    ['KeyA', ['Control'], ['1 0']], ['KeyZ', ['Control'], ['26 0']],
    ['KeyX', ['Alt'], ['0 45']], ['KeyA', ['Alt'], ['0 30']], ['Digit1', ['Alt'], ['0 120']],
    [keypad('Numpad7', '7', 103, '7'), [], ['55 0']],
    [keypad('NumpadDecimal', '.', 110, '.'), [], ['46 0']],
    [keypad('Numpad7', 'Home', 36), [], ['0 71']],
    [keypad('Numpad2', 'ArrowDown', 40), [], ['0 80']],
    [keypad('Numpad0', 'Insert', 45), [], ['0 82']],
    ['Pause', ['Control'], ['0 0']],
  ];
  const page = await browser.newPage();
  await page.goto(`${site.address}key_echo.html`);
  await page.waitForFunction(() => window.ready);
  const client = await page.createCDPSession();
  const problems = [];
  for (const [key, modifiers, presses] of table) {
    const before = await page.evaluate(() => window.presses.length);
    for (const modifier of modifiers) await page.keyboard.down(modifier);
    if (typeof key === 'string') {
      await page.keyboard.press(key);
    } else {
      await client.send('Input.dispatchKeyEvent', { type: 'keyDown', ...key });
      await client.send('Input.dispatchKeyEvent', { type: 'keyUp', ...key });
    }
    for (const modifier of modifiers.reverse()) await page.keyboard.up(modifier);
    // Each key's presses, once the program has had them.
    await page.waitForFunction((length) => window.presses.length > length, { timeout: 2000 },
      before).catch(() => {});
    const got = await page.evaluate((length) => window.presses.slice(length), before);
    const name = `${modifiers.join('+')}${modifiers.length ? '+' : ''}${key.code ?? key}`;
    const lines = got.split('\n').filter((line) => line !== '');
    if (JSON.stringify(lines) !== JSON.stringify(presses)) {
      problems.push(`${name}: ${JSON.stringify(lines)}, not ${JSON.stringify(presses)}`);
    }
  }
  // Alt+Enter is full screen's, as on the desktop, not a key of the program's.
  await page.keyboard.down('Alt');
  await page.keyboard.press('Enter');
  await page.keyboard.up('Alt');
  await page.keyboard.press('KeyB');
  await page.waitForFunction(() => window.presses.endsWith('98 0\n'), { timeout: 2000 });
  assert.equal(await page.evaluate(() => window.full_screen_asked), 1);
  assert.deepEqual(problems, []);
  await page.close();
});

test('the bell is heard: a tone of about 800 Hz for a key the editor refuses', async () => {
  const page = await browser.newPage();
  // Every sound the page makes also goes to an analyser of the test's.
  await page.evaluateOnNewDocument(() => {
    const connect = AudioNode.prototype.connect;
    window.analysers = [];
    AudioNode.prototype.connect = function (target, ...rest) {
      if (target instanceof AudioDestinationNode) {
        const analyser = target.context.createAnalyser();
        analyser.fftSize = 2048;
        connect.call(this, analyser);
        window.analysers.push(analyser);
      }
      return connect.call(this, target, ...rest);
    };
  });
  let at_prompt = null;
  const prompted = new Promise((resolve) => {
    at_prompt = resolve;
  });
  await page.exposeFunction('quombel_test_wait', () => at_prompt());
  await page.evaluateOnNewDocument(() => {
    window.quombel_at_wait = () => window.quombel_test_wait();
  });
  await page.goto(`${site.address}#time=${TIME}`);
  await prompted;
  await page.keyboard.down('Alt');
  await page.keyboard.press('KeyX');  // an extended key the editor has no use for
  await page.keyboard.up('Alt');
  const heard = await page.evaluate(async () => {
    const loudest = { level: 0, hertz: 0 };
    for (let tries = 0; tries < 400 && loudest.level < 0.05; ++tries) {
      await new Promise((resolve) => setTimeout(resolve, 5));
      for (const analyser of window.analysers) {
        const wave = new Float32Array(analyser.fftSize);
        analyser.getFloatTimeDomainData(wave);
        const level = Math.max(...wave.map(Math.abs));
        if (level <= loudest.level) continue;
        const spectrum = new Float32Array(analyser.frequencyBinCount);
        analyser.getFloatFrequencyData(spectrum);
        const peak = spectrum.indexOf(Math.max(...spectrum));
        Object.assign(loudest, { level, hertz: (peak * analyser.context.sampleRate) / analyser.fftSize });
      }
    }
    return loudest;
  });
  await page.close();
  assert.ok(heard.level >= 0.05, `the loudest sound reached ${heard.level}`);
  assert.ok(Math.abs(heard.hertz - 800) < 60, `its strongest frequency is ${heard.hertz} Hz`);
});

test('an error stop and a break leave their line in the page and end as on the desktop', async () => {
  const runs = [
    // A circle's radius beyond any picture: an overflow in the first passes.
    { address: `answers=1000000,0,0,0&time=${TIME}`, keys: [], status: 6,
      message: /^Overflow in module QUOMBEL {2}at address [0-9A-F]{4}:[0-9A-F]{4}$/ },
    { address: `time=${TIME}`, keys: ['3'], brk: true, status: 130, message: /^\*Break\*$/ },
  ];
  for (const run of runs) {
    const { page, state } = await open_page(run.address, {
      on_wait: async (page, n) => {
        if (n <= run.keys.length) return type(page, run.keys[n - 1]);
        if (run.brk && n === run.keys.length + 1) {
          await page.keyboard.down('Control');
          await page.keyboard.press('Pause');
          return page.keyboard.up('Control');
        }
        // "Hit any key to return to system".
        return type(page, 'x');
      },
    });
    const end = await ended(page);
    await page.close();
    assert.deepEqual(state.failures, []);
    assert.equal(end.status, run.status, run.address);
    assert.match(end.message, run.message);
    assert.ok(end.again, 'the page offers to run again');
  }
});

test('a bad address shows its reason and starts nothing', async () => {
  const cases = [
    ['time=25:00:00', /^quombel: --time: '25:00:00' is not a time of day/],
    ['answers=1,2,3,4,5', /^quombel: --answers: more than four answers$/],
    ['speed=3', /^quombel: the address item 'speed=3' is not answers=LIST/],
  ];
  for (const [address, reason] of cases) {
    const { page, state } = await open_page(address);
    const end = await ended(page);
    const untouched = (await canvas_pixels(page)).every((byte) => byte === 0);
    await page.close();
    assert.equal(end.status, 2, address);
    assert.match(end.message, reason);
    assert.equal(state.waits, 0);
    assert.ok(untouched, `${address}: the canvas was drawn on`);
  }
});

test('in screen-saver mode the picture fills the page and the keys are ignored', async () => {
  const address = `saver&time=${TIME}`;
  const expected = memory_pictures(address, ['', '', '', '', '']);
  const problems = [];
  const { page, state } = await open_page(address, {
    width: 1280,
    height: 960,
    on_wait: async (page, n) => {
      if (n > expected.length) return;
      const shown = difference(await shown_pixels(page, 2), 1280, expected[n - 1], 2);
      if (shown) problems.push(`wait ${n}: ${shown}`);
      await type(page, 'q\r');
      await page.keyboard.down('Control');
      await page.keyboard.press('Pause');
      await page.keyboard.up('Control');
    },
  });
  // Waits after the keys: the drawing goes on.
  while (state.waits < expected.length + 3) await new Promise((resolve) => setTimeout(resolve, 20));
  const box = await (await page.$('#screen')).boundingBox();
  const still_running = await page.evaluate(() => document.body.dataset.status === undefined);
  await page.close();
  assert.deepEqual(state.failures, []);
  assert.deepEqual(problems, []);
  assert.ok(state.waits > expected.length, `only ${state.waits} waits`);
  assert.deepEqual(box, { x: 0, y: 0, width: 1280, height: 960 });
  assert.ok(still_running, 'the keys ended the run');
});

test('the link to a run replays it: the same picture each time', async () => {
  // Typed with the clock's own time; the link names the time it was seeded with.
  // The canvas at a wait shows the picture of that wait or of one a frame
  // before, as the page paces its frames by the clock: each picture taken
  // must be one of the run's own, as the in-memory backend draws them.
  const pictures = [];
  const { page, state } = await open_page('', {
    on_wait: async (page, n) => {
      if (n <= DIALOGUE.length) return type(page, DIALOGUE[n - 1]);
      if (n === DIALOGUE.length + 30) pictures.push(await canvas_pixels(page));
    },
  });
  const link = await page.waitForFunction(() => {
    const replay = document.getElementById('replay');
    return !replay.hidden && replay.getAttribute('href');
  }, { timeout: 20000 }).then((handle) => handle.jsonValue());
  while (pictures.length < 1) await new Promise((resolve) => setTimeout(resolve, 20));
  await page.close();
  assert.match(link, /^#answers=3,1,1000,0&time=\d{1,2}:\d\d:\d\d\.\d\d$/);
  for (let again = 0; again < 2; ++again) {
    const replay = await open_page(link.slice(1), {
      on_wait: async (page, n) => {
        if (n === 30) pictures.push(await canvas_pixels(page));
      },
    });
    while (pictures.length < again + 2) await new Promise((resolve) => setTimeout(resolve, 20));
    await replay.page.close();
    assert.deepEqual(replay.state.failures, []);
  }
  assert.deepEqual(state.failures, []);
  // The run's first waits as drawn for the link, and one the clock has moved on from.
  const [hours, minutes, seconds] = link.match(/time=([\d:.]+)/)[1].split(':').map(Number);
  const later = new Date(Date.UTC(2000, 0, 1, hours, minutes, 0, (seconds + 7) * 1000)).toISOString();
  const runs = [link.slice(1), link.slice(1).replace(/time=.*/, `time=${later.slice(11, 22)}`)]
    .map((address) => memory_pictures(address, Array(30).fill('')));
  const drawn_in = (run, picture) => run.some((attributes) => !difference(picture, 640, attributes, 1));
  pictures.forEach((picture, n) => {
    assert.ok(drawn_in(runs[0], picture), `picture ${n + 1} is not one of the linked run's`);
    assert.ok(!drawn_in(runs[1], picture), `picture ${n + 1} is one of another time's run too`);
  });
});

test('a page whose program or font cannot be fetched says so', async () => {
  const cases = [
    ['quombel.wasm', /^quombel stopped: /],
    // The program stops as without a font on the desktop (Illegal function
    // call, after a key), its reason the last line.
    ['default8x16.psf.gz', /^the console font default8x16\.psf\.gz could not be fetched/],
  ];
  for (const [file, reason] of cases) {
    const { page, state } = await open_page(`time=${TIME}`, {
      prepare: async (page) => {
        await page.setRequestInterception(true);
        page.on('request', (request) => {
          if (request.url().endsWith(`/${file}`)) request.abort();
          else request.continue();
        });
      },
      on_wait: (page) => type(page, 'x'),
    });
    const end = await ended(page);
    await page.close();
    assert.deepEqual(state.failures, [], file);
    assert.notEqual(end.status, 0, file);
    assert.match(end.message, reason, file);
    assert.ok(end.again);
  }
});

test('drawing flat out, the page shows at most about 60 frames a second and takes keys', async () => {
  const page = await browser.newPage();
  // The frames shown: the puts of one turn of the page's event loop are one.
  await page.evaluateOnNewDocument(() => {
    const put = CanvasRenderingContext2D.prototype.putImageData;
    window.frames_shown = 0;
    let turn = null;
    CanvasRenderingContext2D.prototype.putImageData = function (...args) {
      if (!turn) {
        window.frames_shown += 1;
        turn = setTimeout(() => {
          turn = null;
        }, 0);
      }
      return put.apply(this, args);
    };
  });
  let at_closing_screen = null;
  const closing = new Promise((resolve) => {
    at_closing_screen = resolve;
  });
  await page.exposeFunction('quombel_test_wait', () => at_closing_screen());
  await page.evaluateOnNewDocument(() => {
    window.quombel_at_wait = () => window.quombel_test_wait();
  });
  // Speed 0: no wait at all until a key ends the drawing.
  await page.goto(`${site.address}#answers=3,0,0,0&time=${TIME}`);
  await page.waitForFunction(() => window.frames_shown > 0);
  const before = await page.evaluate(() => [window.frames_shown, performance.now()]);
  await new Promise((resolve) => setTimeout(resolve, 2000));
  const after = await page.evaluate(() => [window.frames_shown, performance.now()]);
  const rate = ((after[0] - before[0]) * 1000) / (after[1] - before[1]);
  await page.keyboard.press('q');
  await closing;
  await page.keyboard.press('x');
  const end = await ended(page);
  await page.close();
  assert.ok(rate <= 65, `${rate.toFixed(1)} frames a second`);
  assert.ok(rate >= 10, `only ${rate.toFixed(1)} frames a second`);
  assert.equal(end.status, 0);
});
