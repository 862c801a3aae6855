// The operator's language in a browser: `quillmet demo --language de-DE` hands the agent a German
// session, and the wizard the page shows speaks German.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { control, openBrowser, openConsole, screenshot, startDemo } from './demo.mjs';

let browser;
before(async () => { browser = await openBrowser(); });
after(async () => { await browser?.close(); });

test('a German session shows the wizard in German', async () => {
  const demo = await startDemo(['--language', 'de-DE']);
  try {
    const { page } = await openConsole(browser, demo.url);
    // A machine moved by hand: the wizard opens on its first page, the mode.
    await page.locator('#sw-dcc').uncheck();
    await page.locator('#command').fill('CIRCLE /NOREPORT');
    await page.locator('#start').click();
    const next = control(page, 'FormMeasure.cmdNext');
    await next.waitFor({ state: 'visible', timeout: 10000 });
    await page.waitForFunction(() => document.querySelector('[data-path="FormMeasure.cmdNext"]')?.textContent.includes('Weiter'),
      null, { timeout: 10000 }).catch(async () => assert.fail(`Next is not in German: "${await next.innerText()}"`));
    assert.match(await control(page, 'FormMeasure.cmdCancel').innerText(), /Abbrechen/);
    assert.match(await control(page, 'FormMeasure').innerText(), /Kreis/, 'the title names the circle in German');
    await screenshot(page, 'language-german-wizard');
  } finally {
    await demo.stop();
  }
});
