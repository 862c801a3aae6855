// The data-entry page in a browser: an automatic circle's nominal, as the measured points left it,
// is corrected at the page's diameter field; the motion list is made from the corrected value, and
// the page shows it again when the operator goes back to it.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { automaticBoreToDataPage, control, openBrowser, openConsole, press, screenshot, startDemo } from './demo.mjs';

let browser;
before(async () => { browser = await openBrowser(); });
after(async () => { await browser?.close(); });

const fieldText = (page, path) => page.evaluate((p) => document.querySelector(`[data-path="${p}"]`)?.textContent.trim(), path);

async function waitForPage(page, path) {
  await control(page, path).waitFor({ state: 'visible', timeout: 10000 });
}

test('the operator corrects the diameter on the data-entry page and goes on to the motion list', async () => {
  const demo = await startDemo();
  try {
    const { page } = await openConsole(browser, demo.url);
    // DCC is on: the wizard starts streamlined on the measuring page; Advanced leads to the mode page.
    await automaticBoreToDataPage(page, 'CIRCLE /NOREPORT');

    // The nominal made from the four points: BORE1 is 20 mm across.
    const diameter = 'FormMeasure.txtOther(1)';
    await waitForPage(page, diameter);
    await control(page, 'FormMeasure.picDEG').waitFor({ state: 'visible' });
    const measured = Number(await fieldText(page, diameter));
    assert.ok(Math.abs(measured - 20) < 0.01, `the measured diameter is shown: ${measured}`);
    await screenshot(page, 'data-entry-measured');

    // The field edited as a person does: click, clear, type.
    await control(page, diameter).click();
    // Keys go to the field the page shows focused, so wait until the click's focus has come back.
    await page.locator(`[data-path="${diameter}"].focused`).waitFor({ timeout: 10000 });
    await page.keyboard.press('End');
    for (let i = 0; i < 12; i++) await page.keyboard.press('Backspace');
    await page.keyboard.type('20.2');
    await page.waitForFunction((p) => document.querySelector(`[data-path="${p}"]`).textContent.trim() === '20.2', diameter);
    await screenshot(page, 'data-entry-corrected');

    // Next goes on to the motion list; Back shows the nominal as the calculation object now holds it.
    await press(page, 'FormMeasure.cmdNext');
    await control(page, diameter).waitFor({ state: 'hidden', timeout: 10000 });
    await press(page, 'FormMeasure.cmdBack');
    await waitForPage(page, diameter);
    await page.waitForFunction((p) => document.querySelector(`[data-path="${p}"]`).textContent.trim() === '20.2000', diameter,
      { timeout: 10000 }).catch(async () => assert.fail(`the page shows ${await fieldText(page, diameter)} after Back`));
    await screenshot(page, 'data-entry-back');
  } finally {
    const ended = await demo.stop();
    assert.equal(ended.code, 0, `Ctrl+C ends the demo cleanly: ${demo.output()}`);
  }
});
