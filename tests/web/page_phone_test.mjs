// The page on a phone, by touch alone: at 375x667 (portrait) and 844x390 (landscape) the page
// never scrolls sideways, the screen pans inside its box and zooms with + and −, and the on-screen
// keys edit l and show the new X1 (the canvas equal to the native program's picture of the same
// keys, the screen's text holding its X1 line); a tap on a field of the screen edits that field.
// Exit status 77: the browser cannot start here.
//
//   node page_phone_test.mjs SITE_DIR NATIVE_STRAV

import path from 'node:path';

import {
  canvasPixels, check, comparePixels, fail, nativePage, nativeText, openPage, runSuite, settled, text,
} from './browser_harness.mjs';

const [siteDir, nativeStrav] = process.argv.slice(2).map(p => p && path.resolve(p));

const phones = [
  { what: 'a phone in portrait', viewport: { width: 375, height: 667, deviceScaleFactor: 2, isMobile: true, hasTouch: true } },
  { what: 'a phone in landscape', viewport: { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true } },
];

// Taps the on-screen key `key` (of the row `row`) as a finger does.
async function tap(page, selector) {
  const button = await page.$(selector);
  if (!button) throw new Error('no on-screen key ' + selector);
  await button.evaluate(element => element.scrollIntoView({ block: 'center', inline: 'center' }));
  const box = await button.boundingBox();
  await page.evaluate(() => { window.stravIdle = false; });
  await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
}

await runSuite(siteDir, async (browser, url) => {
  if (!nativeStrav) {
    fail('usage: node page_phone_test.mjs SITE_DIR NATIVE_STRAV');
    return;
  }
  const keys = 'l12.5<Enter>';
  const taps = [['.letters', 'l'], ['.digits', '1'], ['.digits', '2'], ['.digits', '.'], ['.digits', '5'],
                ['.named', 'Enter']];
  const x1Line = nativeText(nativeStrav, keys).split('\n').find(line => /X1 :/.test(line)).trimEnd();
  for (const phone of phones) {
    const context = await browser.createBrowserContext();
    const page = await openPage(context, url, { viewport: phone.viewport });
    const sideways = () => page.evaluate(() => [document.documentElement.scrollWidth,
                                                document.documentElement.clientWidth]);
    let [scroll, width] = await sideways();
    check(scroll <= width, `${phone.what}: the page does not scroll sideways`, `${scroll} px in ${width}`);
    const offScreen = await page.$$eval('#keys button, #buttons button:not([hidden])', buttons => buttons
        .filter(button => { const r = button.getBoundingClientRect(); return r.left < 0 || r.right > document.documentElement.clientWidth; })
        .map(button => button.textContent));
    check(offScreen.length === 0, `${phone.what}: every key and button is within the width`, offScreen.join(' '));

    for (const [row, key] of taps) {
      await tap(page, `#keys ${row} button[data-key="${key}"]`);
      await settled(page);
    }
    comparePixels(`${phone.what}: "${keys}" tapped on the on-screen keys`, await canvasPixels(page),
                  nativePage(nativeStrav, keys));
    const shown = (await text(page, '#screen-text')).split('\n').find(line => /X1 :/.test(line)) || '';
    check(shown.trimEnd() === x1Line, `${phone.what}: the screen's text shows the new X1`, shown);

    // A tap on the f field of the screen edits f.
    const field = await page.$eval('#page', canvas => {
      canvas.scrollIntoView({ block: 'start' });
      const r = canvas.getBoundingClientRect();
      return { x: r.left + (40 - 0.5) * r.width / 80, y: r.top + (9 - 0.5) * r.height / 30 };
    });
    await page.evaluate(() => { window.stravIdle = false; });
    await page.touchscreen.tap(field.x, field.y);
    await settled(page);
    for (const key of ['4', '3', '3']) {
      await tap(page, `#keys .digits button[data-key="${key}"]`);
      await settled(page);
    }
    await tap(page, '#keys .named button[data-key="Enter"]');
    await settled(page);
    comparePixels(`${phone.what}: the f field tapped on the screen, then "433<Enter>" on the keys`,
                  await canvasPixels(page), nativePage(nativeStrav, keys + 'f433<Enter>'));

    // The screen pans in its box when it is wider than the phone, and + makes it larger.
    const size = () => page.$eval('#page', canvas => canvas.getBoundingClientRect().width);
    const before = await size();
    await tap(page, '#zoom-in');
    const after = await size();
    const box = await page.$eval('#screen-box', element => [element.scrollWidth, element.clientWidth]);
    [scroll, width] = await sideways();
    check(after > before && box[0] > box[1] && scroll <= width,
          `${phone.what}: + enlarges the screen, which pans inside its box`,
          `${before} -> ${after} CSS px, box ${box[0]} in ${box[1]}, page ${scroll} in ${width}`);
    await tap(page, '#zoom-out');
    check(await size() === before, `${phone.what}: − makes it smaller again`);
    await context.close();
  }
});
