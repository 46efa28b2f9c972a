// The program's own thread. The page (page.js, through program_thread.js)
// hands it the canvas, the compiled program, the font and the address, then
// the keys typed and whether the page is seen; it runs the program here
// (quombel.js), drawing straight onto the canvas, and tells the page what the
// program says and asks. The browser takes each frame from here as it is
// drawn, without the page's own rendering for it, and the page's thread is
// free for the page.

import { KeyQueue, run_program } from './quombel.js';

const keys = new KeyQueue();
let hidden = false;
const on_seen = [];  // what waits for the page to be seen again
let went_on = null;  // what waits for a run held at a wait to go on
let record = null;   // Save GIF's record(on, limit), once the program offers it
const tell = (message, moved = []) => postMessage(message, moved);

async function start({ module, font, canvas, address, calm, held, saver }) {
  if (saver) keys.close();
  // The page's tests read and paint the picture here.
  self.quombel_canvas = canvas;
  try {
    const status = await run_program(module, {
      address,
      font,
      canvas,
      keys,
      calm,
      output: (stream, text) => tell({ kind: 'output', stream, text }),
      replay: (run) => tell({ kind: 'replay', run }),
      bell: () => tell({ kind: 'bell' }),
      text: (rows) => tell({ kind: 'text', rows }),
      seen: () => (hidden ? new Promise((resolve) => on_seen.push(resolve)) : null),
      recorder: (asked) => {
        record = asked;
        tell({ kind: 'recorder' });
      },
      recorded: (bytes, full) => tell({ kind: 'recorded', bytes, full }, [bytes.buffer]),
      at_wait: held ? (wait) => new Promise((resolve) => {
        went_on = resolve;
        tell({ kind: 'at_wait', wait });
      }) : undefined,
    });
    tell({ kind: 'end', status });
  } catch (error) {
    tell({ kind: 'failed', message: error.message });
  }
}

onmessage = ({ data }) => {
  switch (data.kind) {
    case 'start':
      hidden = data.hidden;
      start(data);
      break;
    case 'key':
      keys.push(data.record);
      break;
    case 'close_keys':
      keys.close();
      break;
    case 'hidden':
      hidden = data.hidden;
      if (!hidden) for (const resolve of on_seen.splice(0)) resolve();
      break;
    case 'went_on':
      went_on?.();
      went_on = null;
      break;
    case 'record':
      record?.(data.on, data.limit);
      break;
    default:
      break;
  }
};
