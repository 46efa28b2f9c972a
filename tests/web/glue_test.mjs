// The page's script where it needs no browser: its scale, the key records it
// hands the program, the program's text, the line kept at the end, the font
// fetched and unpacked, the sleeps keys end, the address Run again starts.

import assert from 'node:assert/strict';
import { gzipSync } from 'node:zlib';
import { test } from 'node:test';

import { KeyQueue, again_address, cp437_text, fetch_font, gunzip, is_saver, key_record,
  largest_scale, message_line, picture_place, rows_to_tell } from '../../web/quombel.js';

test('the scale is the largest whole factor that fits, below 640 x 480 the fraction', () => {
  for (const [width, height, scale] of [[640, 480, 1], [1279, 960, 1], [1280, 960, 2],
    [1920, 1080, 2], [3840, 2160, 4], [320, 200, 5 / 12], [360, 640, 0.5625], [2000, 480, 1]]) {
    assert.equal(largest_scale(width, height), scale, `${width} x ${height}`);
  }
});

test('the picture\'s edges are whole device pixels, and whole CSS pixels where they can be', () => {
  // [stage width and height in device pixels, ratio, scale, left and top in CSS pixels].
  for (const [width, height, ratio, scale, left, top] of [[800, 541, 1, 1, 80, 30],
    [1000, 676.25, 1.25, 1, 144, 76], [1400, 947, 1.75, 1, 216, 132], [1600, 1082, 2, 2, 80, 30],
    [1000, 700, 1.1, 1, 160, 100], [640, 480, 1.5, 1, 0, 0]]) {
    assert.deepEqual(picture_place(width, height, ratio), { scale, left, top }, `${ratio}`);
  }
});

test('a key record is the modifier bits, the code, a newline and the key', () => {
  const event = { code: 'KeyE', key: 'é', shiftKey: true, ctrlKey: false, altKey: true,
    getModifierState: (name) => name === 'AltGraph' };
  assert.deepEqual([...key_record(event)], [1 | 4 | 8, ...Buffer.from('KeyE\né')]);
});

test('the program\'s text and the line kept at its end', () => {
  assert.equal(cp437_text([0x4F, 0x6B, 0x82, 0xE1, 0xDB]), 'Okéß█');
  const refusal = "quombel: --time: '25:00:00' is not a time of day\nTry 'quombel --help'\n";
  assert.equal(message_line(refusal, 2), "quombel: --time: '25:00:00' is not a time of day");
  assert.equal(message_line('a warning\r\n*Break*\r\n\r\n', 130), '*Break*');
  assert.equal(message_line('', 0), '');
  assert.ok(is_saver('time=1:00:00&saver'));
  assert.ok(!is_saver('answers=saver'));
});

test('the rows of text told: those that changed, the row typed into once it is done', () => {
  const cases = [
    // [the rows told so far, the rows now, the rows to tell].
    [[], ['Title', 'Ask-->'], [0, 1]],
    [['Title', 'Ask-->'], ['Title', 'Ask-->4'], []],
    [['Title', 'Ask-->'], ['Title', 'Ask-->42', 'Next-->'], [1, 2]],
    [['Title', 'Ask-->42', 'Next-->'], ['Closing', '', ''], [0, 1, 2]],
    [['a', 'b'], ['a', 'b'], []],
  ];
  for (const [told, rows, expected] of cases) {
    assert.deepEqual(rows_to_tell(told, rows), expected, JSON.stringify(rows));
  }
});

test('Run again starts the same address, after a refusal only its screen-saver mode', () => {
  for (const [fragment, status, again] of [['answers=3&time=1:00:00', 0, 'answers=3&time=1:00:00'],
    ['answers=1e30', 6, 'answers=1e30'], ['speed=3', 2, ''], ['saver&foo', 2, 'saver']]) {
    assert.equal(again_address(fragment, status), again, fragment);
  }
});

test('the font is unpacked, and refused when corrupt or larger than any console font', async () => {
  const font = Buffer.from('font bytes '.repeat(100));
  assert.deepEqual(Buffer.from((await gunzip(gzipSync(font))).font), font);
  const corrupt = gzipSync(font);
  corrupt[20] ^= 0xFF;
  assert.deepEqual(await gunzip(corrupt), { fault: 'it is not whole gzip' });
  assert.deepEqual(await gunzip(gzipSync(Buffer.alloc((1 << 20) + 1))),
    { fault: 'it unpacks to more than any console font' });
  assert.equal((await gunzip(gzipSync(Buffer.alloc(1 << 20)))).font.length, 1 << 20);
});

test('the font fetched: packed or as the browser unpacked it, else why not', async () => {
  const font = Buffer.from('font bytes '.repeat(100));
  const answer = (status, body) => async () => new Response(body, { status });
  const cases = [
    [answer(200, gzipSync(font)), { font }],
    [answer(200, font), { font }],
    [answer(404, ''), { fault: 'could not be fetched beside the page: HTTP 404' }],
    [async () => {
      throw new TypeError('Failed to fetch');
    }, { fault: 'could not be fetched beside the page: Failed to fetch' }],
    [answer(200, gzipSync(font).subarray(0, 30)),
      { fault: 'beside the page cannot be used: it is not whole gzip' }],
  ];
  for (const [fetch_file, expected] of cases) {
    const got = await fetch_font(fetch_file);
    if (got.font) got.font = Buffer.from(got.font);
    assert.deepEqual(got, expected);
  }
});

test('a key ends a sleep that wakes on keys, and only that one', async () => {
  const keys = new KeyQueue();
  const sleep = (milliseconds, wake_on_key) =>
    new Promise((resolve) => keys.after(milliseconds, wake_on_key, resolve));
  const started = Date.now();
  const waking = sleep(5000, true);
  setTimeout(() => keys.push(new Uint8Array([0])), 20);
  await waking;
  assert.ok(Date.now() - started < 1000);
  assert.deepEqual(keys.take(), new Uint8Array([0]));
  assert.equal(keys.take(), null);
  const pause = sleep(60, false);
  keys.push(new Uint8Array([1]));
  const before = Date.now();
  await pause;
  assert.ok(Date.now() - before >= 50, 'the pause ended at the key');
  // A key already waiting ends a waking sleep at once.
  await sleep(-1, true);
  // Once closed, nothing waiting is kept, nor any key after.
  keys.close();
  keys.push(new Uint8Array([2]));
  assert.equal(keys.take(), null);
});
