// The page around the program: the canvas scaled by the largest whole factor
// that fits (in device pixels, centred on black), the keys typed anywhere in
// the page, full screen, the bell, the last message line, the link to the run.

import { FONT_FILE, HEIGHT, KeyQueue, WIDTH, gunzip, is_saver, largest_scale,
  listen_for_keys, message_line, run_program } from './quombel.js';

const canvas = document.getElementById('screen');
const stage = document.getElementById('stage');
const message = document.getElementById('message');
const replay = document.getElementById('replay');
const again = document.getElementById('again');
const fragment = location.hash.slice(1);
const saver = is_saver(fragment);
const keys = new KeyQueue();
let audio = null;

function place_canvas() {
  const ratio = window.devicePixelRatio || 1;
  const width = stage.clientWidth * ratio;
  const height = stage.clientHeight * ratio;
  const scale = largest_scale(width, height);
  // Whole device pixels, so that each picture pixel is a square of them.
  canvas.style.width = `${(WIDTH * scale) / ratio}px`;
  canvas.style.height = `${(HEIGHT * scale) / ratio}px`;
  canvas.style.left = `${Math.max(0, Math.floor((width - WIDTH * scale) / 2)) / ratio}px`;
  canvas.style.top = `${Math.max(0, Math.floor((height - HEIGHT * scale) / 2)) / ratio}px`;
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
function ring_bell() {
  audio ??= new AudioContext();
  audio.resume().catch(() => {});
  const start = audio.currentTime + 0.01;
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

listen_for_keys(document, keys, toggle_full_screen);

document.getElementById('full').addEventListener('click', (event) => {
  event.currentTarget.blur();
  toggle_full_screen();
});
again.addEventListener('click', () => location.reload());
window.addEventListener('hashchange', () => location.reload());
window.addEventListener('resize', place_canvas);
if (saver) document.body.classList.add('saver');
place_canvas();

let errors = '';
// A program that cannot be loaded, or that traps (the C library aborts, with
// no exceptions to report running out of memory), ends with its reason too.
let status = 1;
try {
  const [module, font] = await Promise.all([
    WebAssembly.compileStreaming(fetch('quombel.wasm')),
    fetch(FONT_FILE).then(async (response) =>
      (response.ok ? gunzip(new Uint8Array(await response.arrayBuffer())) : null))
      .catch(() => null),
  ]);
  status = await run_program(module, {
    address: fragment,
    font,
    canvas,
    keys,
    output: (stream, text) => {
      if (stream === 2) errors += text;
    },
    replay: (run) => {
      replay.href = `#${run}`;
      replay.hidden = false;
    },
    bell: ring_bell,
  });
} catch (error) {
  errors += `quombel stopped: ${error.message}\n`;
}
message.textContent = message_line(errors, status);
document.body.dataset.status = status;
again.hidden = false;
