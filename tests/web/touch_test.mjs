// The page under a finger, on a phone held sideways (640 x 360 CSS pixels at
// a device pixel ratio of 2, where the window is shrunk to fit): touches sent
// through the browser's own touch input (CDP Input.dispatchTouchEvent) do
// what the same path of the mouse does, pixel for pixel against the
// snapshot tool. A tap and a double tap on the map, a drag over it with a
// second finger put down and lifted on the way, a drag of the thumb out of
// the window and back, and a finger held on the scroll bar's arrow until it
// repeats. None of them scrolls or zooms the page, opens a context menu or
// selects text.
//
// usage: node touch_test.mjs PAGE-DIR SNAPSHOT-TOOL OUT-DIR

import { execFileSync } from 'node:child_process';
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { canvasPixels, checks, launch, open, pagePoint, serve, settle } from './page.mjs';
import { PNG } from 'pngjs';

const [pageDir, snapshotTool, outDir] = process.argv.slice(2);
mkdirSync(outDir, { recursive: true });

const check = checks();
const DEVICE = { viewport: { width: 640, height: 360 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true };

// Window pixels: the thumb at start-up, points on the small map (172, 60, 360 x 180).
const THUMB = [48, 184];
const MAP = [[300, 150], [330, 120], [360, 100], [400, 90]];
// The scroll bar's arrow repeats after 400 ms, then every 50 ms.
const FIRST_REPEAT_MS = 400, REPEAT_MS = 50;

function snapshot(name, lines) {
  const script = join(outDir, `${name}.script`), png = join(outDir, `${name}.expected.png`);
  writeFileSync(script, lines.join('\n') + '\n');
  const env = { ...process.env, KESTAVAR_MONTH: '3', LANG: 'en_US.UTF-8' };
  for (const v of ['LC_ALL', 'LC_TIME', 'LC_NUMERIC', 'LANGUAGE']) delete env[v];
  execFileSync(snapshotTool, [png, script], { env, stdio: ['ignore', 'inherit', 'inherit'] });
  return PNG.sync.read(readFileSync(png));
}

function differing(a, b) {
  if (a.width !== b.width || a.height !== b.height) return -1;
  let count = 0;
  for (let i = 0; i < a.width * a.height * 4; i += 4)
    if (a.data[i] !== b.data[i] || a.data[i + 1] !== b.data[i + 1] || a.data[i + 2] !== b.data[i + 2]) count++;
  return count;
}

// A page's own state that touch must leave alone, and what it must not show.
async function pageState(page) {
  return page.evaluate(() => ({
    scroll: [window.scrollX, window.scrollY],
    zoom: window.visualViewport ? window.visualViewport.scale : 1,
    selected: String(window.getSelection()),
    menus: window.menusShown || 0,
  }));
}

// One finger (and now and then a second) through Chromium's touch input.
class Fingers {
  constructor(page, cdp) {
    this.page = page;
    this.cdp = cdp;
    this.down = new Map(); // id -> [x, y] in page pixels
  }
  async send(type) {
    const touchPoints = type === 'touchEnd' ? [] :
      [...this.down].map(([id, [x, y]]) => ({ x, y, id, radiusX: 4, radiusY: 4, force: 1 }));
    await this.cdp.send('Input.dispatchTouchEvent', { type, touchPoints });
  }
  async start(id, windowPoint) {
    this.down.set(id, await pagePoint(this.page, ...windowPoint));
    await this.send('touchStart');
  }
  async move(id, windowPoint) {
    this.down.set(id, await pagePoint(this.page, ...windowPoint));
    await this.send('touchMove');
  }
  async end(id) {
    // Chromium compares each event's fingers with the last: one left out has
    // lifted. touchEnd lifts the last finger and lists none.
    this.down.delete(id);
    await this.send(this.down.size ? 'touchMove' : 'touchEnd');
  }
}

const cases = [
  {
    name: 'touch_tap_on_map',
    async touch(f) { await f.start(0, MAP[0]); await f.end(0); },
    mouse: [`move ${MAP[0].join(' ')}`, `down ${MAP[0].join(' ')}`, `up ${MAP[0].join(' ')}`],
  },
  {
    name: 'touch_double_tap_on_map',
    async touch(f) { await f.start(0, MAP[1]); await f.end(0); await f.start(0, MAP[1]); await f.end(0); },
    mouse: [`move ${MAP[1].join(' ')}`, `down ${MAP[1].join(' ')}`, `up ${MAP[1].join(' ')}`,
            `down ${MAP[1].join(' ')}`, `up ${MAP[1].join(' ')}`],
  },
  {
    // The second finger lands on the map and lifts again mid-drag: ignored.
    name: 'touch_drag_over_map_with_a_second_finger',
    async touch(f) {
      await f.start(0, MAP[0]);
      await f.move(0, MAP[1]);
      await f.start(1, [250, 80]);
      await f.move(1, [260, 90]);
      await f.move(0, MAP[2]);
      await f.end(1);
      await f.move(0, MAP[3]);
      await f.end(0);
    },
    mouse: [`move ${MAP[0].join(' ')}`, `down ${MAP[0].join(' ')}`, `move ${MAP[1].join(' ')}`,
            `move ${MAP[2].join(' ')}`, `move ${MAP[3].join(' ')}`, `up ${MAP[3].join(' ')}`],
  },
  {
    // Down the page and back: the page itself would scroll under a finger.
    name: 'touch_drag_thumb',
    async touch(f) {
      await f.start(0, THUMB);
      for (const p of [[70, 185], [95, 400], [100, 580], [90, 186]]) await f.move(0, p);
      await f.end(0);
    },
    mouse: [`move ${THUMB.join(' ')}`, `down ${THUMB.join(' ')}`, 'move 70 185', 'move 95 400',
            'move 100 580', 'move 90 186', 'up 90 186'],
  },
];

const server = await serve(pageDir);
const browser = await launch();
const log = [];
try {
  for (const c of cases) {
    const { page, context } = await open(browser, server.origin, '?month=3&lang=en-US', log, DEVICE);
    await page.evaluate(() => window.addEventListener('contextmenu', (e) => {
      if (!e.defaultPrevented) window.menusShown = (window.menusShown || 0) + 1;
    }));
    const before = await pageState(page);
    const fingers = new Fingers(page, await context.newCDPSession(page));
    await c.touch(fingers);
    await settle(page);
    const after = await pageState(page);
    const actual = await canvasPixels(page);
    const count = differing(actual, snapshot(c.name, c.mouse));
    if (count) writeFileSync(join(outDir, `${c.name}.page.png`), PNG.sync.write(actual));
    check(count === 0, `${c.name}: the canvas equals the snapshot of the same path of the mouse` +
          (count ? ` (${count < 0 ? 'size' : count + ' pixels'} differ; see ${c.name}.page.png)` : ''));
    check(after.scroll.join() === before.scroll.join() && after.zoom === before.zoom,
          `${c.name}: the page neither scrolls nor zooms (scrolled ${after.scroll}, zoom ${after.zoom})`);
    await context.close();
  }

  // A finger held on the scroll bar's right arrow steps once, then again and
  // again until it lifts: as long as the mouse button held for as long.
  {
    const { page, context } = await open(browser, server.origin, '?month=3&lang=en-US', log, DEVICE);
    await page.evaluate(() => window.addEventListener('contextmenu', (e) => {
      if (!e.defaultPrevented) window.menusShown = (window.menusShown || 0) + 1;
    }));
    const value = () => page.evaluate(() =>
      Number(document.querySelector('#kestavar-controls [role="slider"]').getAttribute('aria-valuenow')));
    // The right arrow: the slider element lies over the scroll bar.
    const arrow = await page.evaluate(() => {
      const s = document.querySelector('#kestavar-controls [role="slider"]').getBoundingClientRect();
      const c = document.getElementById('kestavar').getBoundingClientRect();
      const b = window.kestavar.box();
      const x = (s.right - c.left) * 965 / b.width, y = (s.top + s.height / 2 - c.top) * 611 / b.height;
      return [Math.floor(x) - 8, Math.floor(y)];
    });
    const start = await value();
    const before = await pageState(page);
    const fingers = new Fingers(page, await context.newCDPSession(page));
    await fingers.start(0, arrow);
    // Held until the arrow has repeated a few times, however long that takes.
    await page.waitForFunction((v) => Number(document.querySelector('#kestavar-controls [role="slider"]')
      .getAttribute('aria-valuenow')) >= v, start + 4, { timeout: 20000, polling: 10 });
    await fingers.end(0);
    await settle(page);
    const steps = (await value()) - start;
    const after = await pageState(page);
    check(steps >= 4, `a finger held on the arrow steps and repeats (${steps} steps)`);
    const mouse = [`move ${arrow.join(' ')}`, `down ${arrow.join(' ')}`, `tick ${FIRST_REPEAT_MS}`];
    for (let i = 2; i < steps; ++i) mouse.push(`tick ${REPEAT_MS}`);
    mouse.push(`up ${arrow.join(' ')}`);
    const actual = await canvasPixels(page);
    const count = differing(actual, snapshot('touch_hold_arrow', mouse));
    if (count) writeFileSync(join(outDir, 'touch_hold_arrow.page.png'), PNG.sync.write(actual));
    check(count === 0, `touch_hold_arrow: the canvas equals the snapshot of the mouse held on the arrow for ` +
          `${steps} steps` + (count ? ` (${count < 0 ? 'size' : count + ' pixels'} differ)` : ''));
    check(after.scroll.join() === before.scroll.join() && after.zoom === before.zoom,
          `touch_hold_arrow: the page neither scrolls nor zooms (scrolled ${after.scroll}, zoom ${after.zoom})`);
    check(after.menus === 0 && after.selected === '',
          `a long press brings no context menu (${after.menus}) and selects no text ("${after.selected}")`);
    await context.close();
  }
} finally {
  await browser.close();
  await server.close();
}
check(log.length === 0, 'nothing is reported on the console' + (log.length ? ':\n  ' + log.join('\n  ') : ''));
process.exit(check.failures ? 1 : 0);
