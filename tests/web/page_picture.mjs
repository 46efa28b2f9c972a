// The README's picture of the web page: the page drawing a replayed run, at
// one of its waits, with its bar and the link to the run.
//
//     node page_picture.mjs SITE OUT.png

import { launch, serve } from './harness.mjs';

const [site_folder, out] = process.argv.slice(2);
const server = await serve(site_folder);
const browser = await launch();
try {
  const page = await browser.newPage();
  await page.setViewport({ width: 800, height: 580 });
  let taken = null;
  const done = new Promise((resolve) => {
    taken = resolve;
  });
  let waits = 0;
  await page.exposeFunction('quombel_test_wait', async () => {
    if (++waits === 40) {
      await page.screenshot({ path: out });
      taken();
    }
  });
  await page.evaluateOnNewDocument(() => {
    window.quombel_at_wait = () => window.quombel_test_wait();
  });
  await page.goto(`${server.address}#answers=3,1,1000,0&time=10:42:07`);
  await done;
} finally {
  await browser.close();
  server.server.close();
}
