// Nothing on the page moves when the program starts. On a laptop, a large
// screen at ratio 2, phones (Lighthouse's own at ratio 1.75, a small one at 3)
// and a tablet, with the program's download held back: before the program has
// run, the canvas already stands at the size and place its fit gives it, the
// box of controls over it, and the keys' help is laid out under it and
// readable; once the program has shown its frame, all of them are where they
// were, and the browser counted no layout shift at all.
//
// usage: node layout_shift_test.mjs PAGE-DIR

import { checks, launch, serve, settle } from './page.mjs';

const [pageDir] = process.argv.slice(2);
const check = checks();
const SCREENS = [
  { name: 'laptop', viewport: { width: 1366, height: 768 }, deviceScaleFactor: 1 },
  { name: 'large screen at ratio 2', viewport: { width: 1920, height: 1080 }, deviceScaleFactor: 2 },
  { name: 'phone at ratio 1.75', viewport: { width: 412, height: 823 }, deviceScaleFactor: 1.75, isMobile: true, hasTouch: true },
  { name: 'small phone at ratio 3', viewport: { width: 360, height: 640 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
  { name: 'tablet upright at ratio 2', viewport: { width: 768, height: 1024 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true },
  // The program hands the page its words in the language a link chooses: its
  // text changes, and nothing moves.
  { name: 'laptop in German', viewport: { width: 1366, height: 768 }, deviceScaleFactor: 1, query: '&language=de' },
  // Right to left, on touch alone: the Keys button takes its Arabic word and
  // the page its direction, and the button keeps its box.
  { name: 'phone in Arabic', viewport: { width: 412, height: 823 }, deviceScaleFactor: 1.75, isMobile: true,
    hasTouch: true, query: '&language=ar' },
];

// The layout shifts the browser counted since the page opened.
const WATCH_SHIFTS = () => {
  window.shifts = [];
  new PerformanceObserver((list) => {
    for (const e of list.getEntries()) window.shifts.push(e.value);
  }).observe({ type: 'layout-shift', buffered: true });
};

const where = (page) => page.evaluate(() => {
  const rect = (id) => {
    const e = document.getElementById(id);
    if (!e) return null;
    const r = e.getBoundingClientRect();
    return [r.left, r.top, r.width, r.height].map((v) => Math.round(v * 100) / 100);
  };
  // On touch alone the keys' help is folded behind its Keys button: then the button stands for it.
  const help = document.getElementById('kestavar-keys'), fold = document.getElementById('kestavar-keys-button');
  const shown = (e) => !!e && getComputedStyle(e).display !== 'none' && getComputedStyle(e).visibility !== 'hidden';
  const folded = !shown(help) && shown(fold);
  return {
    canvas: rect('kestavar'), controls: rect('kestavar-controls'),
    keys: rect(folded ? 'kestavar-keys-button' : 'kestavar-keys'), folded,
    keysShown: shown(help) || folded,
    full: shown(document.getElementById('kestavar-full')) ? rect('kestavar-full') : null,
    started: typeof window.kestavar === 'object' && typeof window.kestavar.idle === 'function',
  };
});

const server = await serve(pageDir);
const browser = await launch();
try {
  for (const screen of SCREENS) {
    const { name, query = '', ...options } = screen;
    const context = await browser.newContext(options);
    let release;
    const held = new Promise((resolve) => { release = resolve; });
    // The program's module arrives only when the test has looked at the page.
    await context.route('**/kestavar.wasm', async (route) => {
      await held;
      await route.continue();
    });
    const page = await context.newPage();
    await page.addInitScript(WATCH_SHIFTS);
    await page.goto(`${server.origin}/?month=3&lang=en-US${query}`, { waitUntil: 'load' }).catch(() => {});
    await page.waitForFunction(() => document.getElementById('kestavar-keys') !== null);
    await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
    const before = await where(page);
    release();
    await settle(page);
    await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
    const after = await where(page);
    const shifts = await page.evaluate(() => window.shifts);
    const box = await page.evaluate(() => window.kestavar.box());
    check(!before.started, `${name}: the page is looked at before the program has started`);
    check(JSON.stringify(before.canvas) === JSON.stringify(after.canvas),
          `${name}: the canvas stands where the program's fit puts it before the program runs ` +
          `(${before.canvas} then ${after.canvas})`);
    check(JSON.stringify(before.controls) === JSON.stringify(after.controls),
          `${name}: the box of controls lies over the window's pixels from the start (${before.controls} then ${after.controls})`);
    check(Math.abs(after.controls[0] - box.left) < 0.01 && Math.abs(after.controls[2] - box.width) < 0.01,
          `${name}: that box is the window's pixels (${after.controls} against ${box.left}, ${box.width})`);
    check(before.keysShown && before.keys[2] > (before.folded ? 24 : 100) && before.keys[3] > (before.folded ? 23 : 10) &&
          before.keys[1] >= before.canvas[1] + before.canvas[3],
          `${name}: the keys' help${before.folded ? ", folded behind its button on touch alone," : ''} is shown ` +
          `under the canvas before the program runs (${before.keys})`);
    check(JSON.stringify(before.keys) === JSON.stringify(after.keys),
          `${name}: the keys' help stays where it was (${before.keys} then ${after.keys})`);
    if (!query)
      check(before.full !== null && JSON.stringify(before.full) === JSON.stringify(after.full),
            `${name}: the Full screen button stands from the first paint where it stays (${before.full} then ${after.full})`);
    check(shifts.length === 0, `${name}: no layout shift counted (${shifts.join(', ') || 'none'})`);
    await context.close();
  }
} finally {
  await browser.close();
  await server.close();
}
console.log(`${check.failures ? 'FAILED' : 'passed'}: layout shift`);
process.exit(check.failures ? 1 : 0);
