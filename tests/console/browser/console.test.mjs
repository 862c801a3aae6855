// The console in a browser: a manual circle measured end to end through the page, the message box
// and its answers, the keypad of a touch session, the wizard's close box, and the token. Each test
// saves a screenshot of what it saw; the byte counts and times are printed for the record.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { control, openBrowser, openConsole, screenshot, startDemo } from './demo.mjs';

let browser;
before(async () => { browser = await openBrowser(); });
after(async () => { await browser?.close(); });

// The trace panel's text once it holds a line, or a failure naming what it holds.
async function waitForTrace(page, text, timeout = 10000) {
  await page.waitForFunction((wanted) => document.getElementById('trace').textContent.includes(wanted), text, { timeout })
    .catch(async () => assert.fail(`the trace never showed "${text}":\n${await page.locator('#trace').innerText()}`));
}

async function startFeature(page, command) {
  await page.locator('#command').fill(command);
  await page.locator('#start').click();
  await control(page, 'FormMeasure').waitFor({ state: 'visible', timeout: 10000 });
}

async function next(page) {
  const button = control(page, 'FormMeasure.cmdNext');
  await page.locator('[data-path="FormMeasure.cmdNext"]:not(.disabled)').waitFor({ timeout: 10000 });
  await button.click();
}

async function takePoint(page, angle) {
  await page.locator('#param-u').fill(String(angle));
  await page.locator('#take').click();
}

// Runs a test body against a demo of its own and its page; the demo ends whatever happens.
async function withConsole(args, body) {
  const demo = await startDemo(args);
  try {
    const opened = await openConsole(browser, demo.url);
    await body(opened.page, opened, demo);
  } finally {
    await demo.stop();
  }
}

function percentile(values, fraction) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted.length ? sorted[Math.min(sorted.length - 1, Math.floor(fraction * sorted.length))] : NaN;
}

describe('the console', () => {
  test('a manual circle is measured through the page into the part program, and a point taken sends only what changed', () => withConsole([], async (page, { traffic }, demo) => {
    // A machine moved by hand, as in the circle example: the wizard asks for the mode and the process.
    await page.locator('#sw-dcc').uncheck();
    await startFeature(page, 'CIRCLE /NOREPORT');
    await screenshot(page, 'circle-1-mode');
    await control(page, 'FormMeasure.optMode(0)').click();
    // Tab moves the focus as in a desktop dialog.
    const focused = () => page.evaluate(() => document.querySelector('[data-path^="FormMeasure."].focused')?.dataset.path);
    const focusedFirst = await focused();
    await page.keyboard.press('Tab');
    await page.waitForFunction((was) => document.querySelector('[data-path^="FormMeasure."].focused')?.dataset.path !== was, focusedFirst);
    assert.notEqual(await focused(), undefined, 'the focus stays in the wizard');
    await next(page);
    await control(page, 'FormMeasure.optProcess(0)').click();
    await next(page);
    // Events enough for a figure of the time from the page's event to the updated page.
    for (let i = 0; i < 24; i++) {
      const option = `FormMeasure.optPlane(${[2, 3, 0][i % 3]})`;
      await control(page, option).click();
      await page.locator(`[data-path="${option}"] .radio.on`).waitFor();
    }
    await control(page, 'FormMeasure.optPlane(1)').click();
    await next(page);
    await waitForTrace(page, 'MN');
    await page.locator('#feature').selectOption('BORE1');
    await takePoint(page, 0);
    await waitForTrace(page, 'point taken on BORE1');
    await page.waitForFunction(() => document.querySelector('[data-path="FormMeasure.lblTaken"]')?.textContent.includes('1'));
    // One point: from the pendant's click until the page shows the second point counted.
    await page.waitForTimeout(300);
    const before = traffic.socket;
    await takePoint(page, 120);
    await page.waitForFunction(() => document.querySelector('[data-path="FormMeasure.lblTaken"]')?.textContent.includes('2'));
    await page.waitForTimeout(300);
    const onePoint = traffic.socket - before;
    await screenshot(page, 'circle-2-two-points');
    // A page load with the wizard open: its files and the whole picture of the windows and the host.
    const second = await openConsole(browser, demo.url);
    await second.page.waitForTimeout(200);
    const pageLoad = second.traffic.http + second.traffic.socket;
    const firstPageMs = second.firstPageMs;
    const firstPaintMs = await second.page.evaluate(() => window.quillmet.stats.firstPaint);
    await second.page.close();
    // The operator's least number of points for a circle, from the installation's registry, is four.
    await takePoint(page, 200);
    await page.waitForFunction(() => document.querySelector('[data-path="FormMeasure.lblTaken"]')?.textContent.includes('3'));
    await takePoint(page, 280);
    await waitForTrace(page, 'XY | BC INTERNAL');
    await waitForTrace(page, 'CP');
    // The feature block reaches the part program, and the agent tells the host it is complete.
    await page.waitForFunction(() => /Measure_CIRC\d+/.test(document.getElementById('program').textContent), null, { timeout: 15000 })
      .catch(async () => assert.fail(`the part program shows no circle block:\n${await page.locator('#program').textContent()}`));
    const program = await page.locator('#program').textContent();
    for (const line of ['CB INTERNAL', 'QQ $CRI', 'XY', 'BC INTERNAL']) assert.ok(program.includes(line), `the block has ${line}:\n${program}`);
    await page.waitForFunction(() => document.getElementById('agentstatus').textContent === 'AgentComplete(False)');
    await control(page, 'FormMeasure').waitFor({ state: 'detached' });
    await screenshot(page, 'circle-3-recorded');
    const stats = await page.evaluate(() => window.quillmet.stats);
    console.log(`page load ${pageLoad} bytes (${second.traffic.http} of files, ${second.traffic.socket} of windows and panels); ` +
      `one point ${onePoint} bytes; ` +
      `first full page ${firstPageMs} ms (${firstPaintMs.toFixed(0)} ms from the page's start); event to updated page p50 ${percentile(stats.latencies, 0.5).toFixed(1)} ms, ` +
      `p95 ${percentile(stats.latencies, 0.95).toFixed(1)} ms over ${stats.latencies.length} events`);
    assert.ok(onePoint > 0, 'a point taken changes the page');
    const picture = second.traffic.socket;
    assert.ok(onePoint * 10 < picture, `one point (${onePoint} bytes) is a small part of the whole picture a page loads (${picture} bytes)`);
    assert.deepEqual(stats.refused, [], 'the page asked for nothing the agent refused');
  }));

  test('a message box blocks the wizard under it and Enter answers it', () => withConsole([], async (page) => {
    await startFeature(page, 'CIRCLE /NOREPORT');
    await waitForTrace(page, 'MN');
    // Four touches (the operator's least number) at one place: the host cannot fit a circle, and the
    // agent says so.
    await page.locator('#param-step').fill('0');
    for (let i = 0; i < 4; i++) {
      await takePoint(page, 0);
      await waitForTrace(page, `touch BORE1 at 0`);
    }
    const box = control(page, 'frmMessageBox');
    await box.waitFor({ state: 'visible', timeout: 10000 });
    assert.match(await box.innerText(), /could not be calculated/);
    assert.match(await control(page, 'FormMeasure').getAttribute('class'), /blocked/);
    // The agent itself refuses a click on the window under the box.
    await page.evaluate(() => window.quillmet.desktop.ui('click', 'FormMeasure.cmdNext'));
    await page.waitForFunction(() => window.quillmet.stats.refused.length > 0);
    const refused = await page.evaluate(() => window.quillmet.stats.refused[0]);
    assert.match(refused, /cmdNext/);
    await screenshot(page, 'message-box');
    await page.keyboard.press('Enter');
    await box.waitFor({ state: 'detached', timeout: 10000 });
    assert.doesNotMatch(await control(page, 'FormMeasure').getAttribute('class'), /blocked/);
    await page.waitForFunction(() => window.quillmet.desktop.active === 'FormMeasure');
  }));

  test('the slider, help, and the close box of the wizard, which cancels the feature', () => withConsole([], async (page) => {
    await startFeature(page, 'CIRCLE /NOREPORT');
    // The slider's thumb dragged with the mouse: the points needed follow.
    const needed = control(page, 'FormMeasure.lblNeeded');
    await page.locator('[data-path="FormMeasure.lblNeeded"]', { hasText: '4 Points' }).waitFor();
    const slider = await control(page, 'FormMeasure.sldNeeded').boundingBox();
    await page.mouse.move(slider.x + 15, slider.y + 12);
    await page.mouse.down();
    await page.mouse.move(slider.x + slider.width / 2, slider.y + 12, { steps: 5 });
    await page.mouse.up();
    await page.waitForFunction(() => !document.querySelector('[data-path="FormMeasure.lblNeeded"]').textContent.startsWith('4 '));
    assert.match(await needed.innerText(), /^\d+ Points$/);
    // Help: the topic is shown in the page's help panel.
    await control(page, 'FormMeasure.cmdHelp').click();
    await page.locator('#panel-help').waitFor({ state: 'visible' });
    const help = page.frameLocator('#helpframe');
    await help.locator('section h2').first().waitFor();
    assert.match(await page.locator('#helpframe').getAttribute('src'), /^help\/ENUTessel\.html#\d+$/);
    await page.locator('[data-path="FormMeasure"] .closebox').click();
    await control(page, 'FormMeasure').waitFor({ state: 'detached', timeout: 10000 });
    await page.waitForFunction(() => document.getElementById('agentstatus').textContent === 'AgentComplete(True)');
    await waitForTrace(page, 'agent complete: cancelled');
    await screenshot(page, 'close-box-cancelled');
    assert.equal(await page.locator('#start').isEnabled(), true, 'another feature can be started');
  }));

  test('a touch session opens the keypad for a number field', () => withConsole(['--touch'], async (page) => {
    assert.equal(await page.evaluate(() => window.quillmet.touch), true);
    await page.locator('#sw-dcc').uncheck();
    await startFeature(page, 'CIRCLE /NOREPORT');
    await next(page);
    // The points needed are the person's to enter with the skip process.
    await control(page, 'FormMeasure.optProcess(2)').click();
    const field = control(page, 'FormMeasure.txtProcessNeeded');
    await page.locator('[data-path="FormMeasure.txtProcessNeeded"]:not(.disabled)').waitFor();
    await field.click();
    const keypad = control(page, 'FormKeypad');
    await keypad.waitFor({ state: 'visible', timeout: 10000 });
    await screenshot(page, 'touch-keypad');
    await control(page, 'FormKeypad.cmdClr').click();
    await control(page, 'FormKeypad.cmdDigit(7)').click();
    await control(page, 'FormKeypad.cmdEnter').click();
    await keypad.waitFor({ state: 'detached', timeout: 10000 });
    await page.waitForFunction(() => document.querySelector('[data-path="FormMeasure.txtProcessNeeded"]').textContent.trim() === '7');
  }));

  test('a wrong or missing token is refused', async () => {
    const demo = await startDemo();
    try {
      const url = new URL(demo.url);
      const token = url.pathname.split('/')[1];
      const wrong = (token[0] === 'a' ? 'b' : 'a') + token.slice(1);
      for (const [description, path] of [['no token', '/'], ['no token for a file', '/main.js'], ['a wrong token', `/${wrong}/`]]) {
        const response = await fetch(new URL(path, url));
        assert.equal(response.status, 403, description);
        assert.ok(!(await response.text()).includes(token), `${description}: the refusal does not show the token`);
      }
      const page = await browser.newPage();
      const refused = await page.goto(`${url.origin}/${wrong}/`);
      assert.equal(refused.status(), 403);
      // A page served with the token cannot open the socket with another.
      await page.goto(demo.url);
      await page.waitForFunction(() => window.quillmet?.connected);
      const opened = await page.evaluate((bad) => new Promise((done) => {
        const socket = new WebSocket(`ws://${location.host}/${bad}/ws`);
        socket.onopen = () => done('opened');
        socket.onerror = () => done('refused');
      }), wrong);
      assert.equal(opened, 'refused');
      await screenshot(page, 'token-page');
      await page.close();
    } finally {
      const ended = await demo.stop();
      assert.equal(ended.code, 0, `Ctrl+C ends the demo cleanly: ${demo.output()}`);
      assert.ok(!demo.output().replace(/Quillmet console: \S+/, '').includes(new URL(demo.url).pathname.split('/')[1]),
        'the token is printed once, in the address');
    }
  });
});
