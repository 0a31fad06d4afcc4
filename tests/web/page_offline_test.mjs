// The page as an installed, offline web application: Chromium finds its manifest and service
// worker installable; after one visit, with the network off (the server stopped and the page
// offline), a reload shows the working page, its pictures included, and F7 still saves. Exit
// status 77: the browser cannot start here.
//
//   node page_offline_test.mjs SITE_DIR NATIVE_STRAV

import path from 'node:path';

import {
  becomes, canvasPixels, check, comparePixels, fail, nativePage, openPage, programReady, runSuite,
  text, typeKeys,
} from './browser_harness.mjs';

const [siteDir, nativeStrav] = process.argv.slice(2).map(p => p && path.resolve(p));

await runSuite(siteDir, async (browser, url, server) => {
  if (!nativeStrav) {
    fail('usage: node page_offline_test.mjs SITE_DIR NATIVE_STRAV');
    return;
  }
  // The browser's own profile: a private one (createBrowserContext) cannot install.
  const context = browser.defaultBrowserContext();
  const page = await openPage(context, url, { viewport: { width: 1400, height: 1100 } });
  const controlled = await becomes(page, () => navigator.serviceWorker && navigator.serviceWorker.controller !== null);
  check(controlled, 'a service worker controls the page after the first visit');
  const session = await page.createCDPSession();
  const { errors } = await session.send('Page.getAppManifest');
  check(errors.length === 0, 'the manifest reads without errors', JSON.stringify(errors));
  const { installabilityErrors } = await session.send('Page.getInstallabilityErrors');
  check(installabilityErrors.length === 0, 'Chromium can install the page',
        JSON.stringify(installabilityErrors));
  check(await becomes(page, () => window.stravPlotted >= 1, 30000), 'the pictures are drawn online');
  // The offline copy is complete once the worker has installed.
  await page.evaluate(() => navigator.serviceWorker.ready);

  // The network off: the server gone, the page offline.
  server.closeAllConnections();
  await new Promise(resolve => server.close(resolve));
  await page.setOfflineMode(true);
  await page.reload({ waitUntil: 'load' });
  let started = true;
  try {
    await programReady(page);
  } catch (e) {
    started = false;
  }
  check(started, 'with the network off a reload starts the program', await text(page, '#status'));
  if (started) {
    comparePixels('the screen offline', await canvasPixels(page), nativePage(nativeStrav, ''));
    check(await becomes(page, () => window.stravPlotted >= 1, 30000), 'the pictures are drawn offline');
    await typeKeys(page, 'l12.5<Enter><F7>');
    check(/inputs are saved/.test(await text(page, '#status')), 'offline, F7 saves the inputs');
  }
  await page.close();
});
