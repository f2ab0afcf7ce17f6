// The web page's budgets, measured in headless Chromium (medians):
//   page load to the first frame on screen     <= 400 ms
//   the same against a page that only paints one frame <= 1.5 times, at the
//   machine's own speed and with the processor slowed four times (a school
//   Chromebook), the two pages' loads taking turns
//   one phase update, the canvas copy included <= 1 ms
//   the WebAssembly memory once the page shows its first frame <= 24 MB
//   every file of the page, gzipped           <= 0.5 MB
// and where the time to the first frame goes: the download, compiling and
// instantiating the WebAssembly, main() until the window opens, its Load (the
// browser's language data among it), composing the first frame, the browser
// showing it, and the functions compiled on their first call on the way.
// Each start is timed cold (a browser context of its own, nothing kept) and
// revisited (the same context opened again: the browser's cache, and the
// page's service worker once it has one).
//
// usage: node bench/web_timing.mjs [PAGE-DIR [OTHER-PAGE-DIR]]
//   OTHER-PAGE-DIR, a build of the page before a change, is timed in the same
//   rounds, side by side.
//
// The page notes the times below only when its address asks for them (?timing).

import { mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { launch, launchWithProfile, open, serve, settle } from '../tests/web/page.mjs';

const pageDir = process.argv[2] || 'build/web';
const otherDir = process.argv[3] || null;
const LOADS = 9, UPDATES = 30;
const ROUNDS = Number(process.env.WEB_TIMING_ROUNDS || 7);
const RATES = [1, 4];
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
function floorPage(memoryBytes) {
  const dir = mkdtempSync(join(tmpdir(), 'kestavar-floor-'));
  writeFileSync(join(dir, 'index.html'), `<!DOCTYPE html><canvas id="c" width="965" height="611"></canvas><script>
    const memory = new WebAssembly.Memory({ initial: ${Math.max(1, Math.ceil(memoryBytes / 65536))} });
    const pixels = new Uint8ClampedArray(memory.buffer, 0, 965 * 611 * 4).fill(255);
    document.getElementById('c').getContext('2d', { alpha: false })
      .putImageData(new ImageData(pixels, 965, 611), 0, 0);
    requestAnimationFrame(() => { window.shownMs = performance.now(); });
  </script>`);
  return dir;
}

const VIEWPORT = { width: 1200, height: 800 };
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// How a subject of the timing says it has shown its first frame, and what it noted on the way.
const PROGRAM = {
  ready: () => window.kestavar && window.kestavar.firstPaintMs >= 0,
  marks: () => {
    const k = window.kestavar, fcp = performance.getEntriesByName('first-contentful-paint')[0];
    const arrived = (name) => performance.getEntriesByType('resource')
      .filter((e) => e.name.endsWith(name)).map((e) => e.responseEnd)[0] ?? -1;
    return { shown: k.firstPaintMs, fcp: fcp ? fcp.startTime : -1, put: k.firstFrameMs,
             started: k.startMs, main: k.mainMs, instantiated: k.instantiatedMs, loaded: k.loadedMs,
             language: k.languageMs, wasm: arrived('kestavar.wasm'),
             memory: typeof HEAP8 !== 'undefined' ? HEAP8.length : -1 };
  },
};
const ONE_FRAME = {
  ready: () => window.shownMs >= 0,
  marks: () => {
    const fcp = performance.getEntriesByName('first-contentful-paint')[0];
    return { shown: window.shownMs, fcp: fcp ? fcp.startTime : -1 };
  },
};

// A cold start of `url` in a browser context of its own with the processor
// slowed `rate` times, then a revisit in the same context (once the page's
// service worker, if it has one, is ready): each start's marks.
async function coldAndRevisited(browser, url, kind, rate) {
  const context = await browser.newContext({ viewport: VIEWPORT });
  try {
    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    const start = async () => {
      await cdp.send('Emulation.setCPUThrottlingRate', { rate });
      await page.goto(url);
      await sleep(HANDS_OFF_MS);
      await page.waitForFunction(kind.ready, null, { timeout: 30000 });
      return page.evaluate(kind.marks);
    };
    const cold = await start();
    if (kind === PROGRAM)
      await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null,
                                 { timeout: 30000 });
    await page.goto('about:blank');
    return { cold, revisit: await start() };
  } finally {
    await context.close();
  }
}

// Where the browser's main thread of the page spends the time from navigation
// to the first frame shown, in Chromium's own trace of a few loads: each
// event's time goes to the innermost kind below that holds it, what no kind
// holds to "other work", and the time the thread had nothing to run (waiting
// for the network or for work on other threads) to "waiting". Tracing slows
// the loads a little; the medians of each kind, in ms.
const TRACED_LOADS = 3;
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
  // WebAssembly functions are compiled on this thread the first time they are called.
  const lazy = main.filter((e) => e.name === 'wasm.CompileLazy');
  ms['  of the compiling: functions on their first call'] = lazy.reduce((sum, e) => sum + (e.dur || 0), 0) / 1000;
  ms['  how many functions'] = lazy.length;
  ms['waiting: nothing to run on this thread'] = shownMs - busy;
  ms['the first frame shown'] = shownMs;
  return ms;
}

// Traced loads of `url` in `browser`, the processor slowed `rate` times;
// `shown(page)` is when the first frame showed. The medians of mainThreadBreakdown.
async function tracedStarts(browser, url, shown, rate = 1) {
  const runs = {};
  for (let i = 0; i < TRACED_LOADS; ++i) {
    const context = await browser.newContext({ viewport: { width: 1200, height: 800 } });
    const page = await context.newPage();
    await (await context.newCDPSession(page)).send('Emulation.setCPUThrottlingRate', { rate });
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

const CACHE = 'max-age=3600'; // as a real server lets a revisit keep the files
const pages = [{ name: 'this page', dir: pageDir }];
if (otherDir) pages.push({ name: 'the other page', dir: otherDir });
for (const p of pages) p.server = await serve(p.dir, 0, {}, {}, '', CACHE);
const server = pages[0].server;
const browser = await launch();
const log = [];
let floorServer = null, floorDir = null;
const fixed = (v, width = 8) => (Number.isFinite(v) ? v.toFixed(1) : '-').padStart(width);
try {
  // The memory the program has at its first frame, for the one-frame page's own.
  const probe = await coldAndRevisited(browser, `${server.origin}/${QUERY}`, PROGRAM, 1);
  floorDir = floorPage(probe.cold.memory > 0 ? probe.cold.memory : 25165824);
  floorServer = await serve(floorDir, 0, {}, {}, '', CACHE);
  const subjects = [...pages.map((p) => ({ name: p.name, url: `${p.server.origin}/${QUERY}`, kind: PROGRAM })),
                    { name: 'the one-frame page', url: `${floorServer.origin}/`, kind: ONE_FRAME }];
  // runs[subject][rate] = { cold: [marks...], revisit: [...] }
  const runs = subjects.map(() => Object.fromEntries(RATES.map((r) => [r, { cold: [], revisit: [] }])));
  for (let round = 0; round < ROUNDS; ++round)
    for (const rate of RATES)
      for (let k = 0; k < subjects.length; ++k) {
        const { cold, revisit } = await coldAndRevisited(browser, subjects[k].url, subjects[k].kind, rate);
        runs[k][rate].cold.push(cold);
        runs[k][rate].revisit.push(revisit);
      }
  const med = (k, rate, when, field) => median(runs[k][rate][when].map((m) => m[field]));
  const columns = RATES.flatMap((rate) => ['cold', 'revisit'].map((when) => [rate, when]));
  const floorIndex = subjects.length - 1;
  console.log(`  the first frame shown, in ms since navigation (medians of ${ROUNDS} rounds, the pages taking turns):`);
  console.log(`    ${''.padEnd(44)} ${columns.map(([rate, when]) => `${rate}x ${when}`.padStart(11)).join('')}`);
  for (let k = 0; k < subjects.length; ++k)
    console.log(`    ${subjects[k].name.padEnd(44)} ${columns.map(([r, w]) => fixed(med(k, r, w, 'shown'), 11)).join('')}`);
  for (let k = 0; k < floorIndex; ++k)
    console.log(`    ${(subjects[k].name + ' / the one-frame page').padEnd(44)} ` +
                columns.map(([r, w]) => (med(k, r, w, 'shown') / med(floorIndex, r, w, 'shown')).toFixed(2).padStart(10) + 'x').join(''));
  console.log('  the first contentful paint (the page\'s text, or the frame where it comes first), ms:');
  for (let k = 0; k < subjects.length; ++k)
    console.log(`    ${subjects[k].name.padEnd(44)} ${columns.map(([r, w]) => fixed(med(k, r, w, 'fcp'), 11)).join('')}`);

  // main() and what comes before it, cold, at each rate: the page's marks.
  console.log('  where the time to the first frame goes, cold (medians, ms): ' +
              pages.map((p) => RATES.map((r) => `${p.name} ${r}x`).join(', ')).join(', '));
  const STEPS = [['download: kestavar.wasm has arrived', (m) => m.wasm],
                 ['compile and instantiate', (m) => m.instantiated - m.wasm],
                 ['the runtime\'s start, until main()', (m) => m.main - m.instantiated],
                 ['main(): fonts handed over, the window built', (m) => m.started - m.main],
                 ['main(): the window\'s Load', (m) => m.loaded - m.started],
                 ['  of it, the browser\'s language data', (m) => m.language],
                 ['main(): the first frame composed and put', (m) => m.put - m.loaded],
                 ['the browser shows the frame', (m) => m.shown - m.put],
                 ['the first frame shown', (m) => m.shown]];
  for (const [step, of] of STEPS)
    console.log(`    ${step.padEnd(46)} ${pages.map((p, k) => RATES.map((r) =>
      fixed(median(runs[k][r].cold.map(of)))).join('')).join('')}`);

  // Chromium's trace of the main thread, cold, at each rate.
  const traced = {};
  for (const rate of RATES)
    for (let k = 0; k < subjects.length; ++k)
      traced[`${k} ${rate}`] = await tracedStarts(browser, subjects[k].url, async (page) => {
        await page.waitForFunction(subjects[k].kind.ready, null, { timeout: 30000 });
        return page.evaluate(() => (window.kestavar ? window.kestavar.firstPaintMs : window.shownMs));
      }, rate);
  console.log(`  the page's main thread until the first frame shows, in Chromium's trace (medians of ` +
              `${TRACED_LOADS} traced cold loads, ms): ` +
              RATES.map((r) => subjects.map((s) => `${s.name} ${r}x`).join(', ')).join(', '));
  for (const kind of [...KINDS.map(([k]) => k), '  of the compiling: functions on their first call',
                      '  how many functions', 'other work', 'waiting: nothing to run on this thread',
                      'the first frame shown'])
    console.log(`    ${kind.padEnd(46)} ${RATES.map((r) => subjects.map((_, k) =>
      fixed(traced[`${k} ${r}`][kind] ?? 0)).join('')).join('')}`);

  report('page load to the first frame shown', med(0, 1, 'cold', 'shown'), 'ms', 400,
         `(cold, ${ROUNDS} loads)`);
  for (const rate of RATES)
    report(`the same against the one-frame page, ${rate}x, cold`,
           med(0, rate, 'cold', 'shown') / med(floorIndex, rate, 'cold', 'shown'), 'x', 1.5);
  report('WebAssembly memory at the first frame', median(runs[0][1].cold.map((m) => m.memory)) / 1048576, 'MB', 24);

  // As the service worker alone keeps the files: the server lets the browser keep none.
  const uncached = await serve(pageDir);
  const [kept, plain] = await keptStartMs(uncached.origin).finally(() => uncached.close());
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
  for (const p of pages) await p.server.close();
  if (floorServer) await floorServer.close();
  if (floorDir) rmSync(floorDir, { recursive: true, force: true });
}

const gzipped = (files) => files
  .map((f) => gzipSync(readFileSync(join(pageDir, f)), { level: 9 }).length)
  .reduce((a, b) => a + b, 0);
report('kestavar.wasm + kestavar.js, gzipped', gzipped(['kestavar.wasm', 'kestavar.js']) / 1e6, 'MB', 1);
report('every file of the page, gzipped', gzipped(readdirSync(pageDir)) / 1e6, 'MB', 0.5);
if (log.length) console.log('the page reported:\n  ' + log.join('\n  '));
process.exit(over || log.length ? 1 : 0);
