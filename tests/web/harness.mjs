// What the browser tests share: the site served on 127.0.0.1 by a small
// server of their own, and headless Chromium (the system's, on PATH) driven
// by puppeteer-core, which install_driver.sh puts into a build tree's folder
// that QUOMBEL_WEB_DRIVER names.

import { execFileSync } from 'node:child_process';
import { readFile } from 'node:fs/promises';
import { createServer } from 'node:http';
import { createRequire } from 'node:module';
import path from 'node:path';
import { inflateSync } from 'node:zlib';

if (!process.env.QUOMBEL_WEB_DRIVER) {
  throw new Error('QUOMBEL_WEB_DRIVER names no folder with the driver (tests/web/install_driver.sh)');
}
const puppeteer =
  createRequire(path.join(process.env.QUOMBEL_WEB_DRIVER, 'package.json'))('puppeteer-core');

const TYPES = {
  '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.gz': 'application/gzip', '.svg': 'image/svg+xml', '.webmanifest': 'application/manifest+json',
};

// Serves the files of the folders, the first that has a name winning;
// answers the server and its address. Every file it sends is counted in sent
// (name: bytes), for the size figure.
export async function serve(...folders) {
  return serve_with({}, ...folders);
}

// The same, with headers of its own for the files of some endings, as
// { '.gz': { 'Content-Encoding': 'gzip' } }.
export async function serve_with(headers, ...folders) {
  const sent = {};
  const server = createServer(async (request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://x').pathname).slice(1) ||
      'index.html';
    try {
      let body = null;
      for (const folder of folders) {
        body ??= await readFile(path.join(folder, path.basename(name))).catch(() => null);
      }
      if (!body) throw new Error('not found');
      sent[name] = body.length;
      response.writeHead(200, { 'Content-Type': TYPES[path.extname(name)] ?? 'text/plain',
        'Cache-Control': 'no-store', ...headers[path.extname(name)] });
      response.end(body);
    } catch {
      response.writeHead(404);
      response.end();
    }
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return { server, sent, address: `http://127.0.0.1:${server.address().port}/` };
}

export function chromium_path() {
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('which', [name], { encoding: 'utf8' }).trim();
    } catch {
      // not this one
    }
  }
  return null;
}

export async function launch(extra = []) {
  const args = ['--disable-background-networking', '--disable-component-update',
    '--disable-sync', '--no-first-run', '--disable-quic',
    '--autoplay-policy=no-user-gesture-required', ...extra];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath: chromium_path(), headless: true, args });
}

// The pixels of a PNG screenshot (8-bit RGB or RGBA, not interlaced) as RGBA.
export function decode_png(png) {
  let at = 8;
  let width = 0;
  let height = 0;
  let channels = 0;
  const data = [];
  while (at < png.length) {
    const length = png.readUInt32BE(at);
    const type = png.toString('latin1', at + 4, at + 8);
    const body = png.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[12] !== 0) throw new Error('not an 8-bit, plain PNG');
      channels = { 2: 3, 6: 4 }[body[9]];
    } else if (type === 'IDAT') {
      data.push(body);
    }
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const rows = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const left = x >= channels ? rows[y * stride + x - channels] : 0;
      const up = y > 0 ? rows[(y - 1) * stride + x] : 0;
      const corner = x >= channels && y > 0 ? rows[(y - 1) * stride + x - channels] : 0;
      let value = line[x];
      if (filter === 1) value += left;
      else if (filter === 2) value += up;
      else if (filter === 3) value += (left + up) >> 1;
      else if (filter === 4) {
        const p = left + up - corner;
        const [pa, pb, pc] = [Math.abs(p - left), Math.abs(p - up), Math.abs(p - corner)];
        value += pa <= pb && pa <= pc ? left : pb <= pc ? up : corner;
      }
      rows[y * stride + x] = value & 255;
    }
  }
  const rgba = Buffer.alloc(width * height * 4);
  for (let i = 0; i < width * height; ++i) {
    for (let c = 0; c < 3; ++c) rgba[i * 4 + c] = rows[i * channels + c];
    rgba[i * 4 + 3] = channels === 4 ? rows[i * channels + 3] : 255;
  }
  return { width, height, rgba };
}

// The program's own thread (web/program.js), if the page has started it.
function started_program_thread(page) {
  return page.workers().find((thread) => thread.url().endsWith('/program.js'));
}

// The program's own thread, once the page has started it.
export async function program_thread(page) {
  for (;;) {
    const worker = started_program_thread(page);
    if (worker) return worker;
    await new Promise((resolve) => setTimeout(resolve, 10));
  }
}

// Counts the frames put on a canvas in this thread in self.frames_shown: the
// puts of one turn of its event loop are one.
function count_puts() {
  if (self.frames_shown !== undefined) return;
  self.frames_shown = 0;
  for (const context of [self.CanvasRenderingContext2D, self.OffscreenCanvasRenderingContext2D]) {
    if (!context) continue;
    const put = context.prototype.putImageData;
    let turn = null;
    context.prototype.putImageData = function (...args) {
      if (!turn) {
        self.frames_shown += 1;
        turn = setTimeout(() => {
          turn = null;
        }, 0);
      }
      return put.apply(this, args);
    };
  }
}

// Frames are counted from the page's start where it puts them itself (a
// bare page's canvas); see frames_shown.
export async function count_frames(page) {
  await page.evaluateOnNewDocument(count_puts);
}

// The frames shown so far: the page's own (after count_frames) and its
// program's thread's, there from the first call on.
export async function frames_shown(page) {
  let frames = await page.evaluate(() => self.frames_shown ?? 0);
  const worker = started_program_thread(page);
  if (worker) {
    await worker.evaluate(count_puts);
    frames += await worker.evaluate(() => self.frames_shown);
  }
  return frames;
}
