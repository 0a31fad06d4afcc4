// The page for a screen reader, checked in Chromium's accessibility tree: the 80x30 cells are
// there as text (the value of X1 among them), the results of each pass are in a polite live
// region, the status is a live region of its own, the canvas is a named application whose focus is
// drawn. Exit status 77: the browser cannot start here.
//
//   node page_reader_test.mjs SITE_DIR NATIVE_STRAV

import path from 'node:path';

import { decodePng } from './png.mjs';
import { check, fail, nativeText, openPage, runSuite, typeKeys } from './browser_harness.mjs';

const [siteDir, nativeStrav] = process.argv.slice(2).map(p => p && path.resolve(p));
const words = line => line.trim().replace(/ +/g, ' ');

// The accessibility node of the element `selector` (role, name, properties), as a screen reader
// gets it.
async function axNode(session, selector) {
  const { root } = await session.send('DOM.getDocument', { depth: 0 });
  const { nodeId } = await session.send('DOM.querySelector', { nodeId: root.nodeId, selector });
  const { nodes } = await session.send('Accessibility.getPartialAXTree', { nodeId, fetchRelatives: false });
  const node = nodes[0];
  const property = name => (node.properties || []).find(p => p.name === name)?.value?.value;
  return { role: node.role?.value, name: node.name?.value, live: property('live'), ignored: node.ignored };
}
// Every text of the tree a screen reader walks.
function texts(node, out = []) {
  if (node.name) out.push(node.name);
  for (const child of node.children || []) texts(child, out);
  return out;
}

await runSuite(siteDir, async (browser, url) => {
  if (!nativeStrav) {
    fail('usage: node page_reader_test.mjs SITE_DIR NATIVE_STRAV');
    return;
  }
  const context = await browser.createBrowserContext();
  const page = await openPage(context, url, { viewport: { width: 1400, height: 1100 } });
  const session = await page.createCDPSession();
  await session.send('DOM.enable');
  await session.send('Accessibility.enable');

  let keys = '';
  for (const more of ['l12.5<Enter>', 'f433<Enter>']) {
    await typeKeys(page, more);
    keys += more;
    const x1 = words(nativeText(nativeStrav, keys).split('\n').find(line => /X1 :/.test(line)));
    const tree = texts(await page.accessibility.snapshot({ interestingOnly: false }));
    check(tree.some(name => words(name).includes(x1)), `after "${keys}" the accessibility tree holds "${x1}"`);
    const spoken = await axNode(session, '#spoken');
    const said = await page.$eval('#spoken', element => element.textContent);
    check(spoken.live === 'polite' && words(said).includes(x1),
          `after "${keys}" the results are announced politely`, `live ${spoken.live}: ${said}`);
  }
  const status = await axNode(session, '#status');
  check(status.role === 'status' && status.live === 'polite', 'the status is a polite live region',
        JSON.stringify(status));
  const canvas = await axNode(session, '#page');
  check(canvas.role === 'application' && /STRAV/.test(canvas.name || ''),
        'the canvas is a named application', JSON.stringify(canvas));
  const cells = await axNode(session, '#screen-text-box');
  check(!cells.ignored && /screen as text/.test(cells.name || ''), 'the cells as text are a named region',
        JSON.stringify(cells));

  // The focus on the canvas is drawn around it.
  await page.focus('#page');
  const box = await page.$eval('#page', element => {
    const r = element.getBoundingClientRect();
    return { x: r.x, y: r.y, width: r.width };
  });
  const shot = decodePng(Buffer.from(await page.screenshot({ type: 'png' })));
  const at = (x, y) => [...shot.rgba.subarray((shot.width * y + x) * 4, (shot.width * y + x) * 4 + 3)];
  const ring = at(Math.round(box.x + box.width / 2), Math.round(box.y) - 2);
  check(ring.some(level => level > 64), 'the canvas shows its focus', `above it: rgb(${ring})`);
  await context.close();
});
