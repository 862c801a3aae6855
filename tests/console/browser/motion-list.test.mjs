// The motion list page in a browser, as an operator runs an automatic circle: the generated program
// listed with its pictures (the current line marked), Start plays it to the end while the window
// shows the arrow with the hourglass, and Next finishes the feature, whose block in the part program
// holds every line the list played.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { automaticBoreToMotionList, control, openBrowser, openConsole, press, screenshot, startDemo } from './demo.mjs';

let browser;
before(async () => { browser = await openBrowser(); });
after(async () => { await browser?.close(); });

const LIST = '[data-path="FormMeasure.lvwCommands"]';
const TOOLBAR = '[data-path="FormMeasure.tlbMotionEdit"]';

// Each row as the page shows it: its key, its text and the picture it carries.
function rows(page) {
  return page.evaluate((list) => [...document.querySelectorAll(`${list} .row`)].map((row) => ({
    key: row.dataset.key,
    text: row.textContent.trim(),
    icon: row.querySelector('.icon')?.dataset.icon,
    drawn: !!row.querySelector('.icon img')?.complete && row.querySelector('.icon img').naturalWidth > 0,
  })), LIST);
}

// The toolbar's buttons that can be pressed, by key.
function enabledButtons(page) {
  return page.evaluate((bar) => [...document.querySelectorAll(`${bar} .tbutton:not(.off)`)].map((b) => b.dataset.key), TOOLBAR);
}

test('an automatic circle\'s motion list is played to its end with Start and the feature is finished', async () => {
  const demo = await startDemo();
  try {
    const { page } = await openConsole(browser, demo.url);
    // An automatic circle in the bore BORE1, as far as its motion list.
    await automaticBoreToMotionList(page, 'CIRCLE /NOREPORT');
    // The list is filled, then the first motion line made current once the machine said where it is.
    await page.locator(`${LIST} .row[data-key="_END"]`).waitFor({ timeout: 10000 });
    await page.locator(`${LIST} .icon[data-icon="Current"]`).waitFor({ timeout: 10000 });

    // The first motion line is current, the rest blank; each picture is drawn from the page's image list.
    const listed = await rows(page);
    assert.ok(listed.length > 5, `the generated program: ${JSON.stringify(listed)}`);
    assert.equal(listed[0].icon, 'Current', JSON.stringify(listed[0]));
    assert.deepEqual(listed.slice(1).map((r) => r.icon), listed.slice(1).map(() => 'Blank'));
    assert.ok(listed.every((r) => r.drawn), `every row's picture is loaded: ${JSON.stringify(listed)}`);
    assert.equal(listed.at(-1).key, '_END');
    assert.ok(listed.some((r) => r.text.startsWith('VT ')), 'the list holds the touches');
    // The pendant asks nothing: the teach prompt of the process page ended with its Next.
    assert.doesNotMatch(await page.locator('#promptbox').getAttribute('class'), /shown/);
    // On the first line, nothing run yet: forwards, record or insert.
    assert.deepEqual(await enabledButtons(page), ['Start', 'Step', 'Record', 'Insert']);
    await screenshot(page, 'motion-list');

    // What the window shows while it plays, seen as it changes: the pointer and the buttons.
    await page.evaluate(({ bar }) => {
      const form = document.querySelector('[data-path="FormMeasure"]');
      window.played = { pointers: new Set(), stopEnabled: false };
      new MutationObserver(() => {
        window.played.pointers.add(getComputedStyle(form).cursor);
        const stop = document.querySelector(`${bar} .tbutton[data-key="Stop"]`);
        if (stop && !stop.classList.contains('off')) window.played.stopEnabled = true;
      }).observe(form, { attributes: true, subtree: true, childList: true });
    }, { bar: TOOLBAR });
    await page.locator(`${TOOLBAR} .tbutton[data-key="Start"]:not(.off)`).click();
    await page.locator(`${LIST} .row[data-key="_END"] .icon[data-icon="Current"]`).waitFor({ timeout: 20000 })
      .catch(async () => assert.fail(`the list never reached its end: ${JSON.stringify(await rows(page))}`));
    await page.waitForFunction(() => !document.querySelector('[data-path="FormMeasure"]').classList.contains('busy'), null,
      { timeout: 10000 });
    const seen = await page.evaluate(() => ({ pointers: [...window.played.pointers], stopEnabled: window.played.stopEnabled }));
    assert.ok(seen.pointers.includes('progress'), `the arrow with the hourglass while the machine works: ${seen.pointers}`);
    assert.ok(seen.stopEnabled, 'Stop could be pressed while the list played');
    assert.notEqual(await control(page, 'FormMeasure').evaluate((form) => getComputedStyle(form).cursor), 'progress');

    // At the end only END is current; after a run there is only the way back, or recording.
    const played = await rows(page);
    assert.deepEqual(played.map((r) => r.icon), [...played.slice(0, -1).map(() => 'Blank'), 'Current']);
    assert.deepEqual(await enabledButtons(page), ['Restart', 'StepBack', 'Record']);
    await screenshot(page, 'motion-list-played');

    // Next finishes the feature: its block holds the list's lines in their order.
    await press(page, 'FormMeasure.cmdNext');
    await page.waitForFunction(() => document.getElementById('agentstatus').textContent === 'AgentComplete(False)', null, { timeout: 15000 })
      .catch(async () => assert.fail(`the feature did not finish: ${await page.locator('#agentstatus').textContent()}`));
    const program = (await page.locator('#program').textContent()).split('\n').map((line) => line.trim());
    const start = program.findIndex((line) => /^Measure_CIRC\d+$/.test(line));
    assert.ok(start >= 0, `the part program holds the circle's block:\n${program.join('\n')}`);
    const block = program.slice(start + 1);
    let at = 0;
    for (const row of played.slice(0, -1)) {
      const found = block.indexOf(row.text, at);
      assert.ok(found >= 0, `the block holds "${row.text}" after line ${at}:\n${block.join('\n')}`);
      at = found + 1;
    }
    assert.ok(block.includes('BC INTERNAL'), `the block solves the circle:\n${block.join('\n')}`);
    await screenshot(page, 'motion-list-finished');
  } finally {
    const ended = await demo.stop();
    assert.equal(ended.code, 0, `Ctrl+C ends the demo cleanly: ${demo.output()}`);
  }
});
