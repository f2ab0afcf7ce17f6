// The page's languages that need none of the browser's language data: for
// each, Chromium's own Intl names the Gregorian months as the program's
// English names and writes a decimal point, so leaving Intl out changes no
// word. Opened in each of them, the page shows its first frame and a press's
// strip without a single Intl call, with the pixels of an English it does not
// list (Singapore's), which goes through Intl; opened in German it asks Intl.
//
// usage: node language_data_test.mjs PAGE-DIR

import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { canvasPixels, checks, launch, pagePoint, serve, settle } from './page.mjs';

const [pageDir] = process.argv.slice(2);
const check = checks();
const ENGLISH = ['January', 'February', 'March', 'April', 'May', 'June', 'July', 'August', 'September',
                 'October', 'November', 'December'];
const listed = /ENGLISH_WITH_POINT:\s*\[([^\]]*)\]/.exec(readFileSync(join(pageDir, 'kestavar.js'), 'utf8'));
const tags = listed ? [...listed[1].matchAll(/["']([^"']+)["']/g)].map((m) => m[1]) : [];
check(tags.length >= 2 && tags.includes('en-US'), `the page lists the languages it needs no data for (${tags})`);

// Counts the page's Intl calls that load language data.
const COUNT_INTL = () => {
  window.intlCalls = 0;
  for (const name of ['DateTimeFormat', 'NumberFormat']) {
    const real = Intl[name];
    Intl[name] = function(...args) { ++window.intlCalls; return new real(...args); };
    Intl[name].prototype = real.prototype;
  }
};

const server = await serve(pageDir);
const browser = await launch();
const log = [];
try {
  const context = await browser.newContext();
  const page = await context.newPage();
  await page.goto('about:blank');
  const answers = await page.evaluate((list) => list.map((tag) => {
    const months = new Intl.DateTimeFormat(tag, { calendar: 'gregory', month: 'long', timeZone: 'UTC' });
    const names = [];
    for (let m = 0; m < 12; ++m) names.push(months.format(new Date(Date.UTC(2001, m, 15))));
    const parts = new Intl.NumberFormat(tag).formatToParts(1.5);
    return { tag, canonical: Intl.getCanonicalLocales(tag)[0], names,
             separator: (parts.find((p) => p.type === 'decimal') || {}).value };
  }), [...tags, 'en-SG']);
  await context.close();
  for (const a of answers) {
    if (a.tag !== 'en-SG') check(a.canonical === a.tag, `${a.tag} is a canonical tag, as the page compares it`);
    check(JSON.stringify(a.names) === JSON.stringify(ENGLISH), `${a.tag}: Intl's months are the program's English names`);
    check(a.separator === '.', `${a.tag}: Intl's decimal separator is a point (${a.separator})`);
  }

  // The frame after a press on the map, and the Intl calls the page made until then.
  const pressedFrame = async (lang) => {
    const context = await browser.newContext({ viewport: { width: 1200, height: 800 } });
    await context.addInitScript(COUNT_INTL);
    const page = await context.newPage();
    page.on('pageerror', (e) => log.push(`page error: ${e.message}`));
    await page.goto(`${server.origin}/?month=3&lang=${lang}`);
    await settle(page);
    const [x, y] = await pagePoint(page, 300, 150);
    await page.mouse.move(x, y);
    await settle(page);
    await page.mouse.down();
    await page.mouse.up();
    await settle(page);
    const calls = await page.evaluate(() => window.intlCalls);
    const frame = await canvasPixels(page);
    await context.close();
    return { calls, frame };
  };
  // An English the page does not list (Singapore's, months and point as
  // above) goes through Intl: the listed ones show its pixels without it.
  const reference = await pressedFrame('en-SG');
  check(reference.calls > 0, `en-SG: the page asks Intl (${reference.calls} calls)`);
  for (const tag of tags) {
    const listedFrame = await pressedFrame(tag);
    check(listedFrame.calls === 0, `${tag}: the page shows its frame and a press's strip with no Intl call (${listedFrame.calls})`);
    check(listedFrame.frame.data.equals(reference.frame.data), `${tag}: the same pixels as en-SG through Intl`);
  }
  const german = await pressedFrame('de-DE');
  check(german.calls > 0, `de-DE: the page asks Intl (${german.calls} calls)`);
  check(!german.frame.data.equals(reference.frame.data), 'de-DE: the strip names other months than English');
} finally {
  await browser.close();
  await server.close();
}
check(log.length === 0, `the page reported nothing (${log.join('; ')})`);
console.log(`${check.failures ? 'FAILED' : 'passed'}: the page's language data`);
process.exit(check.failures ? 1 : 0);
