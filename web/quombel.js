// The page's side of quombel: runs the program (quombel.wasm) with the page's
// address, canvas, keys, clock and bell, and lets it sleep by saving its call
// stack (binaryen's asyncify) so that the page runs meanwhile.

export const WIDTH = 640;
export const HEIGHT = 480;
export const FONT_FILE = 'default8x16.psf.gz';
const LARGEST_FONT = 1 << 20;  // as the program's own font reader refuses
const SAVED_STACK = 65536;     // the program's SleepRecord
// The program's SleepKind.
const FRAME_YIELD = 0;
const KEY_WAIT = 2;
const GOES_ON = 4;
// Code page 437 from 128 up, for the program's messages.
const CP437_HIGH =
  'ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒáíóúñÑªº¿⌐¬½¼¡«»░▒▓│┤╡╢╖╕╣║╗╝╜╛┐' +
  '└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00a0';

// The largest whole factor at which the picture fits in width x height; below
// 640 x 480, the fraction that fits, so that none of it is cut off.
export function largest_scale(width, height) {
  const fits = Math.min(width / WIDTH, height / HEIGHT);
  return fits >= 1 ? Math.floor(fits) : fits;
}

// Where the picture goes on a stage of width x height device pixels, at
// ratio device pixels to a CSS pixel: its scale, and its left and top edges
// in CSS pixels, on whole device pixels, and on whole CSS pixels too where
// the ratio has a small multiple that is whole (every 5 device pixels at
// 1.25, 7 at 1.75), as a browser may round what it lays out to those.
export function picture_place(width, height, ratio) {
  const scale = largest_scale(width, height);
  let step = 1;
  while (step < 16 && Math.abs(step / ratio - Math.round(step / ratio)) > 1e-6) ++step;
  const css_step = step < 16 ? Math.round(step / ratio) : 1 / ratio;
  if (step === 16) step = 1;
  const edge = (room) => Math.max(0, Math.floor(room / 2 / step)) * css_step;
  return { scale, left: edge(width - WIDTH * scale), top: edge(height - HEIGHT * scale) };
}

// A key down as the program reads it: a byte of modifier bits (Shift 1,
// Ctrl 2, Alt 4, AltGr 8), then the key's code, a newline and its key.
export function key_record(event) {
  const alt_graph = event.getModifierState ? event.getModifierState('AltGraph') : false;
  const flags = (event.shiftKey ? 1 : 0) | (event.ctrlKey ? 2 : 0) | (event.altKey ? 4 : 0) |
    (alt_graph ? 8 : 0);
  const text = new TextEncoder().encode(`${event.code}\n${event.key}`);
  const record = new Uint8Array(text.length + 1);
  record[0] = flags;
  record.set(text, 1);
  return record;
}

// The program's text (code page 437) as a string.
export function cp437_text(bytes) {
  let text = '';
  for (const byte of bytes) text += byte < 128 ? String.fromCharCode(byte) : CP437_HIGH[byte - 128];
  return text;
}

// The line the page keeps once a run has ended, from its standard error: a
// refused address's reason (status 2, before the usage hint), else the last
// line, which an error stop or a break leaves ("*Break*").
export function message_line(error_text, status) {
  const lines = error_text.split(/\r\n|\r|\n/).filter((line) => line.trim() !== '');
  if (!lines.length) return '';
  return status === 2 ? lines[0] : lines[lines.length - 1];
}

// Which rows of the text screen to write where assistive technology reads
// them, going from the rows told to rows: those that changed, but not the
// last row with text while it only adds to what was told of it (where the
// user types: it is told once the next row comes, not at every key).
// Answers their indices.
export function rows_to_tell(told, rows) {
  let last = rows.length - 1;
  while (last >= 0 && rows[last] === '') --last;
  const changed = [];
  rows.forEach((row, at) => {
    const before = told[at] ?? '';
    if (row === before || (at === last && before !== '' && row.startsWith(before))) return;
    changed.push(at);
  });
  return changed;
}

// Whether the address after '#' asks for the screen-saver mode.
export function is_saver(fragment) {
  return fragment.split('&').includes('saver');
}

// The bytes of a gzip stream, unpacked, as { font }; { fault } with why when
// they are corrupt or unpack to more than the largest console font.
export async function gunzip(bytes) {
  const stream = new Blob([bytes]).stream().pipeThrough(new DecompressionStream('gzip'));
  const reader = stream.getReader();
  const chunks = [];
  let size = 0;
  try {
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      size += value.length;
      if (size > LARGEST_FONT) {
        reader.cancel();
        return { fault: 'it unpacks to more than any console font' };
      }
      chunks.push(value);
    }
  } catch {
    return { fault: 'it is not whole gzip' };
  }
  const out = new Uint8Array(size);
  let at = 0;
  for (const chunk of chunks) {
    out.set(chunk, at);
    at += chunk.length;
  }
  return { font: out };
}

// The console font as the page fetched it: { font } with its bytes, or
// { fault } with why there is none, in the words of the program's reason
// ("the console font NAME ..."). A server may send the file packed for the
// browser to unpack (Content-Encoding: gzip): what is not gzip is taken as
// it came.
export async function fetch_font(fetch_file = fetch) {
  let bytes = null;
  try {
    const response = await fetch_file(FONT_FILE);
    if (!response.ok) {
      return { fault: `could not be fetched beside the page: HTTP ${response.status}` };
    }
    bytes = new Uint8Array(await response.arrayBuffer());
  } catch (error) {
    return { fault: `could not be fetched beside the page: ${error.message}` };
  }
  if (bytes[0] !== 0x1F || bytes[1] !== 0x8B) return { font: bytes };
  const unpacked = await gunzip(bytes);
  return unpacked.font ? unpacked : { fault: `beside the page cannot be used: ${unpacked.fault}` };
}

class ProgramEnd {
  constructor(status) {
    this.status = status;
  }
}

// A turn of the event loop without a timer's clamping, through one channel
// for every turn (each channel is a listener kept), after which then is
// called.
let turns = null;
function yield_to_page(then) {
  if (!turns) {
    turns = { channel: new MessageChannel(), waiting: [] };
    turns.channel.port1.onmessage = () => turns.waiting.shift()();
  }
  turns.waiting.push(then);
  turns.channel.port2.postMessage(0);
}

// Runs the program once. page: { address, font: { font } or { fault } (see
// fetch_font), canvas (an element's or an OffscreenCanvas), keys: a
// KeyQueue, output(stream, text), replay(fragment), bell(), seen(): a
// promise of the page's being seen, or nothing when it is; text(rows): the
// rows of text the picture shows, as it waits for the user; calm: fewer
// frames, for less motion; recorder(record): given the program's
// record(on, limit) for Save GIF, recorded(bytes, full): a recording it hands
// over (web/save_gif.js); at_wait(kind), where someone holds the run at each
// of its waits until the promise it answers is kept, as the page's tests
// do }. Answers the exit status.
export async function run_program(module, page) {
  let instance = null;
  let record = 0;
  let rewinding = false;
  let asleep = null;
  let finish = null;
  let fail = null;
  let picture = null;
  let picture_at = 0;
  const memory = () => new Uint8Array(instance.exports.memory.buffer);
  const context = page.canvas.getContext('2d');
  const text_of = (pointer, size) => memory().slice(pointer, pointer + size);
  const address = new TextEncoder().encode(page.address);
  const streams = [new TextDecoder(), new TextDecoder()];

  // Lets the page run for the sleep the program asked, then calls wake.
  const rest = (milliseconds, kind, wake) => {
    if (kind === FRAME_YIELD && milliseconds <= 0) yield_to_page(wake);
    else page.keys.after(milliseconds, (kind & KEY_WAIT) !== 0, wake);
  };
  // A sleep with nothing to wait for first (no test holding the run at its
  // waits, the page seen) goes straight to its timer or key, without a
  // promise: the drawing sleeps some 25 times a second.
  const sleep = (milliseconds, kind, wake) => {
    const held = kind !== FRAME_YIELD && !(kind & GOES_ON) && page.at_wait;
    const seen = page.seen?.();
    if (!held && !seen) {
      rest(milliseconds, kind, wake);
      return;
    }
    (async () => {
      if (held) await page.at_wait(kind);
      // The run rests while nobody can see it, and goes on where it was.
      const hidden = seen ?? page.seen?.();
      if (hidden) await hidden;
      rest(milliseconds, kind, wake);
    })().catch(fail);
  };

  const imports = {
    quombel: {
      address_length: () => address.length,
      address_copy: (pointer) => memory().set(address, pointer),
      font_length: () => (page.font.font ? page.font.font.length : 0),
      font_copy: (pointer) => memory().set(page.font.font, pointer),
      font_fault: (pointer, capacity) => {
        const fault = new TextEncoder().encode(page.font.fault ?? '').slice(0, capacity);
        memory().set(fault, pointer);
        return fault.length;
      },
      calm: () => (page.calm ? 1 : 0),
      held: () => (page.at_wait ? 1 : 0),
      now: () => performance.now(),
      time_of_day: (pointer) => {
        const time = new Date();
        const fields = [time.getHours(), time.getMinutes(), time.getSeconds(),
          Math.floor(time.getMilliseconds() / 10)];
        new Int32Array(instance.exports.memory.buffer, pointer, 4).set(fields);
      },
      // One ImageData over the program's picture, made again only when its
      // memory has grown (the old buffer is then gone) or the picture moved.
      show_rect: (pointer, x, y, width, height) => {
        const buffer = instance.exports.memory.buffer;
        if (picture?.data.buffer !== buffer || picture_at !== pointer) {
          picture = new ImageData(new Uint8ClampedArray(buffer, pointer, WIDTH * HEIGHT * 4), WIDTH,
            HEIGHT);
          picture_at = pointer;
        }
        context.putImageData(picture, 0, 0, x, y, width, height);
      },
      sleep: (milliseconds, kind, at) => {
        if (rewinding) {
          instance.exports.asyncify_stop_rewind();
          rewinding = false;
          return;
        }
        record = at;
        new Uint32Array(instance.exports.memory.buffer, at, 2).set([at + 8, at + 8 + SAVED_STACK]);
        asleep = { milliseconds, kind };
        instance.exports.asyncify_start_unwind(at);
      },
      take_key: (pointer, capacity) => {
        const key = page.keys.take();
        if (!key) return 0;
        if (key.length <= capacity) memory().set(key, pointer);
        return key.length;
      },
      // What the program writes to its streams is UTF-8, as on the desktop's
      // terminal: a refused address's item among it, decoded.
      write: (stream, pointer, size) =>
        page.output(stream, streams[stream === 2 ? 1 : 0].decode(text_of(pointer, size),
          { stream: true })),
      bell: () => page.bell(),
      text: (pointer, size) => page.text?.(cp437_text(text_of(pointer, size)).split('\n')),
      replay: (pointer, size) => page.replay(new TextDecoder().decode(text_of(pointer, size))),
      // Save GIF's entry in the program's table, called between its turns.
      gif_recorder: (index) => page.recorder?.((on, limit) =>
        instance.exports.__indirect_function_table.get(index)(on ? 1 : 0, limit)),
      recorded: (pointer, size, full) => page.recorded?.(text_of(pointer, size), full !== 0),
      end: (status) => {
        throw new ProgramEnd(status);
      },
    },
    wasi_snapshot_preview1: {
      proc_exit: (status) => {
        throw new ProgramEnd(status);
      },
    },
  };
  for (const entry of WebAssembly.Module.imports(module)) {
    // What else the C library may ask of its system: nothing the program uses.
    if (entry.module === 'wasi_snapshot_preview1') {
      imports.wasi_snapshot_preview1[entry.name] ??= () => 52;  // ENOSYS
    }
  }
  instance = await WebAssembly.instantiate(module, imports);
  // Runs the program until it sleeps or ends; it wakes where it slept.
  const run = () => {
    try {
      instance.exports._start();
    } catch (end) {
      if (end instanceof ProgramEnd) finish(end.status);
      else fail(end);
      return;
    }
    instance.exports.asyncify_stop_unwind();
    sleep(asleep.milliseconds, asleep.kind, wake);
  };
  const wake = () => {
    rewinding = true;
    instance.exports.asyncify_start_rewind(record);
    run();
  };
  return new Promise((resolve, reject) => {
    finish = resolve;
    fail = reject;
    run();
  });
}

// The page's key downs, queued for the program, and the sleeps they end;
// once closed (the run has ended, or reads no keys) none is kept.
export class KeyQueue {
  constructor() {
    this.queue = [];
    this.wake = null;
    this.closed = false;
  }

  push(record) {
    if (this.closed) return;
    this.queue.push(record);
    if (this.wake) this.wake();
  }

  take() {
    return this.queue.shift() ?? null;
  }

  close() {
    this.closed = true;
    this.queue = [];
  }

  // Sleeps for milliseconds (forever when negative), or until a key when
  // wake_on_key, then calls then: after the script that ends it has run,
  // when a key does (every key of one event is queued first).
  after(milliseconds, wake_on_key, then) {
    if (wake_on_key && this.queue.length) {
      queueMicrotask(then);
      return;
    }
    let timer = null;
    const done = () => {
      this.wake = null;
      then();
    };
    // In whole milliseconds, as the browser takes them: not one too few.
    if (milliseconds >= 0) timer = setTimeout(done, Math.ceil(milliseconds));
    if (wake_on_key) {
      this.wake = () => {
        clearTimeout(timer);
        this.wake = null;
        queueMicrotask(then);
      };
    }
  }
}

// The keys the page leaves to the browser: reloading (F5, Ctrl+R,
// Ctrl+Shift+R), its developer tools (F12, Ctrl+Shift+I) and its zoom (Ctrl
// with +, - or 0).
function browser_key(event) {
  if (event.key === 'F5' || event.key === 'F12') return true;
  if (!event.ctrlKey || event.altKey) return false;
  if (event.shiftKey && (event.code === 'KeyR' || event.code === 'KeyI')) return true;
  return event.key === 'r' || ['+', '-', '=', '0'].includes(event.key);
}

// Queues the key downs of target (the whole page: no click needed) for the
// program; Alt+Enter is full screen's, as on the desktop. A control of the
// page's that has the focus takes its own keys, and so does the page once
// the queue is closed. The browser keeps the keys of browser_key; the
// program has every other key.
export function listen_for_keys(target, keys, full_screen) {
  target.addEventListener('keydown', (event) => {
    if (event.altKey && event.key === 'Enter') {
      event.preventDefault();
      // Held down, it switches once, as on the desktop.
      if (!event.repeat) full_screen();
      return;
    }
    if (keys.closed || event.target.closest?.('a, button')) return;
    // A key an on-screen keyboard has not named comes as the text it typed.
    if (event.key === 'Unidentified' || event.key === 'Process' || event.isComposing) return;
    if (browser_key(event)) return;
    event.preventDefault();
    keys.push(key_record(event));
  });
}

// Types what an on-screen keyboard puts in field (a text field the page
// focuses for touch) as the key downs of its characters, Enter and Backspace.
export function listen_for_typing(field, keys) {
  field.addEventListener('beforeinput', (event) => {
    if (event.inputType === 'insertCompositionText') return;  // typed as it ends
    event.preventDefault();
    if (keys.closed) return;
    const named = { insertLineBreak: 'Enter', insertParagraph: 'Enter',
      deleteContentBackward: 'Backspace' }[event.inputType];
    if (named) {
      keys.push(key_record({ code: named, key: named }));
      return;
    }
    for (const character of event.data ?? '') keys.push(key_record({ code: '', key: character }));
  });
  // What a composition leaves in the field (it cannot be refused) is typed as it ends.
  field.addEventListener('compositionend', (event) => {
    if (!keys.closed) {
      for (const character of event.data) keys.push(key_record({ code: '', key: character }));
    }
    field.value = '';
  });
}

// The address Run again starts after a run of fragment that ended with
// status: the same, unless the address was refused (status 2), when only
// the screen-saver mode is kept of it.
export function again_address(fragment, status) {
  if (status !== 2) return fragment;
  return is_saver(fragment) ? 'saver' : '';
}
