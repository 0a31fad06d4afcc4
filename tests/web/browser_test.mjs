// The web page in Debian's chromium, headless, keys typed as a person types them: after each key
// script the canvas must equal, pixel for pixel, the PNG the native headless program writes for
// the same keys; F7 keeps the inputs across a reload with the native file's bytes; a settings file
// loaded from disk (a damaged one too) is read as the program reads its own; nothing is reported
// on the browser's console as an error. Also measures the time to the first screen and the site's
// size. Exit status 77: the browser cannot start here.
//
//   node browser_test.mjs SITE_DIR NATIVE_STRAV

import fs from 'node:fs';
import path from 'node:path';

import { decodePng } from './png.mjs';
import {
  canvasPixels, comparePixels as compareTo, downloadsOf, fail, freshFolder, nativePage as nativeOf,
  ok, openPage as open, runSuite, settled, typeKeys,
} from './browser_harness.mjs';

const [siteDir, nativeStrav] = process.argv.slice(2).map(p => p && path.resolve(p));
const kFirstScreenLimitMs = 1000;
const kSiteLimitBytes = 2 * 1024 * 1024;
const kFreshLoads = 10;

const nativePage = (keys, folder) => nativeOf(nativeStrav, keys, folder);
const comparePixels = compareTo;
const openPage = (context, url, viewport = null) => open(context, url, { viewport });
async function statusText(page) {
  return page.$eval('#status', element => element.textContent);
}

async function runChecks(browser, url) {
  // Each script in a fresh profile (empty storage), as a first visit.
  const scripts = [
    '',
    'e5<Enter>',
    'oc2.2<Enter>',
    'e5<Enter>oc2.2<Enter><Tab>',
    '<Right><Right><Up><Right><Left><Down><Left>',
    'cnx<Enter>3<Enter>',
    'l12<Bksp>5<Home><Del>3<End>.25<Enter>',
    'f9<Left><Left><Ins>7<Esc>430<Enter>',
    '<F1>',
    '<F1><Esc>',
    '<F2>',
    '<F2>x',
    '<C-u>',
    '<C-u>a',
    '<Tab><Right><Up><Left><Tab>',
    'ol7<Enter>1<Enter>',
    'l12.5<C-Left>9<C-End>7<Enter>',
  ];
  const firstScreens = [];
  for (const script of scripts) {
    const context = await browser.createBrowserContext();
    const page = await openPage(context, url);
    if (firstScreens.length < kFreshLoads) firstScreens.push(await page.evaluate(() => window.stravFirstScreen));
    await typeKeys(page, script);
    comparePixels(`keys "${script}"`, await canvasPixels(page), nativePage(script));
    await context.close();
  }

  // On a larger window the page is drawn at the largest whole number of device pixels per page
  // pixel that fits, each of its pixels a crisp square of the native picture's colour, black
  // around it, also where a CSS pixel is a fraction of device pixels; idle, it is not drawn again.
  const keys = 'oc2.2<Enter><Tab>';
  const expected = nativePage(keys);
  const views = [
    { width: 1400, height: 1100, deviceScaleFactor: 1, scale: 2 },
    { width: 1000, height: 800, deviceScaleFactor: 1.5, scale: 2 },
    { width: 1920, height: 1080, deviceScaleFactor: 1.25, scale: 2 },
    { width: 700, height: 700, deviceScaleFactor: 2, scale: 2 },
    { width: 1400, height: 1100, deviceScaleFactor: 2, scale: 4 },
    // A full-HD screen's browser window: the controls and pictures go beside the screen.
    { width: 1920, height: 1080, deviceScaleFactor: 1, scale: 2 },
    { width: 1920, height: 990, deviceScaleFactor: 1, scale: 2 },
    // Zoomed to 110 % and 90 %.
    { width: 1280, height: 900, deviceScaleFactor: 1.1, scale: 1 },
    { width: 1280, height: 900, deviceScaleFactor: 0.9, scale: 1 },
    { width: 1600, height: 1200, deviceScaleFactor: 1.1, scale: 2 },
  ];
  for (const view of views) {
    const what = `the page in a ${view.width}x${view.height} window at ${view.deviceScaleFactor} ` +
                 'device pixels a pixel';
    const context = await browser.createBrowserContext();
    const shown = await openPage(context, url, view);
    await typeKeys(shown, keys);
    const box = await shown.$eval('#page', canvas => {
      const r = canvas.getBoundingClientRect();
      return { x: r.x, y: r.y, width: r.width, height: r.height };
    });
    const ratio = view.deviceScaleFactor;
    const [x0, y0] = [Math.round(box.x * ratio), Math.round(box.y * ratio)];
    const [width, height] = [640 * view.scale, 480 * view.scale];
    if (Math.round(box.width * ratio) !== width || Math.round(box.height * ratio) !== height) {
      fail(`${what}: drawn ${box.width}x${box.height}, not at scale ${view.scale}`);
    } else {
      const shot = decodePng(Buffer.from(await shown.screenshot({ type: 'png' })));
      const onScreen = Buffer.alloc(width * height * 4);
      const enlarged = Buffer.alloc(width * height * 4);
      for (let y = 0; y < height; ++y) {
        for (let x = 0; x < width; ++x) {
          const from = (shot.width * (y0 + y) + x0 + x) * 4;
          shot.rgba.copy(onScreen, (width * y + x) * 4, from, from + 4);
          const page = (640 * Math.floor(y / view.scale) + Math.floor(x / view.scale)) * 4;
          expected.copy(enlarged, (width * y + x) * 4, page, page + 4);
        }
      }
      comparePixels(what, onScreen, enlarged, width);
      const corner = shot.rgba.subarray(0, 3);
      if (corner[0] !== 0 || corner[1] !== 0 || corner[2] !== 0) fail(`${what}: not on black`);
    }
    if (view.deviceScaleFactor === 1) {
      const before = await shown.evaluate(() => globalThis.stravPresents);
      await new Promise(resolve => setTimeout(resolve, 800));
      const after = await shown.evaluate(() => globalThis.stravPresents);
      if (after !== before) fail(`idle, the canvas was drawn ${after - before} more times`);
      else console.log('ok: idle, the canvas is not drawn again');
    }
    await context.close();
  }

  // Typed quickly, one key after another without waiting for the screen, the keys all arrive in
  // order.
  {
    const keys = 'e5<Enter>oc2.2<Enter>l17.5<Enter><Right><Up><Right>';
    const context = await browser.createBrowserContext();
    const page = await openPage(context, url);
    await typeKeys(page, keys, false);
    await new Promise(resolve => setTimeout(resolve, 500));
    await settled(page);
    comparePixels(`keys "${keys}" typed quickly`, await canvasPixels(page), nativePage(keys));
    await context.close();
  }

  // A click with the mouse on a field only puts the focus on the screen (a tap edits the field).
  {
    const context = await browser.createBrowserContext();
    const page = await openPage(context, url);
    const box = await page.$eval('#page', canvas => {
      const r = canvas.getBoundingClientRect();
      return { x: r.left + 9.5 * r.width / 80, y: r.top + 10.5 * r.height / 30 };
    });
    await page.mouse.click(box.x, box.y);
    await new Promise(resolve => setTimeout(resolve, 300));
    await settled(page);
    comparePixels('a mouse click on the l field', await canvasPixels(page), nativePage(''));
    await context.close();
  }

  // A key the line refuses (PgUp while a number is typed) beeps, as in the window.
  {
    const keys = 'e1<PgUp>';
    const context = await browser.createBrowserContext();
    const page = await openPage(context, url);
    await typeKeys(page, keys);
    const beeps = await page.evaluate(() => window.stravBeeps || 0);
    if (beeps !== 1) fail(`a refused key at a prompt gave ${beeps} beeps`);
    else console.log('ok: a refused key at a prompt beeps');
    await typeKeys(page, '<Esc>5<Enter>');
    comparePixels(`keys "${keys}<Esc>5<Enter>"`, await canvasPixels(page), nativePage(keys + '<Esc>5<Enter>'));
    await context.close();
  }

  // Ctrl+C at a prompt ends the run without saving; the page says so and offers a new start.
  {
    const context = await browser.createBrowserContext();
    const page = await openPage(context, url);
    // After the break the program waits for one more key before it ends.
    await typeKeys(page, 'e5<Enter>e<C-c>x');
    comparePixels('keys "e5<Enter>e<C-c>x"', await canvasPixels(page), nativePage('e5<Enter>e<C-c>x'));
    const said = await statusText(page);
    if (!/without saving/.test(said)) fail('after Ctrl+C the page says: ' + said);
    if (await page.$eval('#start', button => button.hidden)) fail('no "Start again" after Ctrl+C');
    await context.close();
  }

  // F7 saves; the file has the native program's bytes; a new start and a reload show the inputs.
  {
    const keys = 'e5<Enter>oc2.2<Enter>cl17.5<Enter><Tab><F7>';
    const folder = freshFolder();
    nativePage(keys, folder);
    const nativeFile = fs.readFileSync(path.join(folder, 'strav1.dat'));
    const restarted = nativePage('', folder);

    const context = await browser.createBrowserContext();
    let page = await openPage(context, url);
    await typeKeys(page, keys);
    const said = await statusText(page);
    if (!/inputs are saved/.test(said)) fail('after F7 the page says: ' + said);
    const webFile = Buffer.from(await page.evaluate(() => {
      return Array.from(Module.FS.readFile('/strav/strav1.dat'));
    }));
    if (!webFile.equals(nativeFile)) {
      fail(`strav1.dat after F7: ${webFile.length} bytes in the browser, ${nativeFile.length} natively, not the same`);
    } else {
      console.log('ok: strav1.dat from the browser has the native bytes');
    }
    await page.click('#start');
    await settled(page);
    comparePixels('a new start after F7', await canvasPixels(page), restarted);

    // Downloaded, the file is the same.
    // In an 800-pixel window, with the focus on the screen: the buttons stay where the press
    // lands.
    const waitForDownload = await downloadsOf(browser, context);
    await page.focus('#page');
    await page.click('#download');
    const downloaded = await waitForDownload('strav1.dat');
    if (!downloaded || !downloaded.equals(nativeFile))
      fail('the downloaded settings file is not the saved one');
    else ok('the downloaded settings file is the saved one');

    await page.close();
    page = await openPage(context, url);
    comparePixels('a reload after F7', await canvasPixels(page), restarted);

    // A settings file loaded from disk (one the native program wrote, edited by hand to "x"
    // termination) is read as the program reads its own.
    const fromDisk = path.join(freshFolder(), 'strav1.dat');
    fs.writeFileSync(fromDisk, '3.5,0.8,17,2,4,3,22,433,1,2,3,x\r\n');
    const diskFolder = freshFolder();
    fs.copyFileSync(fromDisk, path.join(diskFolder, 'strav1.dat'));
    const expected = nativePage('', diskFolder);
    if (expected.equals(restarted)) fail('the file from disk gives the saved inputs natively: no check');
    const input = await page.$('#file');
    await input.uploadFile(fromDisk);
    await page.waitForFunction(() => window.stravIdle === true, { timeout: 10000 });
    await settled(page);
    comparePixels('a settings file from disk loaded', await canvasPixels(page), expected);
    await context.close();
  }

  firstScreens.sort((a, b) => a - b);
  const median = firstScreens[Math.floor(firstScreens.length / 2)];
  console.log(`first screen after ${median.toFixed(0)} ms (median of ${firstScreens.length} loads; ` +
              `fastest ${firstScreens[0].toFixed(0)}, slowest ${firstScreens[firstScreens.length - 1].toFixed(0)})`);
  if (!(median < kFirstScreenLimitMs)) fail(`the first screen takes ${median} ms`);

  let total = 0;
  for (const name of fs.readdirSync(siteDir).sort()) {
    if (name.startsWith('.')) continue;
    const size = fs.statSync(path.join(siteDir, name)).size;
    total += size;
    console.log(`site: ${name} ${size} bytes`);
  }
  console.log(`site: ${total} bytes in all (${(total / 1048576).toFixed(2)} MiB)`);
  if (total >= kSiteLimitBytes) fail('the site is 2 MiB or more');
}

if (!nativeStrav) {
  console.log('usage: node browser_test.mjs SITE_DIR NATIVE_STRAV');
  process.exit(2);
}
await runSuite(siteDir, runChecks);
