// The web page's figures for bench/run, in headless Chromium: what the page
// loads (gzipped), navigation to the first prompt drawn, the figures the page
// measures itself (bench.html), the browser's CPU while the page draws at
// speed 1000 against a bare page that shows as many frames a second (a band
// of 640 x 16 put on a canvas, band.html), and while a page drawing at speed
// 0 is hidden behind another tab. One JSON object on standard output.
//
//     node measure.mjs SITE TEST_FILES SECONDS RUNS

import { execFileSync } from 'node:child_process';
import { readdirSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { gzipSync } from 'node:zlib';

import { count_frames, launch, serve } from '../../tests/web/harness.mjs';

const [site_folder, test_files, seconds_text, runs_text] = process.argv.slice(2);
const seconds = Number(seconds_text);
const runs = Number(runs_text);
const HERE = path.dirname(new URL(import.meta.url).pathname);
const TICKS = Number(execFileSync('getconf', ['CLK_TCK'], { encoding: 'utf8' }));
const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// CPU seconds of a process and all its descendants.
function tree_cpu(root) {
  const parents = new Map();
  const cpu = new Map();
  for (const pid of readdirSync('/proc').filter((name) => /^\d+$/.test(name))) {
    try {
      const fields = readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1].split(' ');
      parents.set(Number(pid), Number(fields[1]));
      cpu.set(Number(pid), (Number(fields[11]) + Number(fields[12])) / TICKS);
    } catch {
      // gone meanwhile
    }
  }
  let total = 0;
  for (const [pid, seconds_used] of cpu) {
    for (let at = pid; at > 1; at = parents.get(at) ?? 0) {
      if (at === root) {
        total += seconds_used;
        break;
      }
    }
  }
  return total;
}

// The browser's CPU over the seconds, once address has loaded and settled,
// and the frames a second its canvas showed meanwhile (the puts of one turn
// of the event loop are one); hidden: behind another tab all the while.
async function cpu_of(address, { hidden = false } = {}) {
  const browser = await launch();
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: 800, height: 600 });
    await count_frames(page);
    await page.goto(address);
    if (hidden) await (await browser.newPage()).bringToFront();
    await pause(2000);
    const frames_before = await page.evaluate(() => window.frames_shown);
    const before = tree_cpu(browser.process().pid);
    await pause(seconds * 1000);
    const cpu = tree_cpu(browser.process().pid) - before;
    const frames = (await page.evaluate(() => window.frames_shown)) - frames_before;
    return { cpu, frames_per_s: frames / seconds };
  } finally {
    await browser.close();
  }
}

const server = await serve(site_folder, HERE, test_files);
const browser = await launch();
const figures = {};
try {
  // The first prompt: the first wait, its frame shown and painted.
  const prompts = [];
  for (let run = 0; run < runs; ++run) {
    const page = await browser.newPage();
    await page.setViewport({ width: 800, height: 600 });
    await page.evaluateOnNewDocument(() => {
      window.quombel_at_wait = () => new Promise((resolve) => {
        requestAnimationFrame(() => {
          window.first_prompt ??= performance.now();
          resolve();
        });
      });
    });
    for (const name of Object.keys(server.sent)) delete server.sent[name];
    await page.goto(`${server.address}#time=10:42:07`);
    await page.waitForFunction(() => window.first_prompt !== undefined);
    prompts.push(await page.evaluate(() => window.first_prompt));
    await page.close();
  }
  figures.first_prompt_ms = prompts;
  figures.loaded = Object.fromEntries(Object.keys(server.sent).map((name) =>
    [name, gzipSync(readFileSync(path.join(site_folder, name)), { level: 9 }).length]));
  const page = await browser.newPage();
  await page.goto(`${server.address}bench.html`);
  await page.waitForFunction(() => window.done, { timeout: 60000 });
  for (const line of (await page.evaluate(() => window.figures)).trim().split('\n')) {
    const [name, value] = line.split(' ');
    figures[`${name}_ns`] = Number(value);
  }
  await page.close();
} finally {
  await browser.close();
}
const drawing = await cpu_of(`${server.address}#answers=3,0,1000,0&time=10:42:07`);
figures.cpu_drawing_s = drawing.cpu;
figures.drawing_frames_per_s = drawing.frames_per_s;
const fps = Math.max(1, Math.round(drawing.frames_per_s));
const band = await cpu_of(`${server.address}band.html?fps=${fps}`);
figures.cpu_band_s = band.cpu;
figures.band_frames_per_s = band.frames_per_s;
figures.cpu_hidden_s = (await cpu_of(`${server.address}#answers=3,0,0,0&time=10:42:07`,
  { hidden: true })).cpu;
figures.seconds = seconds;
server.server.close();
console.log(JSON.stringify(figures));
