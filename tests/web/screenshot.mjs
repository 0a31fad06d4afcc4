// The picture of the page for the README (docs/web-screenshot.png): the site in headless chromium
// at scale 1, the keys of the native screenshot typed.
//
//   node tests/web/screenshot.mjs build-web/site docs/web-screenshot.png

import path from 'node:path';

import puppeteer from 'puppeteer-core';

import { chromiumPath, serve, settled, typeKeys } from './page_driver.mjs';

const [siteDir, output] = process.argv.slice(2).map(p => path.resolve(p));
const server = await serve(siteDir);
const browser = await puppeteer.launch({ executablePath: chromiumPath(), headless: true,
                                         args: ['--no-sandbox', '--mute-audio'] });
try {
  const page = await browser.newPage();
  await page.setViewport({ width: 760, height: 600 });
  await page.goto(`http://127.0.0.1:${server.address().port}/`, { waitUntil: 'load' });
  await settled(page);
  await typeKeys(page, 'oc0<Enter>c');
  await page.screenshot({ path: output });
} finally {
  await browser.close();
  server.close();
}
