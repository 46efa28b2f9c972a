// The page's Save GIF: what the page shows recorded from the press until the
// next press or the run's end, then saved as a download named after the
// run's link. The program records it (its own recorder, in the page's turn,
// src/platform/web/browser/page_recording.h); here are the control, what
// the page says of it and the download.

// The most a recording keeps, in bytes: the program's memory grows by no
// more, at any speed; a recording that reaches it ends there and is saved.
export const GIF_LIMIT = 16 * 1024 * 1024;

// The download's name for a run's link (the address after '#'): its items
// with what a file name cannot hold made '_' and the time's ':' '.', as
// quombel_answers=3,1,1000,0_time=10.42.07.gif; quombel.gif with no link.
export function gif_name(run) {
  if (!run) return 'quombel.gif';
  let text = run;
  try {
    text = decodeURIComponent(run);
  } catch {
    // kept as it is
  }
  const name = text.replaceAll(':', '.').replace(/[^A-Za-z0-9=,.+-]+/g, '_').slice(0, 150);
  return `quombel_${name}.gif`;
}

// What the page says once a recording of size bytes is saved (full: it
// ended at limit, in bytes), short enough to stay on the controls' line; the
// download itself bears the name.
export function saved_words(size, full, limit = GIF_LIMIT) {
  if (size === 0) return 'Nothing was recorded.';
  const kilobytes = `${Math.max(1, Math.round(size / 1024))} KB`;
  if (!full) return `Saved, ${kilobytes}.`;
  const most = limit >= 1024 * 1024 ? `${limit / (1024 * 1024)} MB` : `${limit / 1024} KB`;
  return `Saved at its ${most} limit, ${kilobytes}.`;
}

function download(bytes, name) {
  const address = URL.createObjectURL(new Blob([bytes], { type: 'image/gif' }));
  const link = document.createElement('a');
  link.href = address;
  link.download = name;
  link.click();
  setTimeout(() => URL.revokeObjectURL(address), 60_000);
}

// The control: button starts and ends a recording, said says so. Answers
// the run's hooks: recorder(record), with which the program lets itself be
// asked, and recorded(bytes, full), with which it hands a recording over;
// run() gives the run's link, if it has one yet.
export function save_gif_control(button, said, run) {
  let record = null;
  let recording = false;
  // A test may ask for less.
  const limit = () => globalThis.quombel_gif_limit ?? GIF_LIMIT;
  const show = () => {
    button.textContent = recording ? 'Stop and save GIF' : 'Save GIF';
    button.disabled = !record;
  };
  show();
  button.addEventListener('click', (event) => {
    // A click leaves the keys with the program; a key that worked it keeps
    // the focus here, to end what it started.
    if (event.detail > 0) button.blur();
    if (!record) return;
    recording = !recording;
    if (recording) said.textContent = 'Recording: press again to save.';
    show();
    record(recording, limit());
  });
  return {
    recorder: (asked) => {
      record = asked;
      show();
    },
    recorded: (bytes, full) => {
      recording = false;
      const name = gif_name(run());
      if (bytes.length) download(bytes, name);
      said.textContent = saved_words(bytes.length, full, limit());
      show();
    },
    // A program that stopped short can be asked nothing more.
    lost: () => {
      record = null;
      recording = false;
      show();
    },
  };
}
