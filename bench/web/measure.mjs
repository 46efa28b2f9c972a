// The web page's figures for bench/run, in headless Chromium: what the page
// loads (gzipped), navigation to the first prompt drawn, the figures the page
// measures itself (bench.html), and the browser's CPU while the page draws at
// speed 1000 against an about:blank tab's. One JSON object on standard output.
//
//     node measure.mjs SITE TEST_FILES SECONDS RUNS

import { execFileSync } from 'node:child_process';
import { readdirSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { gzipSync } from 'node:zlib';

import { launch, serve } from '../../tests/web/harness.mjs';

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

// The browser's CPU over the seconds, once address has loaded and settled.
async function cpu_of(address) {
  const browser = await launch();
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: 800, height: 600 });
    await page.goto(address);
    await pause(2000);
    const before = tree_cpu(browser.process().pid);
    await pause(seconds * 1000);
    return tree_cpu(browser.process().pid) - before;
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
figures.cpu_blank_s = await cpu_of('about:blank');
figures.cpu_drawing_s = await cpu_of(`${server.address}#answers=3,0,1000,0&time=10:42:07`);
figures.seconds = seconds;
server.server.close();
console.log(JSON.stringify(figures));
