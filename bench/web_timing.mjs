// The web page's budgets, measured in headless Chromium (medians):
//   page load to the first frame on screen     <= 400 ms
//   the same against a page that only paints one frame <= 1.5 times
//   one phase update, the canvas copy included <= 1 ms
//   the WebAssembly memory once the page shows its first frame <= 32 MB
//   every file of the page, gzipped           <= 0.5 MB
// and where the time to the first frame goes: the download, compiling and
// instantiating the WebAssembly, the program's start until its window
// opens, building the window and its first frame, the browser showing it.
//
// usage: node bench/web_timing.mjs [PAGE-DIR]
//
// The page notes the times below only when its address asks for them (?timing).

import { mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { launch, launchWithProfile, open, serve, settle } from '../tests/web/page.mjs';

const pageDir = process.argv[2] || 'build/web';
const LOADS = 9, UPDATES = 30;
const QUERY = '?month=3&lang=en-US&timing';
// How long a timed load is left alone before the script looks at the page: it
// has long shown its first frame by then, and the marks it took say when.
const HANDS_OFF_MS = 1500;

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

let over = 0;
function report(what, value, unit, budget, detail = '') {
  const ok = value <= budget;
  if (!ok) over++;
  console.log(`${what.padEnd(52)} ${value.toFixed(unit === 'MB' ? 3 : 2).padStart(9)} ${unit}` +
              `  (budget ${budget} ${unit}: ${ok ? 'within' : 'OVER'})${detail ? '  ' + detail : ''}`);
}

// What this machine and browser take for any page to show a frame: a page whose
// script puts one frame of the window's size, made in a WebAssembly memory of
// the program's size, on a canvas. The program's load time is on top of it.
async function floorMs(browser, memoryBytes, traced = false) {
  const dir = mkdtempSync(join(tmpdir(), 'kestavar-floor-'));
  writeFileSync(join(dir, 'index.html'), `<!DOCTYPE html><canvas id="c" width="965" height="611"></canvas><script>
    const memory = new WebAssembly.Memory({ initial: ${Math.max(1, Math.ceil(memoryBytes / 65536))} });
    const pixels = new Uint8ClampedArray(memory.buffer, 0, 965 * 611 * 4).fill(255);
    document.getElementById('c').getContext('2d', { alpha: false })
      .putImageData(new ImageData(pixels, 965, 611), 0, 0);
    requestAnimationFrame(() => { window.shownMs = performance.now(); });
  </script>`);
  const floor = await serve(dir);
  const shown = [];
  try {
    for (let i = 0; i < LOADS; ++i) {
      const context = await browser.newContext({ viewport: { width: 1200, height: 800 } });
      const page = await context.newPage();
      await page.goto(`${floor.origin}/`);
      await new Promise((resolve) => setTimeout(resolve, HANDS_OFF_MS));
      await page.waitForFunction(() => window.shownMs >= 0);
      shown.push(await page.evaluate(() => window.shownMs));
      await context.close();
    }
    if (traced) {
      return [median(shown), await tracedStarts(browser, `${floor.origin}/`, async (page) => {
        await page.waitForFunction(() => window.shownMs >= 0);
        return page.evaluate(() => window.shownMs);
      })];
    }
  } finally {
    await floor.close();
    rmSync(dir, { recursive: true, force: true });
  }
  return median(shown);
}

// Where the browser's main thread of the page spends the time from navigation
// to the first frame shown, in Chromium's own trace of a few loads: each
// event's time goes to the innermost kind below that holds it, what no kind
// holds to "other work", and the time the thread had nothing to run (waiting
// for the network or for work on other threads) to "waiting". Tracing slows
// the loads a little; the medians of each kind, in ms.
const TRACED_LOADS = 5;
const KINDS = [
  ['navigation: the document set up', (e) => e.name === 'RenderFrameImpl::CommitNavigation'],
  ['the HTML read', (e) => e.name === 'ParseHTML'],
  ['the page\'s scripts, not the program', (e) => e.name === 'EvaluateScript' || e.name === 'FunctionCall'],
  ['frames: style, layout and paint', (e) => e.name === 'ProxyMain::BeginMainFrame' ||
    ['UpdateLayoutTree', 'Layout', 'PrePaint', 'Paint', 'Commit'].includes(e.name)],
  ['WebAssembly compiled on this thread', (e) => e.name.startsWith('wasm.Compile') ||
    e.name === 'wasm.FinishAsyncCompile' || e.name === 'v8.wasm.compileConsume'],
  ['the program and its calls to the page', (e) => e.name === 'RunMicrotasks'],
];
const CATEGORIES = ['devtools.timeline', 'disabled-by-default-devtools.timeline', 'blink', 'blink.user_timing',
                    'loading', 'v8', 'v8.execute', 'v8.wasm', 'toplevel', 'navigation', 'cc'];

function mainThreadBreakdown(trace, shownMs) {
  const events = JSON.parse(trace.toString('utf8')).traceEvents;
  const start = events.filter((e) => e.name === 'navigationStart' &&
                                     String(e.args?.data?.documentLoaderURL || '').startsWith('http')).pop();
  if (!start) return null;
  const t0 = start.ts, t1 = t0 + shownMs * 1000;
  const main = events.filter((e) => e.pid === start.pid && e.tid === start.tid && e.ph === 'X' &&
                                    e.ts + (e.dur || 0) > t0 && e.ts < t1);
  main.sort((a, b) => a.ts - b.ts || (b.dur || 0) - (a.dur || 0));
  const ms = {}, open = [];
  let busy = 0;
  for (const e of main) {
    const from = Math.max(e.ts, t0), to = Math.min(e.ts + (e.dur || 0), t1), span = (to - from) / 1000;
    while (open.length && open[open.length - 1].end <= e.ts) open.pop();
    if (!open.length && e.name === 'RunTask') busy += span;
    const kind = KINDS.find(([, test]) => test(e));
    if (kind) {
      const holder = open.findLast((o) => o.kind);
      if (holder) ms[holder.kind] = (ms[holder.kind] || 0) - span;
      ms[kind[0]] = (ms[kind[0]] || 0) + span;
    }
    open.push({ end: e.ts + (e.dur || 0), kind: kind && kind[0] });
  }
  ms['other work'] = busy - KINDS.reduce((sum, [kind]) => sum + (ms[kind] || 0), 0);
  ms['waiting: nothing to run on this thread'] = shownMs - busy;
  ms['the first frame shown'] = shownMs;
  return ms;
}

// Traced loads of `url` in `browser`; `shown(page)` is when the first frame
// showed. The medians of mainThreadBreakdown.
async function tracedStarts(browser, url, shown) {
  const runs = {};
  for (let i = 0; i < TRACED_LOADS; ++i) {
    const context = await browser.newContext({ viewport: { width: 1200, height: 800 } });
    const page = await context.newPage();
    await browser.startTracing(page, { categories: CATEGORIES });
    await page.goto(url);
    await new Promise((resolve) => setTimeout(resolve, HANDS_OFF_MS));
    const ms = await shown(page);
    const breakdown = mainThreadBreakdown(await browser.stopTracing(), ms);
    await context.close();
    for (const [kind, value] of Object.entries(breakdown || {})) (runs[kind] ||= []).push(value);
  }
  return Object.fromEntries(Object.entries(runs).map(([kind, values]) => [kind, median(values)]));
}

// Starts of the page in a profile of its own, opened before as a user would:
// once with its service worker keeping the page and answering its requests,
// once with service workers blocked, the loads taking turns. The medians of
// the first frame shown and of the page's own file arriving (the navigation),
// in ms, with the worker and without.
async function keptStartMs(origin) {
  const profiles = [], runs = [];
  try {
    for (const serviceWorkers of ['allow', 'block']) {
      const dir = mkdtempSync(join(tmpdir(), 'kestavar-profile-'));
      profiles.push(dir);
      const context = await launchWithProfile(dir, { serviceWorkers });
      const page = await context.newPage();
      await page.goto(`${origin}/${QUERY}`);
      if (serviceWorkers === 'allow')
        await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null,
                                   { timeout: 30000 });
      else
        await page.waitForFunction(() => window.kestavar && window.kestavar.firstPaintMs >= 0);
      runs.push({ context, page, shown: [], navigation: [] });
    }
    for (let i = 0; i < LOADS; ++i) {
      for (const run of runs) {
        await run.page.goto('about:blank');
        await run.page.goto(`${origin}/${QUERY}`);
        await new Promise((resolve) => setTimeout(resolve, HANDS_OFF_MS));
        await run.page.waitForFunction(() => window.kestavar && window.kestavar.firstPaintMs >= 0);
        const [shown, navigation] = await run.page.evaluate(() => [
          window.kestavar.firstPaintMs, performance.getEntriesByType('navigation')[0].responseEnd]);
        run.shown.push(shown);
        run.navigation.push(navigation);
      }
    }
    return runs.map((run) => ({ shown: median(run.shown), navigation: median(run.navigation) }));
  } finally {
    for (const run of runs) await run.context.close();
    for (const dir of profiles) rmSync(dir, { recursive: true, force: true });
  }
}

const server = await serve(pageDir);
const browser = await launch();
const log = [];
try {
  const shown = [], put = [], started = [], instantiated = [], memory = [], arrivals = [[], [], []];
  for (let i = 0; i < LOADS; ++i) {
    const { page, context } = await open(browser, server.origin, QUERY, log, {}, HANDS_OFF_MS);
    await page.waitForFunction(() => window.kestavar.firstPaintMs >= 0);
    const t = await page.evaluate(() => {
      const arrived = (name) => performance.getEntriesByType('resource')
        .filter((e) => e.name.endsWith(name)).map((e) => e.responseEnd)[0] ?? -1;
      return [window.kestavar.firstFrameMs, window.kestavar.firstPaintMs, window.kestavar.startMs,
              performance.getEntriesByType('navigation')[0].responseEnd, arrived('kestavar.js'),
              arrived('kestavar.wasm'), window.kestavar.instantiatedMs,
              typeof HEAP8 !== 'undefined' ? HEAP8.length : -1];
    });
    put.push(t[0]);
    shown.push(t[1]);
    started.push(t[2]);
    for (let k = 0; k < 3; ++k) arrivals[k].push(t[3 + k]);
    instantiated.push(t[6]);
    memory.push(t[7]);
    await context.close();
  }
  console.log(`  index.html, kestavar.js and kestavar.wasm arrive at ${arrivals.map((a) => median(a).toFixed(1)).join(', ')} ms`);
  const [floor, floorSteps] = await floorMs(browser, median(memory) > 0 ? median(memory) : 134217728, true);
  console.log(`  a page that only puts one frame on a canvas (no program) shows it at ${floor.toFixed(1)} ms`);
  const wasmArrives = median(arrivals[2]);
  console.log('  where the time to the first frame goes (medians, ms):');
  const steps = [['download: kestavar.wasm has arrived', wasmArrives],
                 ['compile and instantiate', median(instantiated) - wasmArrives],
                 ['program start, until its window opens', median(started) - median(instantiated)],
                 ['the window built and its first frame put', median(put) - median(started)],
                 ['the browser shows the frame', median(shown) - median(put)]];
  for (const [step, ms] of steps) console.log(`    ${step.padEnd(46)} ${ms.toFixed(1).padStart(7)}`);
  const pageSteps = await tracedStarts(browser, `${server.origin}/${QUERY}`, async (page) => {
    await page.waitForFunction(() => window.kestavar && window.kestavar.firstPaintMs >= 0);
    return page.evaluate(() => window.kestavar.firstPaintMs);
  });
  console.log(`  the page's main thread until the first frame shows, in Chromium's trace ` +
              `(medians of ${TRACED_LOADS} traced loads, ms): this page, the page that only paints`);
  for (const kind of [...KINDS.map(([k]) => k), 'other work', 'waiting: nothing to run on this thread',
                      'the first frame shown'])
    console.log(`    ${kind.padEnd(46)} ${(pageSteps[kind] ?? 0).toFixed(1).padStart(7)}` +
                ` ${(floorSteps[kind] ?? 0).toFixed(1).padStart(7)}`);
  report('page load to the first frame shown', median(shown), 'ms', 400,
         `(the program starts at ${median(started).toFixed(1)} ms, puts it on the canvas at ` +
         `${median(put).toFixed(1)} ms; ${LOADS} loads)`);
  report('the same against the page that only paints', median(shown) / floor, 'x', 1.5);
  report('WebAssembly memory at the first frame', median(memory) / 1048576, 'MB', 32);
  const [kept, plain] = await keptStartMs(server.origin);
  console.log(`  a start of the page opened before, with its service worker and without (loads taking turns):`);
  console.log(`    index.html has arrived                         ${kept.navigation.toFixed(1).padStart(7)}` +
              ` ${plain.navigation.toFixed(1).padStart(7)}`);
  console.log(`    the first frame shown                          ${kept.shown.toFixed(1).padStart(7)}` +
              ` ${plain.shown.toFixed(1).padStart(7)}`);

  // Phase updates from the keyboard, ten keys at a time (the clock in a page
  // counts in tenths of a millisecond): the time the program ran, from taking
  // the events to copying the frames into the canvas, waits left out.
  const { page, context } = await open(browser, server.origin, QUERY, log);
  const busy = [];
  for (let i = 0; i < UPDATES; ++i) {
    const key = i % 2 ? 'ArrowLeft' : 'ArrowRight';
    const before = await page.evaluate(() => window.kestavar.busyMs);
    await page.evaluate((k) => {
      const canvas = document.getElementById('kestavar');
      for (let n = 0; n < 10; ++n) canvas.dispatchEvent(new KeyboardEvent('keydown', { key: k }));
    }, key);
    await settle(page);
    busy.push(((await page.evaluate(() => window.kestavar.busyMs)) - before) / 10);
  }
  await context.close();
  report('one phase update, the canvas copy included', median(busy), 'ms', 1,
         `(${UPDATES} x 10 key presses; slowest ${Math.max(...busy).toFixed(2)} ms)`);
} finally {
  await browser.close();
  await server.close();
}

const gzipped = (files) => files
  .map((f) => gzipSync(readFileSync(join(pageDir, f)), { level: 9 }).length)
  .reduce((a, b) => a + b, 0);
report('kestavar.wasm + kestavar.js, gzipped', gzipped(['kestavar.wasm', 'kestavar.js']) / 1e6, 'MB', 1);
report('every file of the page, gzipped', gzipped(readdirSync(pageDir)) / 1e6, 'MB', 0.5);
if (log.length) console.log('the page reported:\n  ' + log.join('\n  '));
process.exit(over || log.length ? 1 : 0);
