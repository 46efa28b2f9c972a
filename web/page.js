// The page around the program: the canvas scaled by the largest whole factor
// that fits (in device pixels, centred on black), the keys typed anywhere in
// the page, full screen, the bell, the message line, the link to the run.

import { program_thread } from './program_thread.js';
import { HEIGHT, WIDTH, again_address, fetch_font, is_saver, listen_for_keys, listen_for_typing,
  message_line, picture_place, rows_to_tell } from './quombel.js';
import { save_gif_control } from './save_gif.js';

const canvas = document.getElementById('screen');
const stage = document.getElementById('stage');
const message = document.getElementById('message');
const replay = document.getElementById('replay');
const again = document.getElementById('again');
const text = document.getElementById('text');
const typing = document.getElementById('typing');
const fragment = location.hash.slice(1);
const saver = is_saver(fragment);
// The program runs in a thread of its own, which keeps the keys typed.
const program = program_thread();
const keys = program.keys;
// In screen-saver mode the program reads no keys: none is kept.
if (saver) keys.close();
let audio = null;
let bell_ends = 0;  // when the last bell queued ends, on the audio clock

function place_canvas() {
  const ratio = window.devicePixelRatio || 1;
  const width = stage.clientWidth * ratio;
  const height = stage.clientHeight * ratio;
  const { scale, left, top } = picture_place(width, height, ratio);
  // Below 640 x 480 the picture is made smaller smoothly: no row of it dropped.
  canvas.style.imageRendering = scale < 1 ? 'auto' : '';
  // Whole device pixels, so that each picture pixel is a square of them.
  canvas.style.width = `${(WIDTH * scale) / ratio}px`;
  canvas.style.height = `${(HEIGHT * scale) / ratio}px`;
  canvas.style.left = `${left}px`;
  canvas.style.top = `${top}px`;
}

async function toggle_full_screen() {
  if (document.fullscreenElement) {
    await document.exitFullscreen();
    return;
  }
  await document.documentElement.requestFullscreen();
  // Esc, Ctrl+W and Ctrl+T reach the program where the browser lets them.
  if (navigator.keyboard && navigator.keyboard.lock) navigator.keyboard.lock().catch(() => {});
}

// A square wave of about 800 Hz for a tenth of a second, eased in and out.
// Bells ring one after another; a burst rings at most twice over, as on the
// desktop, the rest would only lag behind.
function ring_bell() {
  audio ??= new AudioContext();
  audio.resume().catch(() => {});
  const start = Math.max(audio.currentTime + 0.01, bell_ends);
  if (start > audio.currentTime + 0.11) return;
  bell_ends = start + 0.1;
  const tone = audio.createOscillator();
  const volume = audio.createGain();
  tone.type = 'square';
  tone.frequency.value = 800;
  volume.gain.setValueAtTime(0, start);
  volume.gain.linearRampToValueAtTime(0.15, start + 0.005);
  volume.gain.setValueAtTime(0.15, start + 0.095);
  volume.gain.linearRampToValueAtTime(0, start + 0.1);
  tone.connect(volume).connect(audio.destination);
  tone.start(start);
  tone.stop(start + 0.1);
}

// The picture's rows of text, one element a row, kept as the program waits
// for the user (see rows_to_tell); the line editor's cursor, a block at the
// end of its row, is no text.
let rows_told = [];
function tell_rows(shown) {
  const rows = shown.map((row) => row.replace(/\u2588$/, ''));
  while (text.children.length < rows.length) text.append(document.createElement('div'));
  for (const at of rows_to_tell(rows_told, rows)) {
    text.children[at].textContent = rows[at];
    rows_told[at] = rows[at];
  }
}

// The message line, said as soon as the program says it.
function say(text) {
  message.textContent = text;
  document.body.classList.toggle('said', text !== '');
}

listen_for_keys(document, keys, toggle_full_screen);
listen_for_typing(typing, keys);
// A touch brings up the on-screen keyboard, through a field of the page's.
stage.addEventListener('click', (event) => {
  if (event.pointerType !== 'mouse' && !keys.closed) typing.focus();
});

document.getElementById('full').addEventListener('click', (event) => {
  event.currentTarget.blur();
  toggle_full_screen();
});
let status = 1;
let run_link = null;
const gif = save_gif_control(document.getElementById('gif'), document.getElementById('gif_said'),
  () => run_link);
// A run that was refused starts again without what was refused.
again.addEventListener('click', () => {
  const next = again_address(fragment, status);
  if (next !== fragment) {
    history.replaceState(null, '', `${location.pathname}${location.search}${next && `#${next}`}`);
  }
  location.reload();
});
window.addEventListener('hashchange', () => location.reload());
// The stage follows the page's size, and the bar's as what it holds wraps.
new ResizeObserver(place_canvas).observe(stage);
// A move to a screen of another density changes the device pixels, not the size.
function follow_density() {
  matchMedia(`(resolution: ${window.devicePixelRatio || 1}dppx)`).addEventListener('change',
    () => {
      place_canvas();
      follow_density();
    }, { once: true });
}
follow_density();
document.addEventListener('fullscreenchange', place_canvas);
document.getElementById('unserved')?.remove();
if (saver) document.body.classList.add('saver');
place_canvas();

// As a screen saver, or in full screen, the screen stays awake while the
// page is seen (the browser lets the lock go when it is hidden).
let awake = null;
async function keep_awake() {
  const wanted = (saver || document.fullscreenElement) && !document.hidden;
  if (!wanted || awake || !navigator.wakeLock) return;
  awake = navigator.wakeLock.request('screen').catch(() => null);
  const lock = await awake;
  if (!lock) awake = null;
  else lock.addEventListener('release', () => {
    awake = null;
  });
}
function let_sleep() {
  if (saver || document.fullscreenElement || !awake) return;
  awake.then((lock) => lock?.release());
  awake = null;
}
document.addEventListener('visibilitychange', keep_awake);
document.addEventListener('fullscreenchange', () => {
  keep_awake();
  let_sleep();
});
keep_awake();

// After one visit the page starts with no network (worker.js).
if (navigator.serviceWorker && location.protocol !== 'file:') {
  navigator.serviceWorker.register('worker.js').catch(() => {});
}

let errors = '';
// A program that cannot be loaded, or that traps (the C library aborts, with
// no exceptions to report running out of memory), ends with its reason too.
try {
  const [module, font] = await Promise.all([
    WebAssembly.compileStreaming(fetch('quombel.wasm')), fetch_font()]);
  status = await program.run(module, font, canvas, {
    address: fragment,
    saver,
    output: (stream, text) => {
      if (stream !== 2) return;
      errors += text;
      say(message_line(errors, 0));
    },
    replay: (run) => {
      run_link = run;
      replay.href = `#${run}`;
      replay.hidden = false;
    },
    bell: ring_bell,
    text: tell_rows,
    calm: matchMedia('(prefers-reduced-motion: reduce)').matches,
    recorder: gif.recorder,
    recorded: gif.recorded,
    // The page's tests hold the run at each of its waits.
    at_wait: window.quombel_at_wait,
  });
} catch (error) {
  errors += `quombel stopped: ${error.message}\n`;
  gif.lost();
}
keys.close();
say(message_line(errors, status));
document.body.dataset.status = status;
document.body.classList.add('ended');
again.hidden = false;
