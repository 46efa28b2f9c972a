// The page for those who do not see its pixels or have no keyboard: the
// picture's text in the page, the canvas named, a touch screen's typing, and
// fewer frames where less motion is asked.

import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { frames_shown } from './harness.mjs';
import { ended, open_page, pause, start_pages, stop_pages, type } from './pages.mjs';

const TIME = '10:42:07';
const FIRST = 'Enter in a random number-->';
const SECOND = '(0=Colorful 15=Colorblind)Enter in the colorblind value-->';

before(start_pages);
after(stop_pages);

// The names and values of the page's accessibility tree, every node's.
async function tree_words(page) {
  const words = [];
  const walk = (node) => {
    if (node.name) words.push(`${node.role}: ${node.name}`);
    for (const child of node.children ?? []) walk(child);
  };
  walk(await page.accessibility.snapshot({ interestingOnly: false }));
  return words;
}

// The rows of the page's text of the picture, and how often they changed.
async function text_rows(page) {
  return page.evaluate(() => ({
    rows: [...document.getElementById('text').children].map((row) => row.textContent),
    changes: window.text_changes,
  }));
}

async function count_text_changes(page) {
  await page.evaluateOnNewDocument(() => {
    window.text_changes = 0;
    addEventListener('DOMContentLoaded', () => {
      new MutationObserver((records) => {
        window.text_changes += records.length;
      }).observe(document.getElementById('text'),
        { childList: true, subtree: true, characterData: true });
    });
  });
}

test('the questions and the answers as typed are in the page as text, not every key', async () => {
  const seen = {};
  const { page, state } = await open_page(`time=${TIME}`, {
    prepare: count_text_changes,
    on_wait: async (page, n) => {
      seen[n] = await text_rows(page);
      if (n === 1) seen.tree = await tree_words(page);
      // 1000 typed a key at a wait, then Enter; the closing screen's key.
      await type(page, ['3', '\r', '1', '\r', '1', '0', '0', '0', '\r', '0', '\r', 'q'][n - 1] ?? 'x');
    },
  });
  const end = await ended(page);
  await page.close();
  assert.deepEqual(state.failures, []);
  assert.ok(seen.tree.includes(`log: What quombel writes`), seen.tree.join('\n'));
  assert.ok(seen.tree.some((words) => words.includes(FIRST)), seen.tree.join('\n'));
  assert.ok(seen.tree.some((words) => /^image: quombel's picture/.test(words)), 'the canvas is named');
  assert.deepEqual(seen[1].rows.slice(0, 2), ['Screen saver with a mind of it\'s own', FIRST]);
  // The row typed into is told once its Enter comes, with the next question.
  assert.deepEqual(seen[2].rows.slice(1, 2), [FIRST]);
  assert.deepEqual(seen[3].rows.slice(1, 3), [`${FIRST}3`, SECOND]);
  const typing = seen[9].changes - seen[5].changes;
  assert.equal(typing, 0, `the rows changed ${typing} times as 1000 was typed`);
  assert.equal(seen[9].rows[3], '(0=Fastest)Enter in the speed value-->');
  assert.equal(seen[10].rows[3], '(0=Fastest)Enter in the speed value-->1000');
  // The closing screen, whose key ends the run.
  assert.equal(seen[13].rows[0], 'I hope you liked this little demostration. Please contact me if');
  assert.match(seen[13].rows.join('\n'), /P\.S\. -Your command processed +\d+ +commands!/);
  assert.equal(end.status, 0);
});

test('on a touch screen a tap on the picture brings a field to type the answers into', async () => {
  const { page, state } = await open_page(`time=${TIME}`, { touch: true });
  while (state.waits < 1) await pause(20);
  await page.tap('#screen');
  const focused = await page.evaluate(() => document.activeElement.id);
  // As an on-screen keyboard types: text put in the field, then its Enter.
  await page.keyboard.sendCharacter('42');
  await page.keyboard.press('Enter');
  let rows = [];
  for (let tries = 0; tries < 100 && rows[2] !== SECOND; ++tries) {
    await pause(20);
    rows = (await text_rows(page)).rows;
  }
  await page.close();
  assert.deepEqual(state.failures, []);
  assert.equal(focused, 'typing');
  assert.deepEqual(rows.slice(1, 3), [`${FIRST}42`, SECOND]);
});

test('where less motion is asked the drawing shows two frames a second, the questions at once',
  async () => {
    let asked = null;
    const { page, state } = await open_page(`answers=3,0,0,0&time=${TIME}`, {
      prepare: (page) =>
        page.emulateMediaFeatures([{ name: 'prefers-reduced-motion', value: 'reduce' }]),
      on_wait: async (page) => {
        asked ??= await text_rows(page);
        return type(page, 'x');
      },
    });
    while ((await frames_shown(page)) === 0) await pause(20);
    const before = [await frames_shown(page), await page.evaluate(() => performance.now())];
    await pause(3000);
    const after = [await frames_shown(page), await page.evaluate(() => performance.now())];
    await page.keyboard.press('q');
    const end = await ended(page);
    await page.close();
    const rate = ((after[0] - before[0]) * 1000) / (after[1] - before[1]);
    assert.deepEqual(state.failures, []);
    assert.ok(rate <= 2.5, `${rate.toFixed(1)} frames a second`);
    assert.ok(rate >= 1, `only ${rate.toFixed(1)} frames a second`);
    assert.equal(asked.rows[0], 'I hope you liked this little demostration. Please contact me if',
      'the closing screen was not shown at once');
    assert.equal(end.status, 0);
  });

test('the greeting the drawing starts with is in the page as text', async () => {
  let rows = null;
  const { page, state } = await open_page(`answers=3,0,1000,0&time=${TIME}`, {
    // The drawing's first idle delay: the dialogue was typed for the user.
    on_wait: async (page, n) => {
      if (n === 1) rows = (await text_rows(page)).rows;
    },
  });
  while (!rows) await pause(20);
  await page.close();
  assert.deepEqual(state.failures, []);
  assert.deepEqual(rows.slice(4, 6), ['(0=Smart 50=Dumb)Enter in the drug your computer is using-->0',
    'Hi there! This is a demostration of artifical intelligence!']);
});
