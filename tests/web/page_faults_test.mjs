// The page's settings, keys and failure screens, as a user leaves and comes back: a settings file
// too large or damaged is refused with a word and nothing stored; a save that fails says so and the
// program goes on; the screen can be left by keyboard while the program runs; after F7 the page
// looks ended and F1 and F7 are no longer the browser's; the download gives what is on the screen;
// reloading or closing the tab keeps the edits; two tabs agree on what is stored; a file:// address,
// a missing strav.wasm and no JavaScript each give a clear message. Exit status 77: the browser
// cannot start here.
//
//   node page_faults_test.mjs SITE_DIR NATIVE_STRAV   (ONLY=10 runs the cases whose name begins "10")

import fs from 'node:fs';
import path from 'node:path';

import {
  becomes, canvasPixels, check, comparePixels, downloadsOf, fail, freshFolder, nativePage, nativeRun,
  openPage, pixelDifference, programReady, runSuite, sleep, text, typeKeys,
} from './browser_harness.mjs';

const [siteDir, nativeStrav] = process.argv.slice(2).map(p => p && path.resolve(p));
const kLimit = 65536;  // the settings file's limit, the same for the native and web builds

// The native program's strav1.dat after `keys`, and its screen on the next start.
function nativeSave(keys) {
  const folder = freshFolder();
  nativePage(nativeStrav, keys, folder);
  return { file: fs.readFileSync(path.join(folder, 'strav1.dat')), next: nativePage(nativeStrav, '', folder) };
}
const stored = (page, name = 'strav1.dat') => page.evaluate(key => localStorage.getItem(key), 'strav/' + name);
const running = page => page.evaluate(() => !document.getElementById('app').classList.contains('ended') &&
                                             (window.stravEnded || 0) === 0);
const same = async (page, expected) => pixelDifference(await canvasPixels(page), expected).count === 0;
const dirtyBytes = '4.5,1.6,x\r\n';

async function upload(page, file) {
  await page.evaluate(() => { window.stravLoadSeen = document.getElementById('status').textContent; });
  await (await page.$('#file')).uploadFile(file);
  await becomes(page, () => document.getElementById('status').textContent !== window.stravLoadSeen);
  await programReady(page);
}

// Each case: what it checks, and a run that returns [passed, what was seen].
const cases = [
  ['1. a 1 GB settings file is refused with a message, nothing is stored, the page still works', async (browser, url) => {
    const context = await browser.createBrowserContext();
    const page = await openPage(context, url);
    const big = path.join(freshFolder(), 'strav1.dat');
    fs.writeFileSync(big, '');
    fs.truncateSync(big, 1 << 30);  // sparse: no gigabyte written
    await upload(page, big);
    const said = await text(page, '#status');
    const good = /at most 65536/.test(said) && (await stored(page)) === null && await running(page) &&
                 await same(page, nativePage(nativeStrav, ''));
    await page.reload();
    await programReady(page);
    await context.close();
    return [good, said];
  }],
  ['1. a settings file one byte over the limit is refused; one at the limit is read', async (browser, url) => {
    const context = await browser.createBrowserContext();
    const page = await openPage(context, url);
    const over = path.join(freshFolder(), 'over.dat');
    fs.writeFileSync(over, '4.5,1.6,30,1,3,8,12.5,144,0,0,0,C\r\n'.padEnd(kLimit + 1, ' '));
    await upload(page, over);
    const refused = await text(page, '#status');
    const atLimit = path.join(freshFolder(), 'strav1.dat');
    fs.writeFileSync(atLimit, '4.5,1.6,30,1,3,8,12.5,144,0,0,0,C\r\n'.padEnd(kLimit, ' '));
    const folder = freshFolder();
    fs.copyFileSync(atLimit, path.join(folder, 'strav1.dat'));
    await upload(page, atLimit);
    const good = /at most 65536/.test(refused) && await same(page, nativePage(nativeStrav, '', folder));
    await context.close();
    return [good, refused];
  }],
  ['1. a huge file an earlier version stored is removed at the start, with a word; the reset button forgets the stored settings', async (browser, url) => {
    const context = await browser.createBrowserContext();
    // The earlier page kept its folder in IndexedDB (Emscripten's IDBFS, database "/strav").
    const early = await context.newPage();
    await early.goto(url + 'favicon.svg');
    await early.evaluate(size => new Promise((resolve, reject) => {
      const open = indexedDB.open('/strav', 21);
      open.onupgradeneeded = () => open.result.createObjectStore('FILE_DATA').createIndex('timestamp', 'timestamp');
      open.onsuccess = () => {
        const put = open.result.transaction('FILE_DATA', 'readwrite').objectStore('FILE_DATA')
            .put({ timestamp: new Date(), mode: 33188, contents: new Uint8Array(size).fill(49) }, '/strav/strav1.dat');
        put.onsuccess = () => { open.result.close(); resolve(); };
        put.onerror = () => reject(put.error);
      };
      open.onerror = () => reject(open.error);
    }), kLimit + 1);
    await early.close();
    const page = await openPage(context, url);
    const said = await text(page, '#status');
    let good = /too large/.test(said) && await same(page, nativePage(nativeStrav, ''));
    await page.reload();
    await programReady(page);
    good = good && await same(page, nativePage(nativeStrav, ''));
    await typeKeys(page, 'l12.5<Enter><F7>');
    page.once('dialog', dialog => dialog.accept());
    await page.click('#forget');
    await programReady(page);
    good = good && (await stored(page)) === null && await same(page, nativePage(nativeStrav, ''));
    await context.close();
    return [good, said];
  }],
  ['1. settings an earlier version stored in IndexedDB are read', async (browser, url) => {
    const context = await browser.createBrowserContext();
    const early = await context.newPage();
    const saved = nativeSave('l12.5<Enter><F7>');
    await early.goto(url + 'favicon.svg');
    await early.evaluate(bytes => new Promise(resolve => {
      const open = indexedDB.open('/strav', 21);
      open.onupgradeneeded = () => open.result.createObjectStore('FILE_DATA').createIndex('timestamp', 'timestamp');
      open.onsuccess = () => {
        const put = open.result.transaction('FILE_DATA', 'readwrite').objectStore('FILE_DATA')
            .put({ timestamp: new Date(), mode: 33188, contents: new Uint8Array(bytes) }, '/strav/strav1.dat');
        put.onsuccess = () => { open.result.close(); resolve(); };
      };
    }), [...saved.file]);
    await early.close();
    const page = await openPage(context, url);
    const good = await same(page, saved.next);
    await context.close();
    return [good, ''];
  }],
  ['2. F7 with the browser\'s storage full says the save failed and the program goes on', async (browser, url) => {
    const context = await browser.createBrowserContext();
    const page = await openPage(context, url);
    await page.evaluate(() => {
      let chunk = 'x'.repeat(1 << 20);
      for (let i = 0; chunk.length > 0; ++i) {
        try {
          localStorage.setItem('filler' + i, chunk);
        } catch (e) {
          chunk = chunk.slice(0, chunk.length >> 1);
        }
      }
    });
    await typeKeys(page, 'l12.5<Enter><F7>');
    const screen = await text(page, '#screen-text');
    const said = await text(page, '#status');
    const good = /Disk full/.test(screen.split('\n')[2]) && /could not be saved/.test(said) &&
                 !/are saved/.test(said) && await running(page);
    await context.close();
    return [good, `status "${said}", prompt line "${screen.split('\n')[2].trim()}"`];
  }],
  ['4. Shift+Tab leaves the screen for the buttons while the program runs; the program does not see it', async (browser, url) => {
    const context = await browser.createBrowserContext();
    const page = await openPage(context, url);
    await page.focus('#page');
    await page.keyboard.down('Shift');
    await page.keyboard.press('Tab');
    await page.keyboard.up('Shift');
    await sleep(300);
    const focused = await page.evaluate(() => document.activeElement.tagName + '#' + document.activeElement.id);
    const good = focused.startsWith('BUTTON') && await same(page, nativePage(nativeStrav, '')) &&
                 /Shift\+Tab/.test(await text(page, '#usage'));
    await context.close();
    return [good, 'the focus is on ' + focused];
  }],
  ['6. a damaged file from disk, or one whose values fault at the start, is refused; the stored settings are kept and still shown', async (browser, url) => {
    const context = await browser.createBrowserContext();
    const page = await openPage(context, url);
    await typeKeys(page, 'l12.5<Enter><F7>');
    const before = await stored(page);
    await page.click('#start');
    await programReady(page);
    // A damaged number, and values that read cleanly but fault in the first pass (no section).
    let good = true, said = '';
    for (const bytes of [dirtyBytes, '4.5,1.6,30,1,3,0,10,144,0,0,0,""\r\n']) {
      const damaged = path.join(freshFolder(), 'damaged.dat');
      fs.writeFileSync(damaged, bytes);
      await upload(page, damaged);
      said = await text(page, '#status');
      good = good && /cannot be read/.test(said) && (await stored(page)) === before &&
             await same(page, nativeSave('l12.5<Enter><F7>').next);
      if (!good) break;
    }
    await context.close();
    return [good, said];
  }],
  ['6. a damaged stored file: the start says so; F7 keeps it as strav1.dat.bak, which can be downloaded', async (browser, url) => {
    const context = await browser.createBrowserContext();
    const wait = await downloadsOf(browser, context);
    let page = await openPage(context, url);
    await page.evaluate(bytes => localStorage.setItem('strav/strav1.dat', bytes), dirtyBytes);
    await page.reload();
    await programReady(page);
    const said = await text(page, '#status');
    await typeKeys(page, '<F7>');
    const shown = !(await page.$eval('#download-backup', button => button.hidden));
    await page.click('#download-backup');
    const backup = await wait('strav1.dat.bak');
    const good = /could not be read/.test(said) && shown && backup && backup.toString() === dirtyBytes;
    await context.close();
    return [good, said];
  }],
  ['7. reloading and closing the tab keep the edits, as closing the window does', async (browser, url) => {
    const context = await browser.createBrowserContext();
    let page = await openPage(context, url);
    await typeKeys(page, 'l12.5<Enter>');
    await page.reload();
    await programReady(page);
    let good = await same(page, nativeSave('l12.5<Enter><F7>').next);
    await typeKeys(page, 'e5<Enter>');
    await page.close({ runBeforeUnload: true });
    await sleep(300);
    page = await openPage(context, url);
    good = good && await same(page, nativeSave('l12.5<Enter>e5<Enter><F7>').next);
    await context.close();
    return [good, ''];
  }],
  ['8. after F7 the page looks ended; F1 and F7 are kept from the browser; Tab moves the focus', async (browser, url) => {
    const context = await browser.createBrowserContext();
    const page = await openPage(context, url);
    await typeKeys(page, '<F7>');
    await page.evaluate(() => {
      window.stravKeysSeen = [];
      window.addEventListener('keydown', event => window.stravKeysSeen.push([event.key, event.defaultPrevented]));
    });
    const looks = await page.$eval('#page', canvas => getComputedStyle(canvas).filter);
    const before = await page.evaluate(() => document.activeElement.id);
    for (const key of ['F1', 'F7', 'Tab']) await page.keyboard.press(key);
    const seen = await page.evaluate(() => window.stravKeysSeen);
    const after = await page.evaluate(() => document.activeElement.id);
    const kept = Object.fromEntries(seen);
    const good = looks !== 'none' && kept.F1 === true && kept.F7 === true && kept.Tab === false &&
                 after !== before;
    await context.close();
    return [good, `filter ${looks}, keys ${JSON.stringify(seen)}, focus ${before} -> ${after}`];
  }],
  ['9. Download settings gives the inputs on the screen, as F7 would write them now', async (browser, url) => {
    const context = await browser.createBrowserContext();
    const wait = await downloadsOf(browser, context);
    const page = await openPage(context, url);
    await typeKeys(page, 'l12.5<Enter>e5<Enter>');
    await page.click('#download');
    const file = await wait('strav1.dat');
    const good = file !== null && file.equals(nativeSave('l12.5<Enter>e5<Enter><F7>').file);
    await context.close();
    return [good, file ? JSON.stringify(file.toString()) : 'no file'];
  }],
  ['10. two tabs: a tab learns that another saved and offers that copy; the last save wins and the page says which', async (browser, url) => {
    const context = await browser.createBrowserContext();
    const first = await openPage(context, url);
    const second = await openPage(context, url);
    await first.bringToFront();
    await typeKeys(first, 'l12.5<Enter><F7>');
    const told = await becomes(second, () => !document.getElementById('notice').hidden, 3000);
    const toldText = await text(second, '#notice');
    await second.bringToFront();
    await second.click('#notice-use');
    await programReady(second);
    let good = told && /Another tab saved/.test(toldText) && await same(second, nativeSave('l12.5<Enter><F7>').next);
    await typeKeys(second, 'e5<Enter><F7>');
    const firstTold = await becomes(first, () => /after this tab's save/.test(document.getElementById('notice').textContent), 3000);
    await first.bringToFront();
    await first.click('#start');
    await programReady(first);
    good = good && firstTold && await same(first, nativeSave('l12.5<Enter>e5<Enter><F7>').next);
    // A tab that forgets the stored settings tells the other too.
    first.once('dialog', dialog => dialog.accept());
    await first.click('#forget');
    await programReady(first);
    good = good && await becomes(second, () => /forgot/.test(document.getElementById('notice').textContent), 3000);
    await context.close();
    return [good, toldText];
  }],
  ['11. from a file:// address the page says it needs a web server', async (browser) => {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.goto('file://' + path.join(siteDir, 'index.html'));
    const good = await becomes(page, () => /web server/.test(document.getElementById('status').textContent), 5000);
    const said = await text(page, '#status');
    await context.close();
    return [good, said];
  }],
  ['11. a missing strav.wasm is said plainly; the stored settings can still be forgotten', async (browser, url) => {
    const context = await browser.createBrowserContext();
    const page = await openPage(context, url, { ready: false, quiet: true, before: async page => {
      await page.setRequestInterception(true);
      page.on('request', request => request.url().endsWith('/strav.wasm')
          ? request.respond({ status: 404, body: '' }) : request.continue());
    } });
    const good = await becomes(page, () => /strav\.wasm is missing/.test(document.getElementById('status').textContent), 5000);
    const said = await text(page, '#status');
    // The stored settings can still be forgotten (the way out of a page that cannot start).
    await page.evaluate(() => localStorage.setItem('strav/strav1.dat', '4.5,1.6,x\r\n'));
    page.once('dialog', dialog => dialog.accept());
    await page.click('#forget');
    const forgotten = (await stored(page)) === null && /reload/.test(await text(page, '#status'));
    await context.close();
    return [good && !/ASSERTIONS/.test(said) && forgotten, said];
  }],
  ['11. without JavaScript the page says it needs JavaScript', async (browser, url) => {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.setJavaScriptEnabled(false);
    await page.goto(url);
    const shown = await page.evaluate(() => document.body.innerText);
    await context.close();
    return [/needs JavaScript/.test(shown), shown.split('\n').slice(0, 3).join(' / ')];
  }],
];

await runSuite(siteDir, async (browser, url) => {
  if (!nativeStrav) {
    fail('usage: node page_faults_test.mjs SITE_DIR NATIVE_STRAV');
    return;
  }
  for (const [what, run] of cases) {
    if (process.env.ONLY && !what.startsWith(process.env.ONLY)) continue;
    try {
      const [good, seen] = await run(browser, url);
      check(good, what, seen);
    } catch (error) {
      fail(`${what}: ${error.message.split('\n')[0]}`);
    }
  }
});
