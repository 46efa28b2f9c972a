// The page around the program in headless Chromium: what it says in every
// mode, its font, its bell, its controls by keyboard, the keys it keeps, and
// a page at rest while nobody sees it, a small screen, the bar at any width,
// Alt+Enter held.

import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { decode_png, frames_shown, program_thread, serve_with } from './harness.mjs';
import { canvas_pixels, difference, ended, hear_sounds, listen, memory_pictures, open_page,
  pause, start_pages, stop_pages, type, world } from './pages.mjs';

const TIME = '10:42:07';
const FONT = 'default8x16.psf.gz';

before(start_pages);
after(stop_pages);

// The message line's text while it can be seen in the page, else null.
async function message_seen(page) {
  return page.evaluate(() => {
    const message = document.getElementById('message');
    const box = message.getBoundingClientRect();
    const inside = box.width > 0 && box.height > 0 && box.top >= 0 && box.bottom <= innerHeight;
    return message.checkVisibility() && inside ? message.textContent : null;
  });
}

// Waits until the message line can be seen saying what matches pattern.
async function until_said(page, pattern) {
  for (let tries = 0; tries < 200; ++tries) {
    const seen = await message_seen(page);
    if (seen !== null && pattern.test(seen)) return seen;
    await pause(50);
  }
  return message_seen(page);
}

test('a refusal and a stop are said where they can be seen, in screen-saver mode too', async () => {
  const cases = [
    ['saver&foo', 2, /^quombel: the address item 'foo' is not answers=LIST/],
    [`saver&answers=1e30&time=${TIME}`, 6, /^Overflow in module QUOMBEL/],
    ['speed=3', 2, /^quombel: the address item 'speed=3' is not answers=LIST/],
    [`answers=1000000,0,0,0&time=${TIME}`, 6, /^Overflow in module QUOMBEL/],
  ];
  for (const [address, status, reason] of cases) {
    const { page, state } = await open_page(address, { on_wait: (page) => type(page, 'x') });
    const end = await ended(page);
    const seen = await until_said(page, reason);
    await page.close();
    assert.deepEqual(state.failures, [], address);
    assert.equal(end.status, status, address);
    assert.match(seen ?? '(not seen)', reason, address);
  }
});

test('a missing or unusable font is said at once, with its reason', async () => {
  const name = FONT.replaceAll('.', '\\.');
  const cases = [
    ['missing', (request) => request.respond({ status: 404, body: '' }),
      new RegExp(`^the console font ${name} could not be fetched beside the page: HTTP 404$`)],
    ['cut off', (request) => request.abort(),
      new RegExp(`^the console font ${name} could not be fetched beside the page: .+`)],
    ['corrupt', (request) => request.respond({ status: 200, contentType: 'application/gzip',
      body: Buffer.from([0x1F, 0x8B, 8, 0, 0, 0, 0, 0, 0, 3, 1, 2, 3, 4, 5]) }),
    new RegExp(`^the console font ${name} beside the page cannot be used: it is not whole gzip$`)],
  ];
  for (const [what, answer, reason] of cases) {
    let quitting = false;
    const { page, state } = await open_page(`time=${TIME}`, {
      on_wait: (page) => (quitting ? type(page, 'x') : null),
      prepare: async (page) => {
        await page.setRequestInterception(true);
        page.on('request', (request) => {
          if (request.url().endsWith(`/${FONT}`)) answer(request);
          else request.continue();
        });
      },
    });
    // Said before any key, while the program waits for one.
    const seen = await until_said(page, reason);
    const waiting = await page.evaluate(() => document.body.dataset.status === undefined);
    quitting = true;
    await type(page, 'x');
    const end = await ended(page);
    await page.close();
    assert.deepEqual(state.failures, [], what);
    assert.match(seen ?? '(not seen)', reason, what);
    assert.ok(waiting, `${what}: said only once the run had ended`);
    assert.notEqual(end.status, 0, what);
    assert.match(end.message, reason, what);
  }
});

test('a font the server sent packed for the browser to unpack is used as it is', async () => {
  const site = await serve_with({ '.gz': { 'Content-Encoding': 'gzip' } },
    process.env.QUOMBEL_SITE);
  try {
    const [expected] = memory_pictures(`time=${TIME}`, ['']);
    let problem = 'no wait';
    const { page, state } = await open_page(`time=${TIME}`, {
      site,
      on_wait: async (page, n) => {
        if (n === 1) problem = difference(await canvas_pixels(page), 640, expected, 1);
      },
    });
    while (state.waits < 1) await pause(20);
    await page.close();
    assert.deepEqual(state.failures, []);
    assert.equal(problem, null);
  } finally {
    site.server.close();
  }
});

test('a burst of bells rings at most twice over, never louder than one', async () => {
  let hearing = null;
  const { page, state } = await open_page(`time=${TIME}`, {
    prepare: hear_sounds,
    on_wait: async (page, n) => {
      if (n !== 1) return;
      hearing = listen(page, 2500);
      // Extended keys the editor has no use for, each a bell, all at once.
      await page.keyboard.down('Alt');
      for (let i = 0; i < 60; ++i) await page.keyboard.press('KeyX');
      await page.keyboard.up('Alt');
    },
  });
  while (!hearing) await pause(20);
  const heard = await hearing;
  await page.close();
  assert.deepEqual(state.failures, []);
  assert.ok(heard.level >= 0.1, `the loudest sound reached ${heard.level}`);
  assert.ok(heard.level <= 0.16, `the burst reached ${heard.level}, past one bell's 0.15`);
  assert.ok(heard.last - heard.first < 450, `it sounded for ${heard.last - heard.first} ms`);
});

test('the page\'s controls are reached and used by keyboard; Run again is not refused', async () => {
  const runs = [
    // [address, keys at each wait, the address Run again starts].
    ['speed=3', [], ''],
    ['saver&foo', [], 'saver'],
    [`answers=3,1,1000,0&time=${TIME}`, ['q', 'x'], `answers=3,1,1000,0&time=${TIME}`],
  ];
  for (const [address, keys, next] of runs) {
    const { page, state } = await open_page(address, {
      on_wait: (page, n) => (n <= keys.length ? type(page, keys[n - 1]) : null),
    });
    await ended(page);
    const waits = state.waits;
    const reached = [];
    for (let i = 0; i < 8 && reached.at(-1) !== 'again'; ++i) {
      await page.keyboard.press('Tab');
      reached.push(await page.evaluate(() => document.activeElement.id));
    }
    assert.ok(reached.includes('full'), `${address}: Tab reached ${reached}`);
    assert.equal(reached.at(-1), 'again', `${address}: Tab reached ${reached}`);
    await page.keyboard.press('Enter');
    // The new run's first wait.
    for (let tries = 0; tries < 200 && state.waits === waits; ++tries) await pause(50);
    const now = await page.evaluate(() => ({ hash: location.hash,
      running: document.body.dataset.status === undefined }));
    await page.close();
    assert.deepEqual(state.failures, [], address);
    assert.ok(state.waits > waits, `${address}: Run again started nothing`);
    assert.deepEqual(now, { hash: next ? `#${next}` : '', running: true }, address);
  }
});

// The page's script heap in bytes, after a collection.
async function heap_used(client) {
  await client.send('HeapProfiler.collectGarbage');
  return (await client.send('Runtime.getHeapUsage')).usedSize;
}

test('keys the program will not read are not kept', async () => {
  // [address, until: whether the page is where the keys come].
  const cases = [
    ['speed=3', (page, state) => page.evaluate(() => document.body.dataset.status !== undefined)],
    [`saver&time=${TIME}`, (page, state) => state.waits >= 3],
  ];
  for (const [address, until] of cases) {
    const { page, state } = await open_page(address);
    while (!(await until(page, state))) await pause(20);
    const client = await page.createCDPSession();
    const before = await heap_used(client);
    await page.evaluate(() => {
      for (let i = 0; i < 300000; ++i) {
        document.dispatchEvent(new KeyboardEvent('keydown', { key: 'a', code: 'KeyA' }));
      }
    });
    const grown = (await heap_used(client)) - before;
    await page.close();
    assert.deepEqual(state.failures, [], address);
    assert.ok(grown < 3e6, `${address}: 300000 keys took ${(grown / 1e6).toFixed(1)} MB`);
  }
});

test('a page nobody sees rests, and goes on when seen; its listeners stay as many', async () => {
  let quitting = false;
  const { page, state } = await open_page(`answers=3,0,0,0&time=${TIME}`, {
    on_wait: (page) => (quitting ? type(page, 'x') : null),
  });
  const puts = () => frames_shown(page);
  const client = await page.createCDPSession();
  const listeners = async () => (await client.send('Memory.getDOMCounters')).jsEventListeners;
  // Drawing flat out at speed 0.
  while ((await puts()) === 0) await pause(20);
  const listening = await listeners();
  await pause(2000);
  const listening_later = await listeners();
  const other = await world.browser.newPage();
  await other.bringToFront();
  const hidden = await page.evaluate(() => document.visibilityState);
  await pause(300);
  const hidden_puts = await puts();
  await pause(1500);
  const hidden_puts_later = await puts();
  await page.bringToFront();
  await other.close();
  const seen_puts = await puts();
  for (let tries = 0; tries < 100 && (await puts()) === seen_puts; ++tries) await pause(20);
  const seen_puts_later = await puts();
  quitting = true;
  await page.keyboard.press('q');
  const end = await ended(page);
  await page.close();
  assert.deepEqual(state.failures, []);
  assert.ok(listening_later - listening <= 5, `listeners ${listening}, then ${listening_later}`);
  assert.equal(hidden, 'hidden');
  assert.ok(hidden_puts_later - hidden_puts <= 1,
    `${hidden_puts_later - hidden_puts} puts while hidden`);
  assert.ok(seen_puts_later > seen_puts, 'the drawing did not go on when seen again');
  assert.equal(end.status, 0);
});

test('below 640 x 480 the whole picture is shown, made smaller', async () => {
  for (const [width, height] of [[360, 640], [320, 240]]) {
    const { page, state } = await open_page(`time=${TIME}`, { width, height });
    while (state.waits < 1) await pause(20);
    const box = await (await page.$('#screen')).boundingBox();
    const stage = await (await page.$('#stage')).boundingBox();
    await page.close();
    assert.deepEqual(state.failures, []);
    assert.ok(box.x >= 0 && box.y >= 0 && box.x + box.width <= stage.width + 0.5 &&
      box.y + box.height <= stage.height + 0.5, `${width} x ${height}: ${JSON.stringify(box)}`);
    assert.ok(Math.abs(box.width / box.height - 4 / 3) < 0.01, `${width} x ${height}: its shape`);
    assert.ok(box.width >= Math.min(width, (stage.height * 4) / 3) - 1,
      `${width} x ${height}: not fitted`);
  }
});

// Where what the bar holds lies, and where the bar and the picture are, in
// CSS pixels: each text by where its characters are drawn, not by its
// element, so that a line running out of the bar is seen (the spaces where
// a line wraps are not drawn).
async function bar_boxes(page) {
  return page.evaluate(() => {
    const box = (rect) => ({ left: rect.left, top: rect.top, right: rect.right,
      bottom: rect.bottom });
    const drawn = (element) => {
      const extent = { left: Infinity, top: Infinity, right: -Infinity, bottom: -Infinity };
      const range = document.createRange();
      const texts = document.createTreeWalker(element, NodeFilter.SHOW_TEXT);
      for (let node = texts.nextNode(); node; node = texts.nextNode()) {
        for (const word of node.data.matchAll(/\S+/g)) {
          range.setStart(node, word.index);
          range.setEnd(node, word.index + word[0].length);
          for (const rect of range.getClientRects()) {
            extent.left = Math.min(extent.left, rect.left);
            extent.top = Math.min(extent.top, rect.top);
            extent.right = Math.max(extent.right, rect.right);
            extent.bottom = Math.max(extent.bottom, rect.bottom);
          }
        }
      }
      return extent;
    };
    const held = {};
    for (const name of ['message', 'help', 'notice', 'gif_said']) {
      held[name] = drawn(document.getElementById(name));
    }
    for (const control of document.querySelectorAll('#bar button, #bar a')) {
      if (!control.hidden) held[control.id] = box(control.getBoundingClientRect());
    }
    const bar = document.getElementById('bar');
    return { held, bar: box(bar.getBoundingClientRect()), scrolled: bar.scrollTop,
      picture: box(document.getElementById('screen').getBoundingClientRect()),
      page: { left: 0, top: 0, right: innerWidth, bottom: innerHeight } };
  });
}

test('the bar holds all it shows, wide or narrow, and the picture stays clear of it', async () => {
  const within = (inner, outer) => inner.left >= outer.left - 0.5 &&
    inner.right <= outer.right + 0.5 && inner.top >= outer.top - 0.5 &&
    inner.bottom <= outer.bottom + 0.5;
  // A run ended by an error (its link and Run again shown), and a refused
  // address with the longest item the page quotes.
  const addresses = [`answers=1000000,0,0,0&time=${TIME}`, `x${'y'.repeat(70)}`];
  // [width, height, whether the bar holds it all at once]: on a page too
  // small for both, the bar takes half of it and scrolls, the picture the
  // rest.
  for (const [width, height, whole] of [[1280, 800, true], [800, 600, true], [360, 640, true],
    [320, 240, false]]) {
    for (const address of addresses) {
      const { page, state } = await open_page(address, { width, height,
        on_wait: (page) => type(page, 'x') });
      await ended(page);
      // The longest that Save GIF's status says, beside the buttons.
      await page.evaluate(() => {
        document.getElementById('gif_said').textContent = 'Saved at its 16 MB limit, 16384 KB.';
      });
      await page.evaluate(() => new Promise((resolve) =>
        requestAnimationFrame(() => requestAnimationFrame(resolve))));
      const { held, bar, scrolled, picture, page: seen } = await bar_boxes(page);
      const where = `${width} x ${height}, #${address.slice(0, 20)}`;
      if (!whole) {
        // Scrolled to its end, the bar shows its last line.
        await page.evaluate(() => {
          const bar = document.getElementById('bar');
          bar.scrollTop = bar.scrollHeight;
        });
        const end = await bar_boxes(page);
        assert.ok(within(end.held.notice, end.bar), `${where}: the notice scrolled to`);
      }
      await page.close();
      assert.deepEqual(state.failures, [], where);
      assert.equal(scrolled, 0, where);
      assert.ok(within(bar, seen), `${where}: the bar ${JSON.stringify(bar)}`);
      for (const [name, inside] of Object.entries(held)) {
        const shown = inside.right > inside.left && within(inside, bar);
        assert.ok(shown || (!whole && inside.top >= bar.top - 0.5),
          `${where}: ${name} ${JSON.stringify(inside)} in the bar ${JSON.stringify(bar)}`);
      }
      assert.ok(whole || bar.bottom - bar.top <= height / 2 + 0.5, `${where}: the bar's height`);
      assert.ok(within(picture, seen) && picture.bottom <= bar.top + 0.5,
        `${where}: the picture ${JSON.stringify(picture)} over the bar ${JSON.stringify(bar)}`);
      assert.ok(picture.bottom - picture.top >= Math.min(480, bar.top, (width * 3) / 4) - 1,
        `${where}: the picture ${JSON.stringify(picture)} not fitted above the bar`);
    }
  }
});

test('at any density the picture\'s edges are on whole device pixels', async () => {
  for (const ratio of [1.25, 1.75, 2.5]) {
    let edges = null;
    let room = null;  // the stage's height, above the bar
    const { page, state } = await open_page(`time=${TIME}`, {
      ratio,
      on_wait: async (page, n) => {
        if (n !== 1) return;
        // The picture all white: a row or column that falls between device
        // pixels is blended with the black around it.
        await (await program_thread(page)).evaluate(() => {
          const context = self.quombel_canvas.getContext('2d');
          context.fillStyle = '#fff';
          context.fillRect(0, 0, 640, 480);
        });
        await pause(100);
        const stage = await (await page.$('#stage')).boundingBox();
        room = stage.height;
        const shot = decode_png(Buffer.from(await page.screenshot({ type: 'png' })));
        const found = { white: [Infinity, Infinity, -1, -1], blended: 0 };
        for (let y = 0; y < Math.floor(stage.height * ratio); ++y) {
          for (let x = 0; x < shot.width; ++x) {
            const level = shot.rgba[(y * shot.width + x) * 4];
            if (level === 255) {
              found.white = [Math.min(found.white[0], x), Math.min(found.white[1], y),
                Math.max(found.white[2], x + 1), Math.max(found.white[3], y + 1)];
            } else if (level !== 0) {
              found.blended += 1;
            }
          }
        }
        const [left, top, right, bottom] = found.white;
        edges = { width: right - left, height: bottom - top, blended: found.blended };
      },
    });
    while (!edges) await pause(20);
    await page.close();
    assert.deepEqual(state.failures, [], `${ratio}`);
    const scale = Math.floor(Math.min((800 * ratio) / 640, (room * ratio) / 480));
    assert.deepEqual(edges, { width: 640 * scale, height: 480 * scale, blended: 0 }, `${ratio}`);
  }
});

test('Alt+Enter held down switches full screen once, as on the desktop', async () => {
  const page = await world.browser.newPage();
  await page.goto(`${world.site.address}key_echo.html`);
  await page.waitForFunction(() => window.ready);
  await page.keyboard.down('Alt');
  for (let i = 0; i < 7; ++i) await page.keyboard.down('Enter');  // the key's repeats
  await page.keyboard.up('Enter');
  await page.keyboard.up('Alt');
  const asked = await page.evaluate(() => window.full_screen_asked);
  await page.close();
  assert.equal(asked, 1);
});

test('at speed 1000 the page lets the browser run about once a frame, at the same pace', async () => {
  const page = await world.browser.newPage();
  // Not held at its waits: the page as its users have it.
  await page.goto(`${world.site.address}#answers=3,0,1000,0&time=${TIME}`);
  const thread = await program_thread(page);
  await thread.evaluate(() => {
    const timer = self.setTimeout;
    self.timers = 0;
    // The program's timed sleeps; the frames' count's own turns take none.
    self.setTimeout = (...args) => {
      if (args[1] > 0) self.timers += 1;
      return timer(...args);
    };
  });
  while ((await frames_shown(page)) === 0) await pause(20);
  const count = async () =>
    [await frames_shown(page), await thread.evaluate(() => self.timers),
      await page.evaluate(() => performance.now())];
  const before = await count();
  await pause(3000);
  const after = await count();
  await page.keyboard.press('q');
  const closing = await page.waitForFunction(() => {
    const text = document.getElementById('text').textContent;
    return /processed +\d+ +commands/.test(text) && text;
  }, { timeout: 5000 }).then((handle) => handle.jsonValue());
  await page.keyboard.press('x');
  const end = await ended(page);
  await page.close();
  const seconds = (after[2] - before[2]) / 1000;
  const frames = (after[0] - before[0]) / seconds;
  const wakes = (after[1] - before[1]) / seconds;
  // From the page's start to the key: a pass that draws nothing waits its
  // 10 ms, one that draws goes on at once; each counts one command, each
  // burst 4000 more. A run that went ahead of the page's clock would count
  // far more.
  const passes = (Number(closing.match(/processed +(\d+) +commands/)[1]) % 4000) /
    (after[2] / 1000);
  assert.ok(frames >= 10, `${frames.toFixed(1)} frames a second`);
  assert.ok(wakes <= frames + 20, `${wakes.toFixed(1)} wakes a second for ${frames.toFixed(1)} frames`);
  assert.ok(passes >= 100 && passes <= 200, `${passes.toFixed(1)} passes a second`);
  assert.equal(end.status, 0);
});
