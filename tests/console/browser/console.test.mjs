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

function percentile(values, fraction) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted.length ? sorted[Math.min(sorted.length - 1, Math.floor(fraction * sorted.length))] : NaN;
}

describe('the console', () => {
  test('a manual circle is measured through the page, and a point taken sends only what changed', async () => {
    const demo = await startDemo();
    try {
      const { page, traffic, firstPageMs } = await openConsole(browser, demo.url);
      const pageLoad = traffic.http + traffic.socket;
      await startFeature(page, 'CIRCLE /NOREPORT');
      await screenshot(page, 'circle-1-mode');
      await control(page, 'FormMeasure.optMode(0)').click();
      await next(page);
      await control(page, 'FormMeasure.optProcess(0)').click();
      await next(page);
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
      await takePoint(page, 240);
      await waitForTrace(page, 'XY | BC INTERNAL');
      await waitForTrace(page, 'CP');
      await screenshot(page, 'circle-3-computed');
      const stats = await page.evaluate(() => window.quillmet.stats);
      console.log(`page load ${pageLoad} bytes (${traffic.http} http, hello ${stats.helloBytes}); one point ${onePoint} bytes; ` +
        `first full page ${firstPageMs} ms; event to updated page p50 ${percentile(stats.latencies, 0.5).toFixed(1)} ms, ` +
        `p95 ${percentile(stats.latencies, 0.95).toFixed(1)} ms over ${stats.latencies.length} events`);
      assert.ok(onePoint > 0, 'a point taken changes the page');
      assert.ok(onePoint * 10 < stats.helloBytes, `one point (${onePoint} bytes) is a small part of the whole (${stats.helloBytes} bytes)`);
      assert.deepEqual(stats.refused, [], 'the page asked for nothing the agent refused');
    } finally {
      await demo.stop();
    }
  });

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
