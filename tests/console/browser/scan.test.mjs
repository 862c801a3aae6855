// A scanned feature in a browser, end to end: an automatic circle in the bore BORE1 with an analog
// scan chosen on the data-entry page, the scan page's speeds typed and its filter set to keep 15
// undulations per revolution, the scan played from the motion list, and the report's form plot of
// what the probe tracked. The part program carries the scan line as the page set it.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { automaticBoreToDataPage, control, openBrowser, openConsole, press, screenshot, startDemo } from './demo.mjs';

let browser;
before(async () => { browser = await openBrowser(); });
after(async () => { await browser?.close(); });

const REPORT = 'FormInspectionRpt';

const shown = (page, path) => page.evaluate((p) => document.querySelector(`[data-path="${p}"]`)?.textContent.trim(), path);

async function waitForShown(page, path, expected, what) {
  await page.waitForFunction(([p, text]) => document.querySelector(`[data-path="${p}"]`)?.textContent.trim() === text,
    [path, expected], { timeout: 10000 }).catch(async () => assert.fail(`${what}: ${path} shows "${await shown(page, path)}"`));
}

// A list item chosen as a person does: the list drops down, the item is clicked.
async function choose(page, path, index) {
  await press(page, path);
  const item = page.locator(`.droplist .item[data-index="${index}"]`);
  await item.waitFor({ timeout: 10000 });
  await item.dispatchEvent('pointerdown');
}

// A field's text typed over: click, wait until the page shows it focused, clear, type.
async function typeOver(page, path, text) {
  await press(page, path);
  await page.locator(`[data-path="${path}"].focused`).waitFor({ timeout: 10000 });
  await page.keyboard.press('End');
  for (let i = 0; i < 12; i++) await page.keyboard.press('Backspace');
  await page.keyboard.type(text);
  await waitForShown(page, path, text, 'the typed text');
}

test('an analog scan of a bore with its speeds and filter set on the scan page, played, and its form plot', async () => {
  const demo = await startDemo();
  try {
    const { page } = await openConsole(browser, demo.url);
    // The report is wanted: the command goes without /NOREPORT.
    await automaticBoreToDataPage(page, 'CIRCLE');
    await control(page, 'FormMeasure.picDEG').waitFor({ state: 'visible', timeout: 10000 });

    // Analog scan: the data page asks the machine for its scan speeds, which the scan page shows.
    await choose(page, 'FormMeasure.cboScanOpt', 2);
    await waitForShown(page, 'FormMeasure.cboScanOpt', 'Analog', 'the scan option');
    await press(page, 'FormMeasure.cmdNext');
    await control(page, 'FormMeasure.fraFilters').waitFor({ state: 'visible', timeout: 10000 });
    await waitForShown(page, 'FormMeasure.txtScanSpeed', '5.0000', "the machine's primary speed");
    await waitForShown(page, 'FormMeasure.lblScanUnits(0)', 'mm/sec', 'the speed unit');
    assert.match(await control(page, 'FormMeasure.optFilters(3)').getAttribute('class'), /disabled/, 'no cutoff for a circle');
    assert.match(await control(page, 'FormMeasure.cboFilters(1)').getAttribute('class'), /disabled/, 'averaging is chosen at first');
    await typeOver(page, 'FormMeasure.txtScanSpeed', '10');
    await typeOver(page, 'FormMeasure.txtSecScanSpeed', '4');
    await press(page, 'FormMeasure.optFilters(2)');
    await choose(page, 'FormMeasure.cboFilters(1)', 0);
    await waitForShown(page, 'FormMeasure.cboFilters(1)', '15', 'the undulations kept');
    assert.match(await control(page, 'FormMeasure.cboFilters(0)').getAttribute('class'), /disabled/, 'the averaging list is off');
    await screenshot(page, 'scan-page');

    // The motion list holds the scan as the page set it; Next plays it and finishes the feature.
    await press(page, 'FormMeasure.cmdNext');
    await control(page, 'FormMeasure.lvwCommands').waitFor({ state: 'visible', timeout: 10000 });
    const scan = page.locator('[data-path="FormMeasure.lvwCommands"] .row', { hasText: 'AG Scan.Scan ARC,ANALOG' });
    await scan.waitFor({ timeout: 10000 });
    assert.match(await scan.innerText(), /,10,4,UND15$/);
    await screenshot(page, 'scan-motion-list');
    await press(page, 'FormMeasure.cmdNext');

    // The demo's part program keeps no information file: the report says so first.
    await control(page, 'frmMessageBox').waitFor({ state: 'visible', timeout: 30000 });
    await control(page, 'frmMessageBox.cmdButton(1)').click();
    const dialog = control(page, REPORT);
    await dialog.waitFor({ state: 'visible', timeout: 10000 });
    const tabs = page.locator(`[data-path="${REPORT}.tabReport"] .tab`);
    await page.waitForFunction((p) => document.querySelectorAll(`[data-path="${p}.tabReport"] .tab`).length === 3, REPORT);
    await tabs.nth(2).click();
    await control(page, `${REPORT}.picFormPlot`).waitFor({ state: 'visible', timeout: 10000 });
    assert.ok(await control(page, `${REPORT}.txtMagnification`).isVisible(), 'the magnification box');
    // The list of views is for the host's features seen from several sides; a circle has one.
    assert.ok(await control(page, `${REPORT}.cboViewNo`).isHidden(), 'no view list for a circle');
    // The plot draws every point the probe tracked round the bore, a reading every 0.2 mm: some
    // three hundred, not the four the nominal came from.
    const drawn = () => page.evaluate((p) => {
      const drawing = window.quillmet.desktop.entries.get(`${p}.picFormPlot`)?.node.drawing || [];
      return drawing.length;
    }, REPORT);
    await page.waitForFunction((p) => (window.quillmet.desktop.entries.get(`${p}.picFormPlot`)?.node.drawing || []).length > 250,
      REPORT, { timeout: 10000 }).catch(async () => assert.fail(`the form plot draws ${await drawn()} items`));
    const heading = await page.evaluate((p) => (window.quillmet.desktop.entries.get(`${p}.picFormPlot`)?.node.drawing || [])
      .filter((op) => op.op === 'text').map((op) => op.text).join(' '), REPORT);
    assert.match(heading, /FLTRDATA/, 'the plot is of the filtered scan data');
    await screenshot(page, 'scan-form-plot');

    await control(page, `${REPORT}.cmdOK`).click();
    await dialog.waitFor({ state: 'detached', timeout: 10000 });
    await page.waitForFunction(() => document.getElementById('agentstatus').textContent === 'AgentComplete(False)', null, { timeout: 10000 });
    const program = await page.locator('#program').textContent();
    assert.match(program, /Scan_CIRC1/, `the block is a scan's:\n${program}`);
    assert.match(program, /AG Scan\.Scan ARC,ANALOG,[^\n]*,10,4,UND15/, `the scan line:\n${program}`);
  } finally {
    const ended = await demo.stop();
    assert.equal(ended.code, 0, `Ctrl+C ends the demo cleanly: ${demo.output()}`);
  }
});
