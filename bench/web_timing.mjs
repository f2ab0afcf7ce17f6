// The web page's budgets, measured in headless Chromium (medians):
//   page load to the first frame on screen   <= 400 ms
//   one phase update, the canvas copy included <= 1 ms
//   kestavar.wasm and kestavar.js, gzipped     <= 1 MB
//
// usage: node bench/web_timing.mjs [PAGE-DIR]

import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { launch, open, serve, settle } from '../tests/web/page.mjs';

const pageDir = process.argv[2] || 'build/web';
const LOADS = 9, UPDATES = 60;

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

let over = 0;
function report(what, value, unit, budget, detail = '') {
  const ok = value <= budget;
  if (!ok) over++;
  console.log(`${what.padEnd(44)} ${value.toFixed(unit === 'MB' ? 3 : 2).padStart(9)} ${unit}` +
              `  (budget ${budget} ${unit}: ${ok ? 'within' : 'OVER'})${detail ? '  ' + detail : ''}`);
}

const server = await serve(pageDir);
const browser = await launch();
const log = [];
try {
  const shown = [], put = [];
  for (let i = 0; i < LOADS; ++i) {
    const { page, context } = await open(browser, server.origin, '?month=3&lang=en-US', log);
    await page.waitForFunction(() => window.kestavar.firstPaintMs >= 0);
    const t = await page.evaluate(() => [window.kestavar.firstFrameMs, window.kestavar.firstPaintMs]);
    put.push(t[0]);
    shown.push(t[1]);
    await context.close();
  }
  report('page load to the first frame shown', median(shown), 'ms', 400,
         `(put on the canvas at ${median(put).toFixed(1)} ms; ${LOADS} loads)`);

  // Phase updates from the keyboard, one at a time: the time the program ran
  // for each key, from taking the event to the canvas copy, waits left out.
  const { page, context } = await open(browser, server.origin, '?month=3&lang=en-US', log);
  const busy = [];
  for (let i = 0; i < UPDATES; ++i) {
    const key = Math.floor(i / 20) % 2 ? 'ArrowLeft' : 'ArrowRight';
    const before = await page.evaluate(() => window.kestavar.busyMs);
    await page.keyboard.down(key);
    await settle(page);
    busy.push((await page.evaluate(() => window.kestavar.busyMs)) - before);
    await page.keyboard.up(key);
    await settle(page);
  }
  await context.close();
  report('one phase update, the canvas copy included', median(busy), 'ms', 1,
         `(${UPDATES} key presses; slowest ${Math.max(...busy).toFixed(2)} ms)`);
} finally {
  await browser.close();
  await server.close();
}

const bytes = ['kestavar.wasm', 'kestavar.js']
  .map((f) => gzipSync(readFileSync(join(pageDir, f)), { level: 9 }).length)
  .reduce((a, b) => a + b, 0);
report('kestavar.wasm + kestavar.js, gzipped', bytes / 1e6, 'MB', 1);
if (log.length) console.log('the page reported:\n  ' + log.join('\n  '));
process.exit(over || log.length ? 1 : 0);
