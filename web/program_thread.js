// The page's side of the program's own thread (program.js): the thread is
// started at once, so that keys typed before the program has loaded are
// kept for it; run() hands it the canvas and the program, and answers the
// exit status as run_program (quombel.js) does, calling the page's hooks
// (the same as run_program's, but the canvas and the keys) as the program
// says and asks.

export function program_thread() {
  const worker = new Worker('program.js', { type: 'module' });
  // What listen_for_keys and listen_for_typing (quombel.js) push to; once
  // closed, nothing is sent.
  const keys = {
    closed: false,
    push(record) {
      if (!this.closed) worker.postMessage({ kind: 'key', record }, [record.buffer]);
    },
    close() {
      this.closed = true;
      worker.postMessage({ kind: 'close_keys' });
    },
  };
  document.addEventListener('visibilitychange',
    () => worker.postMessage({ kind: 'hidden', hidden: document.hidden }));

  // page: { address, saver, calm, output, replay, bell, text, recorder,
  // recorded, at_wait } (see run_program).
  const run = (module, font, canvas, page) => new Promise((resolve, reject) => {
    worker.onmessage = ({ data }) => {
      switch (data.kind) {
        case 'output':
          page.output(data.stream, data.text);
          break;
        case 'replay':
          page.replay(data.run);
          break;
        case 'bell':
          page.bell();
          break;
        case 'text':
          page.text(data.rows);
          break;
        case 'recorder':
          page.recorder((on, limit) => worker.postMessage({ kind: 'record', on, limit }));
          break;
        case 'recorded':
          page.recorded(data.bytes, data.full);
          break;
        case 'at_wait':
          Promise.resolve(page.at_wait(data.wait)).catch(() => {})
            .then(() => worker.postMessage({ kind: 'went_on' }));
          break;
        case 'end':
          resolve(data.status);
          break;
        case 'failed':
          reject(new Error(data.message));
          break;
        default:
          break;
      }
    };
    worker.onerror = (event) => {
      event.preventDefault();
      reject(new Error(event.message || 'the program\'s thread could not start'));
    };
    const offscreen = canvas.transferControlToOffscreen();
    worker.postMessage({ kind: 'start', module, font, canvas: offscreen, address: page.address,
      saver: page.saver, calm: page.calm, held: Boolean(page.at_wait), hidden: document.hidden },
    [offscreen]);
  });
  return { keys, run };
}
