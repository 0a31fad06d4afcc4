// The pictures beside the screen: for the current inputs the reactance plot and the Smith chart
// are those `strav calc --plot/--smith` draws (byte for byte, over the band the page chose, which
// holds f and the first series resonance, or over the user's band), f marked on both; the CSV and
// Touchstone downloads are the sweep's; they follow every pass, and the screen does not wait for
// them: the time from a key to its screen is measured at n = 8 (below 16 ms) and n = 32767. Exit
// status 77: the browser cannot start here.
//
//   node page_plots_test.mjs SITE_DIR NATIVE_STRAV

import fs from 'node:fs';
import path from 'node:path';

import {
  becomes, canvasPixels, check, comparePixels, downloadsOf, fail, freshFolder, nativePage, nativeRun,
  ok, openPage, runSuite, settled, typeKeys,
} from './browser_harness.mjs';

const [siteDir, nativeStrav] = process.argv.slice(2).map(p => p && path.resolve(p));
const kKeyToScreenLimitMs = 16;

// The newest pictures, once those of the page's newest request are shown.
async function newestPictures(page) {
  await becomes(page, () => window.stravPlotted !== undefined && window.stravLastPlots &&
                            window.stravLastPlots.id === window.stravPlotted &&
                            document.getElementById('plots').dataset.request === String(window.stravPlotted), 60000);
  return page.evaluate(() => window.stravLastPlots);
}

// What the native `strav calc` writes for the worker's arguments.
function nativePictures(args) {
  const folder = freshFolder();
  const mapped = args.map(arg => arg.startsWith('/') ? path.join(folder, path.basename(arg)) : arg);
  const csv = nativeRun(nativeStrav, ['calc', ...mapped], folder).toString();
  const read = name => fs.readFileSync(path.join(folder, name), 'utf8');
  return { csv, plot: read('reactance.svg'), smith: read('smith.svg'), touchstone: read('sweep.s1p') };
}

function comparePictures(what, shown) {
  const native = nativePictures(shown.args);
  for (const part of ['plot', 'smith', 'csv', 'touchstone']) {
    check(shown[part] === native[part], `${what}: the ${part} is the one strav calc writes`,
          `${shown[part].length} characters, natively ${native[part].length}`);
  }
}

async function keyToScreen(page, keys, count) {
  const times = [];
  for (let i = 0; i < count; ++i) {
    await typeKeys(page, keys[i % keys.length]);
    times.push(await page.evaluate(() => window.stravPresentAt - window.stravKeyAt));
  }
  times.sort((a, b) => a - b);
  return { median: times[Math.floor(times.length / 2)], p90: times[Math.floor(times.length * 0.9)],
           slowest: times[times.length - 1] };
}

await runSuite(siteDir, async (browser, url) => {
  if (!nativeStrav) {
    fail('usage: node page_plots_test.mjs SITE_DIR NATIVE_STRAV');
    return;
  }
  const context = await browser.createBrowserContext();
  const waitForDownload = await downloadsOf(browser, context);
  const page = await openPage(context, url, { viewport: { width: 1920, height: 1080 } });

  let shown = await newestPictures(page);
  comparePictures('at the start', shown);
  const resonances = shown.fres;
  check(shown.fres !== null && shown.low < shown.f && shown.f < shown.high && shown.fres < shown.high,
        'the band holds f and the first series resonance', `${shown.low} to ${shown.high} MHz, f ${shown.f}, fres ${resonances}`);
  const marks = await page.$$eval('.frequency-mark', marks => marks.length);
  check(marks === 4, 'f is marked on the plot and on the chart', `${marks} marks`);

  await typeKeys(page, 'l12.5<Enter>oc2.2<Enter>');
  shown = await newestPictures(page);
  check(shown.args.includes('12.5') && shown.args.includes('--C'), 'the pictures follow the edits',
        shown.args.join(' '));
  comparePictures('after l and the termination', shown);

  for (const [id, name, part] of [['csv', 'strav-sweep.csv', 'csv'], ['touchstone', 'strav-sweep.s1p', 'touchstone']]) {
    await page.click('#' + id);
    const file = await waitForDownload(name);
    check(file !== null && file.toString() === shown[part], `the ${id} download is the sweep's`);
  }

  // The user's band.
  await page.$eval('#band-low', input => { input.value = '100'; });
  await page.type('#band-high', '3000');
  await page.$eval('#band-high', input => input.dispatchEvent(new Event('change')));
  shown = await newestPictures(page);
  check(shown.low === 100 && shown.high === 3000, 'the band the user sets is plotted', `${shown.low} to ${shown.high}`);
  comparePictures('over the user\'s band', shown);
  await page.click('#band-auto');
  await newestPictures(page);

  // Keys while the pictures are computed.
  await page.focus('#page');
  const small = await keyToScreen(page, ['<Right>', '<Left>'], 30);
  console.log(`key to screen with the pictures, n = 8: median ${small.median.toFixed(1)} ms, ` +
              `90 % within ${small.p90.toFixed(1)} ms, slowest ${small.slowest.toFixed(1)} ms`);
  check(small.p90 < kKeyToScreenLimitMs, `at n = 8, a key reaches the screen within ${kKeyToScreenLimitMs} ms`);
  // The inputs reach strav calc as the screen holds them: l after steps of 0.1 mm, a single no
  // short decimal gives, and X1 at f the same single as the screen's.
  const stepped = '<Down><Right><Right><Right>';
  await typeKeys(page, stepped);
  shown = await newestPictures(page);
  const state = JSON.parse(nativeRun(nativeStrav, ['--headless', '--keys',
      'l12.5<Enter>oc2.2<Enter>' + stepped, '--state', '-']).toString());
  check(shown.x1 === state.X1, 'the pictures\' inputs are the screen\'s to the last bit',
        `X1 ${shown.x1}, on the screen ${state.X1}`);
  await typeKeys(page, '<Up><Left><Left><Left>n32767<Enter>');
  const large = await keyToScreen(page, ['<Right>', '<Left>'], 10);
  console.log(`key to screen with the pictures, n = 32767: median ${large.median.toFixed(1)} ms, ` +
              `90 % within ${large.p90.toFixed(1)} ms, slowest ${large.slowest.toFixed(1)} ms`);
  const started = Date.now();
  shown = await newestPictures(page);
  console.log(`the pictures at n = 32767 followed ${Date.now() - started} ms after the last key's screen`);
  await settled(page);
  comparePixels('the screen at n = 32767 after the keys', await canvasPixels(page),
                nativePage(nativeStrav, 'l12.5<Enter>oc2.2<Enter>' + '<Right><Left>'.repeat(15) +
                                        stepped + '<Up><Left><Left><Left>n32767<Enter>' +
                                        '<Right><Left>'.repeat(5)));
  check(shown.args.includes('32767'), 'the pictures follow at n = 32767');
  await context.close();
  ok('done');
});
