// What the browser tests and the screenshot share: the site served as static files, keys typed as
// a person types them (written as headless key scripts), and the browser found on this machine.

import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';

// --- The site, served as static files (what any web server does)
const kTypes = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css',
                 '.wasm': 'application/wasm', '.svg': 'image/svg+xml' };
export function serve(dir) {
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    const file = path.join(dir, name === '/' ? 'index.html' : name);
    if (!file.startsWith(dir + path.sep) || !fs.existsSync(file)) {
      response.writeHead(404);
      response.end();
      return;
    }
    response.writeHead(200, { 'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream',
                              'Cache-Control': 'no-store' });
    response.end(fs.readFileSync(file));
  });
  return new Promise(resolve => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// --- Keys as a person types them
const kKeyNames = { enter: 'Enter', tab: 'Tab', esc: 'Escape', bksp: 'Backspace', up: 'ArrowUp',
                    down: 'ArrowDown', left: 'ArrowLeft', right: 'ArrowRight', home: 'Home',
                    end: 'End', pgup: 'PageUp', pgdn: 'PageDown', ins: 'Insert', del: 'Delete' };
for (let i = 1; i <= 12; ++i) kKeyNames['f' + i] = 'F' + i;

function keyActions(script) {
  const actions = [];
  for (let at = 0; at < script.length;) {
    if (script[at] !== '<') {
      actions.push({ text: script[at] });
      at += 1;
      continue;
    }
    const close = script.indexOf('>', at);
    const name = script.slice(at + 1, close).toLowerCase();
    at = close + 1;
    if (name === 'lt') actions.push({ text: '<' });
    else if (name.startsWith('c-') && name.length === 3) actions.push({ ctrl: name[2] });
    else if (name.startsWith('c-') && kKeyNames[name.slice(2)]) actions.push({ ctrl: kKeyNames[name.slice(2)] });
    else if (kKeyNames[name]) actions.push({ key: kKeyNames[name] });
    else throw new Error('no such key in the test: ' + name);
  }
  return actions;
}

export async function settled(page) {
  await page.waitForFunction(() => window.stravIdle === true, { timeout: 10000, polling: 10 });
}

/// Types the keys of `script`, each after the program has taken the one before (as the headless
/// program's script does), or all at once as a quick typist does (`waitForEach` false).
export async function typeKeys(page, script, waitForEach = true) {
  for (const action of keyActions(script)) {
    if (waitForEach) await page.evaluate(() => { window.stravIdle = false; });
    if (action.text) await page.keyboard.type(action.text);
    else if (action.key) await page.keyboard.press(action.key);
    else {
      await page.keyboard.down('Control');
      await page.keyboard.press(action.ctrl);
      await page.keyboard.up('Control');
    }
    if (waitForEach) await settled(page);
  }
  if (!waitForEach) {
    await page.evaluate(() => { window.stravIdle = false; });
    await settled(page);
  }
}

export function chromiumPath() {
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim();
    } catch (e) { /* next */ }
  }
  return null;
}

