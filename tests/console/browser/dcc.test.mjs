// The DCC command dialog and the tip selection dialog in a browser, reached as an operator reaches
// them: an automatic circle's motion list, its toolbar's Insert, a Drive with Touch whose position
// comes from a touch at the machine's pendant ("Query MP"), then Select Tip and a tip of the demo
// probe set. Both lines show in the motion list.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { automaticBoreToMotionList, control, openBrowser, openConsole, press, screenshot, startDemo, takePoint } from './demo.mjs';

let browser;
before(async () => { browser = await openBrowser(); });
after(async () => { await browser?.close(); });

const text = (page, path) => page.evaluate((p) => document.querySelector(`[data-path="${p}"]`)?.textContent.trim(), path);

// The texts of the motion list's rows, once one of them satisfies the check.
async function listRows(page, check, what) {
  const rows = () => page.evaluate(() => [...document.querySelectorAll('[data-path="FormMeasure.lvwCommands"] .row')]
    .map((row) => row.textContent.trim()));
  await page.waitForFunction((source) => {
    const texts = [...document.querySelectorAll('[data-path="FormMeasure.lvwCommands"] .row')].map((row) => row.textContent.trim());
    return new Function('texts', `return ${source}`)(texts);
  }, check, { timeout: 10000 }).catch(async () => assert.fail(`the motion list never showed ${what}: ${JSON.stringify(await rows())}`));
  return rows();
}

test('a Drive with Touch from the machine\'s position and a tip change are inserted into the motion list', async () => {
  const demo = await startDemo();
  try {
    const { page } = await openConsole(browser, demo.url);
    // An automatic circle in the bore BORE1, as far as its motion list.
    await automaticBoreToMotionList(page, 'CIRCLE /NOREPORT');
    const before = await listRows(page, 'texts.length > 1', 'the generated program');

    // Insert opens the DCC dialog over the wizard.
    const insert = page.locator('[data-path="FormMeasure.tlbMotionEdit"] [data-key="Insert"]:not(.off)');
    await insert.waitFor({ timeout: 10000 });
    await insert.click();
    const dialog = control(page, 'FormDCC');
    await dialog.waitFor({ state: 'visible', timeout: 10000 });
    assert.match(await control(page, 'FormMeasure').getAttribute('class'), /blocked/);

    // Drive with Touch; Query MP waits for a touch at the machine, which fills X, Y and Z.
    await press(page, 'FormDCC.optType(2)');
    await page.waitForFunction(() => document.querySelector('[data-path="FormDCC.txtK"]')?.textContent.trim() === '0.000000', null,
      { timeout: 10000 }).catch(async () => assert.fail(`K shows "${await text(page, 'FormDCC.txtK')}" for a drive with touch`));
    await press(page, 'FormDCC.cmdQueryMP');
    await control(page, 'FormDCC.lblMsg').waitFor({ state: 'visible', timeout: 10000 });
    assert.match(await text(page, 'FormDCC.lblMsg'), /point/i);
    await screenshot(page, 'dcc-query');
    await takePoint(page, 'TOP', -60);
    await page.waitForFunction(() => document.querySelector('[data-path="FormDCC.txtZ"]')?.textContent.trim() !== '', null, { timeout: 10000 });
    await control(page, 'FormDCC.cmdClose').waitFor({ state: 'visible', timeout: 10000 });
    const z = Number(await text(page, 'FormDCC.txtZ'));
    assert.ok(Math.abs(z - 42) < 0.01, `the probe's centre over the top face: ${z}`);
    assert.match(await text(page, 'FormDCC.txtX'), /^\d+\.\d{4}$/);
    // Insert waits for an approach direction.
    assert.match(await control(page, 'FormDCC.cmdInsert').getAttribute('class'), /disabled/);
    await control(page, 'FormDCC.txtK').click();
    // Keys go to the field the page shows focused, so wait until the click's focus has come back.
    await page.locator('[data-path="FormDCC.txtK"].focused').waitFor({ timeout: 10000 });
    await page.keyboard.press('End');
    for (let i = 0; i < 10; i++) await page.keyboard.press('Backspace');
    await page.keyboard.type('1');
    await press(page, 'FormDCC.cmdInsert');
    await screenshot(page, 'dcc-drive-with-touch');
    let rows = await listRows(page, 'texts.some((t) => t.startsWith("VT "))', 'the inserted touch');
    const touch = rows.find((row) => row.startsWith('VT '));
    // The touched position (with the machine's little noise) and the typed direction.
    const fields = touch.slice(3).split(',');
    assert.equal(fields.length, 7, touch);
    assert.ok(Math.abs(Number(fields[2]) - 42) < 0.01, touch);
    assert.deepEqual(fields.slice(3), ['0', '0', '1', 'NV'], touch);

    // Select Tip lists the demo probe set; OK inserts the tip change.
    await press(page, 'FormDCC.cmdSelectTip');
    const tips = control(page, 'FormSelectTip');
    await tips.waitFor({ state: 'visible', timeout: 10000 });
    assert.match(await tips.innerText(), /Demo CMM\\DemoSet/);
    assert.match(await control(page, 'FormSelectTip.cmdOk').getAttribute('class'), /disabled/);
    await control(page, 'FormSelectTip.lvProbes').locator('.row[data-key="DemoSetT1A90B0"]').click();
    await screenshot(page, 'dcc-select-tip');
    await press(page, 'FormSelectTip.cmdOk');
    await tips.waitFor({ state: 'detached', timeout: 10000 });
    rows = await listRows(page, 'texts.includes("GT T1A90B0")', 'the tip change');
    assert.equal(rows.length, before.length + 2, `two lines more: ${JSON.stringify(rows)}`);

    await press(page, 'FormDCC.cmdClose');
    await dialog.waitFor({ state: 'detached', timeout: 10000 });
    assert.doesNotMatch(await control(page, 'FormMeasure').getAttribute('class'), /blocked/);
    await screenshot(page, 'dcc-motion-list');
  } finally {
    const ended = await demo.stop();
    assert.equal(ended.code, 0, `Ctrl+C ends the demo cleanly: ${demo.output()}`);
  }
});
