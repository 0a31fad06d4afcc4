// The pictures of the page for the README: the site in headless chromium on a full-HD desktop
// (docs/web-screenshot.png) and on a phone in portrait (docs/web-phone.png), the keys of the native
// screenshot typed (on the phone tapped on its on-screen keys), the pictures beside the screen
// drawn.
//
//   node tests/web/screenshot.mjs build-web/site docs/web-screenshot.png docs/web-phone.png

import path from 'node:path';

import puppeteer from 'puppeteer-core';

import { chromiumPath, serve, settled, typeKeys } from './page_driver.mjs';

const [siteDir, desktopOutput, phoneOutput] = process.argv.slice(2).map(p => path.resolve(p));
const server = await serve(siteDir);
const browser = await puppeteer.launch({ executablePath: chromiumPath(), headless: true,
                                         args: ['--no-sandbox', '--mute-audio'] });
const keys = 'oc0<Enter>c';
const picturesShown = page => page.waitForFunction(() => window.stravLastPlots &&
    window.stravLastPlots.id === window.stravPlotted &&
    document.getElementById('plots').dataset.request === String(window.stravPlotted), { timeout: 60000 });
try {
  const desktop = await browser.newPage();
  await desktop.setViewport({ width: 1920, height: 1080 });
  await desktop.goto(`http://127.0.0.1:${server.address().port}/`, { waitUntil: 'load' });
  await settled(desktop);
  await typeKeys(desktop, keys);
  await picturesShown(desktop);
  await desktop.screenshot({ path: desktopOutput });

  if (phoneOutput) {
    const phone = await browser.newPage();
    await phone.setViewport({ width: 375, height: 667, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
    await phone.goto(`http://127.0.0.1:${server.address().port}/`, { waitUntil: 'load' });
    await settled(phone);
    for (const key of ['o', 'c', '0', 'Enter', 'c']) {
      const button = await phone.$(`#keys button[data-key="${key}"]`);
      await button.evaluate(element => element.scrollIntoView({ block: 'center' }));
      const box = await button.boundingBox();
      await phone.evaluate(() => { window.stravIdle = false; });
      await phone.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
      await settled(phone);
    }
    await picturesShown(phone);
    await phone.evaluate(() => window.scrollTo(0, 0));
    await phone.screenshot({ path: phoneOutput });
  }
} finally {
  await browser.close();
  server.close();
}
