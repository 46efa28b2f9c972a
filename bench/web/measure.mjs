// The web page's figures for bench/run, in headless Chromium: what the page
// loads (gzipped), navigation to the first prompt drawn, the figures the page
// measures itself (bench.html), the browser's CPU while the page draws at
// speed 1000 against a bare page that shows as many frames a second (a band
// of 640 x 16 put on a canvas, band.html), in three pairs one after the
// other, and while a page drawing at speed 0 is hidden behind another tab.
// One JSON object on standard output.
//
//     node measure.mjs SITE TEST_FILES SECONDS RUNS

import { readdirSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { gzipSync } from 'node:zlib';

import { count_frames, frames_shown, launch, serve } from '../../tests/web/harness.mjs';

const [site_folder, test_files, seconds_text, runs_text] = process.argv.slice(2);
const seconds = Number(seconds_text);
const runs = Number(runs_text);
const HERE = path.dirname(new URL(import.meta.url).pathname);
const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// CPU seconds of a process and all its descendants, to the nanosecond (the
// scheduler's count of each thread's time on a processor), where the clock
// ticks of /proc/PID/stat, 10 ms each, are a tenth of a per cent of a core
// over ten seconds.
function tree_cpu(root) {
  const parents = new Map();
  for (const pid of readdirSync('/proc').filter((name) => /^\d+$/.test(name))) {
    try {
      const fields = readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1].split(' ');
      parents.set(Number(pid), Number(fields[1]));
    } catch {
      // gone meanwhile
    }
  }
  let total = 0;
  for (const pid of parents.keys()) {
    let inside = false;
    for (let at = pid; at > 1 && !inside; at = parents.get(at) ?? 0) inside = at === root;
    if (!inside) continue;
    try {
      for (const thread of readdirSync(`/proc/${pid}/task`)) {
        const used = readFileSync(`/proc/${pid}/task/${thread}/schedstat`, 'utf8').split(' ')[0];
        total += Number(used) / 1e9;
      }
    } catch {
      // gone meanwhile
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
    const frames_before = await frames_shown(page);
    const before = tree_cpu(browser.process().pid);
    await pause(seconds * 1000);
    const cpu = tree_cpu(browser.process().pid) - before;
    const frames = (await frames_shown(page)) - frames_before;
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
// Each pair the drawing, then the band as many times a second as it showed
// frames; the figures are the pairs' medians.
const pairs = [];
for (let pair = 0; pair < 3; ++pair) {
  const drawing = await cpu_of(`${server.address}#answers=3,0,1000,0&time=10:42:07`);
  const fps = Math.max(1, Math.round(drawing.frames_per_s));
  pairs.push({ drawing, band: await cpu_of(`${server.address}band.html?fps=${fps}`) });
}
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
figures.cpu_drawing_s = median(pairs.map((pair) => pair.drawing.cpu));
figures.drawing_frames_per_s = median(pairs.map((pair) => pair.drawing.frames_per_s));
figures.cpu_band_s = median(pairs.map((pair) => pair.band.cpu));
figures.band_frames_per_s = median(pairs.map((pair) => pair.band.frames_per_s));
figures.cpu_ratios = pairs.map((pair) => pair.drawing.cpu / pair.band.cpu);
figures.cpu_hidden_s = (await cpu_of(`${server.address}#answers=3,0,0,0&time=10:42:07`,
  { hidden: true })).cpu;
figures.seconds = seconds;
server.server.close();
console.log(JSON.stringify(figures));
