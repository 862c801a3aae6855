// The inspection report dialog in a browser: a manual circle measured through the page without
// /NOREPORT, then its report worked as a person does: the tab strip's pages, the grid's cells, its
// scroll bar, the form plot picture, a tolerance changed until the row turns red, and OK; the part
// program and the Results panel show the report. Each step saves a screenshot.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { control, openBrowser, openConsole, screenshot, startDemo } from './demo.mjs';

let browser;
before(async () => { browser = await openBrowser(); });
after(async () => { await browser?.close(); });

const REPORT = 'FormInspectionRpt';
const cell = (k) => `${REPORT}.txtData(${k})`;
const rowTitle = (r) => `${REPORT}.txtRowTitle(${r})`;

async function enabledClick(page, path) {
  await page.locator(`[data-path="${path}"]:not(.disabled)`).waitFor({ timeout: 10000 });
  await control(page, path).click();
}

// The text a control of the page shows.
const shown = (page, path) => page.evaluate((p) => document.querySelector(`[data-path="${p}"]`)?.textContent.trim(), path);

// Waits until the control's text matches the pattern.
async function waitForShown(page, path, pattern, what) {
  await page.waitForFunction(([p, source]) => {
    const text = document.querySelector(`[data-path="${p}"]`)?.textContent.trim();
    return text !== undefined && new RegExp(source).test(text);
  }, [path, pattern.source], { timeout: 10000 })
    .catch(async () => assert.fail(`${what}: ${path} shows "${await shown(page, path)}"`));
}

// A cell's number chosen with a double click, typed over and left with Tab, as a person enters a
// value.
async function enter(page, path, text) {
  await control(page, path).dblclick();
  await page.waitForFunction((p) => document.querySelector(`[data-path="${p}"]`)?.classList.contains('focused'), path);
  await page.keyboard.type(text);
  await page.keyboard.press('Tab');
  await page.waitForFunction((p) => !document.querySelector(`[data-path="${p}"]`)?.classList.contains('focused'), path);
}

// In the page: whether the host completed a report refresh (FM) after the trace's first `from` rows.
const refreshedSince = (from) => [...document.querySelectorAll('#trace tr')].slice(from)
  .some((row) => row.classList.contains('completed') && row.children[2]?.textContent.startsWith('FM '));

const colour = (page, path) => page.evaluate((p) => getComputedStyle(document.querySelector(`[data-path="${p}"]`)).color, path);

describe('the inspection report in the console', () => {
  test('a circle is reported: the pages, the scroll bar, a tolerance that turns its row red, and OK', async () => {
    const demo = await startDemo();
    try {
      const { page } = await openConsole(browser, demo.url);
      await page.locator('#sw-dcc').uncheck();
      await page.locator('#sw-NOREPORT').uncheck();
      await page.locator('[data-command="CIRCLE"]').click();
      await control(page, 'FormMeasure').waitFor({ state: 'visible', timeout: 10000 });
      await control(page, 'FormMeasure.optMode(0)').click();
      await enabledClick(page, 'FormMeasure.cmdNext');
      await control(page, 'FormMeasure.optProcess(0)').click();
      await enabledClick(page, 'FormMeasure.cmdNext');
      await control(page, 'FormMeasure.optPlane(1)').click();
      await enabledClick(page, 'FormMeasure.cmdNext');
      await page.locator('#feature').selectOption('BORE1');
      for (const angle of [0, 90, 180, 270]) {
        await page.locator('#param-u').fill(String(angle));
        await page.locator('#take').click();
        await page.waitForFunction((a) => document.getElementById('trace').textContent.includes(`touch BORE1 at ${a}`), angle);
      }
      // The demo's part program keeps no information file: the report says so first.
      const box = control(page, 'frmMessageBox');
      await box.waitFor({ state: 'visible', timeout: 15000 });
      await control(page, 'frmMessageBox.cmdButton(1)').click();
      const dialog = control(page, REPORT);
      await dialog.waitFor({ state: 'visible', timeout: 10000 });
      await waitForShown(page, `${REPORT}.txtFeatureName`, /^_CIRC1$/, 'the default name');
      const tabs = page.locator(`[data-path="${REPORT}.tabReport"] .tab`);
      await page.waitForFunction((p) => document.querySelectorAll(`[data-path="${p}.tabReport"] .tab`).length === 3, REPORT);
      assert.match(await tabs.nth(0).getAttribute('class'), /chosen/, 'the Format page first');
      // The preview draws the host's formatted report.
      await page.waitForFunction((p) => (window.quillmet.desktop.entries.get(`${p}.picGraphic`)?.node.drawing || []).length > 0, REPORT);
      await screenshot(page, 'report-1-format');

      // Five rows in four places: the scroll bar's arrow shows the fifth and one unused place.
      assert.equal(await shown(page, rowTitle(0)), 'X:');
      const bar = await control(page, `${REPORT}.vsResults`).boundingBox();
      assert.ok(await page.locator(`[data-path="${REPORT}.vsResults"] .thumb`).isVisible(), 'the scroll bar has a thumb');
      await page.mouse.click(bar.x + bar.width / 2, bar.y + bar.height - 4);
      await waitForShown(page, rowTitle(0), /^Y:$/, 'one row down');
      await page.mouse.click(bar.x + bar.width / 2, bar.y + bar.height - 22);
      await waitForShown(page, rowTitle(3), /^\(/, 'the place below the last row');
      await screenshot(page, 'report-2-scrolled');
      await page.mouse.click(bar.x + bar.width / 2, bar.y + 4);
      await page.mouse.click(bar.x + bar.width / 2, bar.y + 4);
      await waitForShown(page, rowTitle(0), /^X:$/, 'back at the top');

      // The Nominals/Tolerances page: nominal, plus and minus of the same rows.
      await tabs.nth(1).click();
      await control(page, `${REPORT}.lblHeading`).waitFor({ state: 'visible' });
      await waitForShown(page, `${REPORT}.txtColTitle(0)`, /./, 'the nominal column');
      assert.equal(await shown(page, rowTitle(2)), 'DI:');
      const black = await colour(page, rowTitle(2));
      // The diameter's nominal a little above its actual, still inside ±0.05: the row stays black.
      const actual = Number(await shown(page, cell(12)));
      const nominal = (actual + 0.02).toFixed(4);
      const traced = await page.evaluate(() => document.querySelectorAll('#trace tr').length);
      await enter(page, cell(12), nominal);
      await waitForShown(page, cell(12), new RegExp(`^${nominal.replace('.', '\\.')}$`), 'the new nominal');
      // The stored nominal refreshes the grid from the host (FM); a tolerance typed before that
      // answer came back would be written over by the refresh.
      await page.waitForFunction(refreshedSince, traced, { timeout: 10000 });
      assert.equal(await colour(page, rowTitle(2)), black, 'within tolerance');
      // A plus tolerance of 0.01 (the minus follows it): the row turns red.
      await enter(page, cell(13), '0.01');
      await page.waitForFunction((p) => getComputedStyle(document.querySelector(`[data-path="${p}"]`)).color === 'rgb(255, 0, 0)', rowTitle(2), { timeout: 10000 })
        .catch(async () => assert.fail(`the row stays ${await colour(page, rowTitle(2))}`));
      assert.equal(await colour(page, cell(12)), 'rgb(255, 0, 0)', 'its cells too');
      assert.equal(await shown(page, cell(14)), '0.0100', 'the minus tolerance follows the plus one');
      await screenshot(page, 'report-3-tolerance-red');

      // The form plot page shows the circle's plot.
      await tabs.nth(2).click();
      await control(page, `${REPORT}.picFormPlot`).waitFor({ state: 'visible' });
      await page.waitForFunction((p) => (window.quillmet.desktop.entries.get(`${p}.picFormPlot`)?.node.drawing || []).length > 5, REPORT, { timeout: 10000 });
      await screenshot(page, 'report-4-form-plot');

      await tabs.nth(0).click();
      await waitForShown(page, rowTitle(0), /^X:$/, 'the Format layout again');
      await control(page, `${REPORT}.cmdOK`).click();
      await dialog.waitFor({ state: 'detached', timeout: 10000 });
      await page.waitForFunction(() => document.getElementById('agentstatus').textContent === 'AgentComplete(False)', null, { timeout: 10000 });
      const program = await page.locator('#program').textContent();
      for (const line of ['DV 5,1,', 'DV 5,2,.01', 'DV 5,3,.01', 'SF _CIRC1,2', 'RP ']) assert.ok(program.includes(line), `the block has ${line}:\n${program}`);
      // The Results panel: the circle, its diameter out of tolerance.
      await page.locator('.paneltabs [data-panel="results"]').click();
      await page.locator('#results .feature').first().waitFor({ state: 'visible' });
      assert.match(await page.locator('#results caption').first().innerText(), /_CIRC1/);
      const red = await page.locator('#results tr.out th').allInnerTexts();
      assert.ok(red.includes('DI'), `the diameter's row is out of tolerance: ${red}`);
      await screenshot(page, 'report-5-results');
      await page.close();
    } finally {
      await demo.stop();
    }
  });
});
