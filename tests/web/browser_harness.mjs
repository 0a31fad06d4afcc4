// What the page's browser tests share: the results kept and printed, the browser started (status
// 77 when it cannot start here), the site served, pages opened with their console watched, the
// native program's pictures of the same keys, and temporary folders removed at the end.

import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import { decodePng } from './png.mjs';
import { chromiumPath, serve, settled, typeKeys } from './page_driver.mjs';

export { settled, typeKeys };
export const kSkip = 77;

let failures = 0;
export function fail(what) {
  failures += 1;
  console.log('FAIL: ' + what);
}
export function ok(what) {
  console.log('ok: ' + what);
}
/// Passes when `good`, else fails with `what` and the detail.
export function check(good, what, detail = '') {
  if (good) ok(what);
  else fail(what + (detail ? ': ' + detail : ''));
}

// --- Temporary folders, removed when the test ends
const folders = [];
export function freshFolder() {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'strav-web-'));
  folders.push(folder);
  return folder;
}
function removeFolders() {
  for (const folder of folders.splice(0)) fs.rmSync(folder, { recursive: true, force: true });
}

// --- The native program
export function nativeRun(nativeStrav, args, folder = freshFolder()) {
  const run = spawnSync(nativeStrav, args, { cwd: folder, maxBuffer: 1 << 26 });
  if (run.status !== 0) throw new Error(`native run of ${args.join(' ')}: status ${run.status}`);
  return run.stdout;
}
export function nativePage(nativeStrav, keys, folder = freshFolder()) {
  return decodePng(nativeRun(nativeStrav, ['--headless', '--keys', keys, '--png', '-'], folder)).rgba;
}
export function nativeText(nativeStrav, keys, folder = freshFolder()) {
  return nativeRun(nativeStrav, ['--headless', '--keys', keys, '--screen', '-'], folder).toString();
}

// --- The page
export async function canvasPixels(page) {
  const base64 = await page.evaluate(() => {
    const canvas = document.getElementById('page');
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let text = '';
    for (let i = 0; i < data.length; i += 0x8000)
      text += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
    return btoa(text);
  });
  return Buffer.from(base64, 'base64');
}

/// The number of pixels of `shown` that differ from `expected` (RGB), and the first.
export function pixelDifference(shown, expected, width = 640) {
  if (shown.length !== expected.length) return { count: -1 };
  let count = 0, first = -1;
  for (let i = 0; i < shown.length; i += 4) {
    if (shown[i] !== expected[i] || shown[i + 1] !== expected[i + 1] || shown[i + 2] !== expected[i + 2]) {
      if (first < 0) first = i / 4;
      count += 1;
    }
  }
  return { count, x: first % width, y: Math.floor(first / width) };
}
export function comparePixels(what, shown, expected, width = 640) {
  const difference = pixelDifference(shown, expected, width);
  if (difference.count < 0) {
    fail(`${what}: the canvas holds ${shown.length / 4} pixels, the PNG ${expected.length / 4}`);
  } else if (difference.count > 0) {
    fail(`${what}: ${difference.count} pixels differ from the native PNG, the first at ` +
         `x=${difference.x} y=${difference.y}`);
  } else {
    ok(what);
  }
}

export const consoleErrors = [];
/// Opens `url` in `context` and waits for the program's first screen (`ready` false: for the
/// page's load only). Errors on the console are kept unless `quiet`.
export async function openPage(context, url, { viewport = null, ready = true, quiet = false,
                                               before = null } = {}) {
  const page = await context.newPage();
  if (viewport) await page.setViewport(viewport);
  if (before) await before(page);
  if (!quiet) watchConsole(page);
  await page.goto(url, { waitUntil: 'load' });
  if (ready) await programReady(page);
  return page;
}
export function watchConsole(page) {
  page.on('console', message => {
    if (message.type() === 'error') consoleErrors.push(message.text());
  });
  page.on('pageerror', error => consoleErrors.push('page error: ' + error.message));
  page.on('requestfailed', request => consoleErrors.push('request failed: ' + request.url()));
  page.on('response', response => {
    if (response.status() >= 400) consoleErrors.push(`${response.status()}: ${response.url()}`);
  });
}
export async function programReady(page, timeout = 15000) {
  await page.waitForFunction(() => window.stravFirstScreen !== undefined && window.stravIdle === true,
                             { timeout, polling: 20 });
}

export async function text(page, selector) {
  return page.$eval(selector, element => element.textContent);
}

/// Waits until `predicate` holds in the page (false after `timeout` ms).
export async function becomes(page, predicate, timeout = 10000, ...args) {
  try {
    await page.waitForFunction(predicate, { timeout, polling: 50 }, ...args);
    return true;
  } catch (e) {
    return false;
  }
}

/// Runs `checks(browser, url, server)` against the site in headless chromium and exits with the
/// suite's status.
export async function runSuite(siteDir, checks, { args = [] } = {}) {
  if (!siteDir || !fs.existsSync(path.join(siteDir, 'strav.wasm'))) {
    console.log(`FAIL: no site in ${siteDir}: build it with scripts/web.sh --build-only`);
    process.exit(1);
  }
  let status = 1;
  try {
    status = await runBrowser(siteDir, checks, args);
  } catch (error) {
    console.log('FAIL: ' + (error.stack || error));
  } finally {
    removeFolders();
  }
  process.exit(status);
}

async function runBrowser(siteDir, checks, args) {
  let puppeteer;
  try {
    puppeteer = (await import('puppeteer-core')).default;
  } catch (e) {
    console.log('FAIL: puppeteer-core is not installed: run npm ci in tests/web');
    return 1;
  }
  const executable = chromiumPath();
  if (!executable) {
    console.log('skipped: no chromium on this machine (apt-get install chromium)');
    return kSkip;
  }
  let browser;
  try {
    browser = await puppeteer.launch({ executablePath: executable, headless: true,
                                       args: ['--no-sandbox', '--mute-audio', ...args] });
  } catch (e) {
    console.log('skipped: chromium cannot start here: ' + e.message.split('\n')[0]);
    return kSkip;
  }
  const server = await serve(siteDir);
  const url = `http://127.0.0.1:${server.address().port}/`;
  try {
    await checks(browser, url, server);
  } finally {
    await browser.close();
    server.closeAllConnections?.();
    server.close();
  }
  if (consoleErrors.length > 0) fail('the browser reported errors:\n  ' + consoleErrors.join('\n  '));
  else ok('nothing reported as an error on the browser console');
  return failures === 0 ? 0 : 1;
}

/// Lets downloads of `context` land in a fresh folder; returns a function that waits for a file.
export async function downloadsOf(browser, context) {
  const folder = freshFolder();
  const session = await browser.target().createCDPSession();
  await session.send('Browser.setDownloadBehavior',
                     { behavior: 'allow', downloadPath: folder, browserContextId: context.id });
  return async name => {
    const file = path.join(folder, name);
    for (let i = 0; i < 100 && !fs.existsSync(file); ++i) await new Promise(r => setTimeout(r, 50));
    return fs.existsSync(file) ? fs.readFileSync(file) : null;
  };
}

export const sleep = ms => new Promise(resolve => setTimeout(resolve, ms));
