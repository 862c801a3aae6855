// demo.mjs: what the browser tests share: `quillmet demo` started on a free port with a registry of
// its own, Debian's chromium without a display, the page's windows found by their control paths,
// and a screenshot of what each test saw.
import { spawn, execFileSync } from 'node:child_process';
import { mkdtempSync, mkdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const here = dirname(fileURLToPath(import.meta.url));
const source = resolve(here, '..', '..', '..');
export const quillmet = process.env.QUILLMET || join(source, 'build', 'bin', 'quillmet');
const screenshots = process.env.QUILLMET_SCREENSHOTS || join(source, 'build', 'console-screenshots');

// Starts the demo; resolves once it has printed its address.
export async function startDemo(args = []) {
  const folder = mkdtempSync(join(tmpdir(), 'quillmet-console-'));
  const env = { ...process.env, QUILLMET_HIVE: join(folder, 'hive.db') };
  execFileSync(quillmet, ['reg', 'import', '--only-if-new', join(source, 'resources', 'defaults.reg')], { env, stdio: 'ignore' });
  const child = spawn(quillmet, ['demo', '--port', '0', ...args], { env, stdio: ['ignore', 'pipe', 'pipe'] });
  let output = '';
  child.stderr.on('data', (chunk) => { output += chunk; });
  const url = await new Promise((resolveUrl, reject) => {
    const timer = setTimeout(() => reject(new Error(`the demo printed no address within 10 s: ${output}`)), 10000);
    child.stdout.on('data', (chunk) => {
      output += chunk;
      const found = /Quillmet console: (\S+)/.exec(output);
      if (found) { clearTimeout(timer); resolveUrl(found[1]); }
    });
    child.on('exit', (code) => { clearTimeout(timer); reject(new Error(`the demo ended (${code}): ${output}`)); });
  });
  const ended = new Promise((done) => child.on('exit', (code, signal) => done({ code, signal })));
  return {
    url,
    output: () => output,
    // Ctrl+C, as a person ends it; resolves with how it ended.
    async stop() {
      child.kill('SIGINT');
      const timer = setTimeout(() => child.kill('SIGKILL'), 5000);
      const result = await ended;
      clearTimeout(timer);
      rmSync(folder, { recursive: true, force: true });
      return result;
    },
  };
}

export async function openBrowser() {
  return chromium.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true,
    args: ['--no-sandbox', '--disable-gpu'] });
}

// A page of the console with a screen a desktop has, counting what arrives over the WebSocket.
export async function openConsole(browser, url) {
  const page = await browser.newPage({ viewport: { width: 1500, height: 1150 } });
  const traffic = { http: 0, socket: 0 };
  page.on('requestfinished', async (request) => {
    const sizes = await request.sizes().catch(() => null);
    if (sizes) traffic.http += sizes.responseBodySize + sizes.responseHeadersSize;
  });
  page.on('websocket', (ws) => ws.on('framereceived', (frame) => { traffic.socket += Buffer.byteLength(frame.payload); }));
  const started = Date.now();
  await page.goto(url);
  await page.waitForFunction(() => window.quillmet && window.quillmet.connected, null, { timeout: 10000 });
  return { page, traffic, firstPageMs: Date.now() - started };
}

// The element of a control by its path ("FormMeasure.cmdNext").
export function control(page, path) {
  return page.locator(`[data-path="${path}"]`);
}

export async function screenshot(page, name) {
  mkdirSync(screenshots, { recursive: true });
  await page.screenshot({ path: join(screenshots, `${name}.png`) });
}

// Presses a control once the page shows it enabled.
export async function press(page, path) {
  await page.locator(`[data-path="${path}"]:not(.disabled)`).waitFor({ timeout: 10000 });
  await control(page, path).click();
}

// Takes a point on the part's feature at the parameter u (an angle round a circle).
export async function takePoint(page, feature, u) {
  await page.locator('#feature').selectOption(feature);
  await page.locator('#param-u').fill(String(u));
  await page.locator('#take').click();
}

// An automatic circle in the bore BORE1, as far as its data page: the command started, Advanced,
// automatic mode, the XY plane and four points round the bore.
export async function automaticBoreToDataPage(page, command) {
  await page.locator('#command').fill(command);
  await page.locator('#start').click();
  await press(page, 'FormMeasure.cmdAdvanced');
  await press(page, 'FormMeasure.optMode(1)');
  await press(page, 'FormMeasure.cmdNext');
  await press(page, 'FormMeasure.cmdNext');
  await press(page, 'FormMeasure.optPlane(1)');
  await press(page, 'FormMeasure.cmdNext');
  for (const angle of [0, 90, 180, 270]) await takePoint(page, 'BORE1', angle);
}

// The same circle on to its motion list: the data page shown, then Next.
export async function automaticBoreToMotionList(page, command) {
  await automaticBoreToDataPage(page, command);
  await control(page, 'FormMeasure.picDEG').waitFor({ state: 'visible', timeout: 10000 });
  await press(page, 'FormMeasure.cmdNext');
  await control(page, 'FormMeasure.lvwCommands').waitFor({ state: 'visible', timeout: 10000 });
}
