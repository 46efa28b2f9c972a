// The web page in headless Chromium: what its canvas shows at each wait,
// against the pictures the in-memory backend computes for the same address
// and keys; the keys; the bell; the ends of a run; the modes and the link.

import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { frames_shown } from './harness.mjs';
import { canvas_pixels, difference, ended, hear_sounds, listen, memory_pictures,
  open_page, shown_pixels, start_pages, stop_pages, type, world } from './pages.mjs';

// Random number 3, colorblind 1, speed 1000 (a wait of 10 ms after every
// pass), drug 0, typed one key at a wait; at this time a burst comes in the
// first pass. Then eight passes, the key that ends the drawing, and the
// closing screen.
const TIME = '10:42:07';
const DIALOGUE = ['3', '\r', '1', '\r', '1', '0', '0', '0', '\r', '0', '\r'];
const TYPED = [...DIALOGUE, '', '', '', '', '', '', '', '', 'q'];

before(start_pages);
after(stop_pages);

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
  const page = await world.browser.newPage();
  await page.goto(`${world.site.address}key_echo.html`);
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
  const page = await world.browser.newPage();
  await hear_sounds(page);
  let at_prompt = null;
  const prompted = new Promise((resolve) => {
    at_prompt = resolve;
  });
  await page.exposeFunction('quombel_test_wait', () => at_prompt());
  await page.evaluateOnNewDocument(() => {
    window.quombel_at_wait = () => window.quombel_test_wait();
  });
  await page.goto(`${world.site.address}#time=${TIME}`);
  await prompted;
  await page.keyboard.down('Alt');
  await page.keyboard.press('KeyX');  // an extended key the editor has no use for
  await page.keyboard.up('Alt');
  const heard = await listen(page, 2000);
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
    // Shown decoded, as text, and cut as every complaint's word is.
    ['%3Cimg%20src=x%20onerror=alert(1)%3E',
      /^quombel: the address item '<img src=x onerror=alert\(1\)>' is not answers=LIST/],
    [`s${'%61'.repeat(70)}`, new RegExp(`^quombel: the address item 's${'a'.repeat(59)}'\\.\\.\\. `)],
    ['answers=%E2%82%AC,%D9%A3,%EF%BC%93,%F0%9F%98%80',
      /^quombel: the address item 'answers=€,٣,３,😀' holds '€', which is not in code page 437$/],
  ];
  for (const [address, reason] of cases) {
    const { page, state } = await open_page(address);
    const end = await ended(page);
    const untouched = (await canvas_pixels(page)).every((byte) => byte === 0);
    const markup = await page.evaluate(() => document.querySelectorAll('img').length);
    await page.close();
    assert.equal(end.status, 2, address);
    assert.match(end.message, reason);
    assert.equal(state.waits, 0);
    assert.ok(untouched, `${address}: the canvas was drawn on`);
    assert.equal(markup, 0, `${address}: made markup`);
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
  // Typed with the clock's own time, after entries the dialogue rejects (one
  // with a comma, one with the character Ctrl+V types); the link names every
  // entry and the time it was seeded with.
  // The canvas at a wait shows the picture of that wait or of one a frame
  // before, as the page paces its frames by the clock: each picture taken
  // must be one of the run's own, as the in-memory backend draws them.
  const typed = ['x', ',', '1', '\r', 'Ctrl+V', '\r', ...DIALOGUE];
  const pictures = [];
  const { page, state } = await open_page('', {
    on_wait: async (page, n) => {
      if (typed[n - 1] === 'Ctrl+V') {
        await page.keyboard.down('Control');
        await page.keyboard.press('KeyV');
        return page.keyboard.up('Control');
      }
      if (n <= typed.length) return type(page, typed[n - 1]);
      if (n === typed.length + 30) pictures.push(await canvas_pixels(page));
    },
  });
  const link = await page.waitForFunction(() => {
    const replay = document.getElementById('replay');
    return !replay.hidden && replay.getAttribute('href');
  }, { timeout: 20000 }).then((handle) => handle.jsonValue());
  while (pictures.length < 1) await new Promise((resolve) => setTimeout(resolve, 20));
  await page.close();
  assert.match(link, /^#answers=x%2C1,%16,3,1,1000,0&time=\d{1,2}:\d\d:\d\d\.\d\d$/);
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

test('a page whose program cannot be fetched says so', async () => {
  for (const [file, reason] of [['quombel.wasm', /^quombel stopped: /]]) {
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
  const page = await world.browser.newPage();
  let at_closing_screen = null;
  const closing = new Promise((resolve) => {
    at_closing_screen = resolve;
  });
  await page.exposeFunction('quombel_test_wait', () => at_closing_screen());
  await page.evaluateOnNewDocument(() => {
    window.quombel_at_wait = () => window.quombel_test_wait();
  });
  // Speed 0: no wait at all until a key ends the drawing.
  await page.goto(`${world.site.address}#answers=3,0,0,0&time=${TIME}`);
  while ((await frames_shown(page)) === 0) await new Promise((resolve) => setTimeout(resolve, 20));
  const before = [await frames_shown(page), await page.evaluate(() => performance.now())];
  await new Promise((resolve) => setTimeout(resolve, 2000));
  const after = [await frames_shown(page), await page.evaluate(() => performance.now())];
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
