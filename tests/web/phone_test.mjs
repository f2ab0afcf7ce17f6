// The page on a phone held upright, by finger, through Chromium's own touch
// input (CDP Input.dispatchTouchEvent), where the page shrinks the window to
// the phone's width:
// - at 360 x 640 and 412 x 915, at device pixel ratios 2 and 3: a pinch zooms
//   into the window around the fingers' middle, two fingers moving together
//   pan it, a pinch that ends near a whole number of screen pixels per window
//   pixel shows every window pixel as a sharp block of its own colour, a tap
//   while zoomed lands on the window pixel drawn under it (the program's
//   frame equals the snapshot tool's of a click there), and a double tap or
//   the Fit button shows the whole window again; the page itself neither
//   scrolls nor zooms;
// - at 320, 360 and 412 wide: a table of the touch targets in CSS pixels,
//   fitted and zoomed, each at least 24 x 24 zoomed, the captions at least
//   12 CSS pixels zoomed, and a phase picked by finger on the scroll bar's
//   arrow and by its thumb, each against the snapshot;
// - with touch and no mouse the keys' help is folded behind the Keys button,
//   which unfolds it; with a mouse it is shown and the button is not.
//
// usage: node phone_test.mjs PAGE-DIR SNAPSHOT-TOOL OUT-DIR

import { execFileSync } from 'node:child_process';
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { PNG } from 'pngjs';
import { checks, launch, open, serve, settle } from './page.mjs';

const [pageDir, snapshotTool, outDir] = process.argv.slice(2);
mkdirSync(outDir, { recursive: true });
const check = checks();
const QUERY = '?month=3&lang=en-US';
const WINDOW = [965, 611];
// The smallest captions (the month names, the read-outs' words) are Arial
// 8.25 pt: an em of 11 window pixels.
const CAPTION_EM = 11;
const TARGET_CSS = 24, CAPTION_CSS = 12;

function phone(width, height, ratio) {
  return { viewport: { width, height }, deviceScaleFactor: ratio, isMobile: true, hasTouch: true };
}

function snapshot(name, lines) {
  const script = join(outDir, `${name}.script`), png = join(outDir, `${name}.expected.png`);
  writeFileSync(script, lines.join('\n') + '\n');
  const env = { ...process.env, KESTAVAR_MONTH: '3', LANG: 'en_US.UTF-8' };
  for (const v of ['LC_ALL', 'LC_TIME', 'LC_NUMERIC', 'LANGUAGE']) delete env[v];
  execFileSync(snapshotTool, [png, script], { env, stdio: ['ignore', 'inherit', 'inherit'] });
  return PNG.sync.read(readFileSync(png));
}

// The program's frame, one pixel to the window pixel, read through a canvas
// of its own each time (the browser warns about a canvas read back often).
async function canvasPixels(page) {
  const [width, height, b64] = await page.evaluate(() => {
    const frame = window.kestavar.frame(), copy = document.createElement('canvas');
    copy.width = frame.width;
    copy.height = frame.height;
    const context = copy.getContext('2d', { willReadFrequently: true });
    context.drawImage(frame, 0, 0);
    const data = context.getImageData(0, 0, copy.width, copy.height).data;
    let s = '';
    for (let i = 0; i < data.length; i += 0x8000) s += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
    return [copy.width, copy.height, btoa(s)];
  });
  return { width, height, data: Buffer.from(b64, 'base64') };
}

function differing(a, b) {
  if (a.width !== b.width || a.height !== b.height) return -1;
  let count = 0;
  for (let i = 0; i < a.width * a.height * 4; i += 4)
    if (a.data[i] !== b.data[i] || a.data[i + 1] !== b.data[i + 1] || a.data[i + 2] !== b.data[i + 2]) count++;
  return count;
}

// The canvas's box and the view, in one look.
function look(page) {
  return page.evaluate(() => {
    const r = document.getElementById('kestavar').getBoundingClientRect();
    const c = document.getElementById('kestavar');
    return { left: r.left, top: r.top, width: r.width, height: r.height, across: c.width, down: c.height,
             view: window.kestavar.view(), scroll: [window.scrollX, window.scrollY],
             zoom: window.visualViewport ? window.visualViewport.scale : 1 };
  });
}

// Page (CSS) coordinates of window point (x, y) as the view shows it now.
function pageOf(at, x, y) {
  const v = at.view;
  return [at.left + (x - v.x) * v.scaleX * at.width / at.across, at.top + (y - v.y) * v.scaleY * at.height / at.down];
}
// The window pixel under page point (px, py), as the page maps it.
function windowOf(at, px, py) {
  const v = at.view;
  return [Math.floor(v.x + (px - at.left) * at.across / at.width / v.scaleX),
          Math.floor(v.y + (py - at.top) * at.down / at.height / v.scaleY)];
}

class Fingers {
  constructor(cdp) {
    this.cdp = cdp;
    this.down = new Map();
  }
  async send(type) {
    const touchPoints = type === 'touchEnd' ? [] :
      [...this.down].map(([id, [x, y]]) => ({ x, y, id, radiusX: 4, radiusY: 4, force: 1 }));
    await this.cdp.send('Input.dispatchTouchEvent', { type, touchPoints });
  }
  // Both fingers of `points` down at once, moved along `path` (a list of
  // [[x, y], [x, y]] in page pixels), and lifted.
  async two(start, path) {
    this.down.set(0, start[0]);
    this.down.set(1, start[1]);
    await this.send('touchStart');
    for (const [a, b] of path) {
      this.down.set(0, a);
      this.down.set(1, b);
      await this.send('touchMove');
    }
    this.down.clear();
    await this.send('touchEnd');
  }
  async tap([x, y]) {
    this.down.set(0, [x, y]);
    await this.send('touchStart');
    this.down.clear();
    await this.send('touchEnd');
  }
  async drag(points) {
    this.down.set(0, points[0]);
    await this.send('touchStart');
    for (const p of points.slice(1)) {
      this.down.set(0, p);
      await this.send('touchMove');
    }
    this.down.clear();
    await this.send('touchEnd');
  }
}

// A pinch about page point `middle` from fingers `from` CSS pixels apart to
// `to` apart, in steps, the middle kept.
function pinchPath(middle, from, to, steps = 12) {
  const path = [];
  for (let i = 1; i <= steps; ++i) {
    const half = (from + (to - from) * i / steps) / 2;
    path.push([[middle[0] - half, middle[1]], [middle[0] + half, middle[1]]]);
  }
  return [[[middle[0] - from / 2, middle[1]], [middle[0] + from / 2, middle[1]]], path];
}

// Two-finger strokes, as a user pans, until window point (x, y) lies in the
// middle of the canvas or as near as the window's edges allow.
async function bringIntoView(page, fingers, x, y) {
  for (let stroke = 0; stroke < 20; ++stroke) {
    const at = await look(page);
    const [px, py] = pageOf(at, x, y);
    const cx = at.left + at.width / 2, cy = at.top + at.height / 2;
    const dx = Math.max(-(at.width / 2 - 40), Math.min(at.width / 2 - 40, cx - px));
    const dy = Math.max(-(at.height / 2 - 20), Math.min(at.height / 2 - 20, cy - py));
    if (Math.abs(dx) < 2 && Math.abs(dy) < 2) return;
    const start = [[cx - 20 - dx / 2, cy - dy / 2], [cx + 20 - dx / 2, cy - dy / 2]];
    const path = [];
    for (let i = 1; i <= 4; ++i)
      path.push(start.map(([sx, sy]) => [sx + dx * i / 4, sy + dy * i / 4]));
    await fingers.two(start, path);
    await settle(page);
    const after = await look(page);
    if (after.view.x === at.view.x && after.view.y === at.view.y) return; // at the window's edge
  }
}

// The scroll bar and the map in window pixels, from the elements that lie over
// them for screen readers (placed over the fitted window).
async function controls(page) {
  return page.evaluate(() => {
    const c = document.getElementById('kestavar').getBoundingClientRect(), b = window.kestavar.box();
    const k = 965 / b.width;
    const box = (e) => {
      const r = e.getBoundingClientRect();
      return [(r.left - c.left) * k, (r.top - c.top) * k, r.width * k, r.height * k];
    };
    return { bar: box(document.querySelector('#kestavar-controls [role="slider"]')),
             map: box(document.querySelector('#kestavar-controls [role="application"]')) };
  });
}

const server = await serve(pageDir);
const browser = await launch();
const log = [];
const shots = [];
try {
  // --- Pinch, pan, a tap where it is drawn, and fit, on two phones at two ratios.
  for (const [width, height] of [[360, 640], [412, 915]]) {
    for (const ratio of [2, 3]) {
      const name = `${width}x${height}@${ratio}`;
      const { page, context } = await open(browser, server.origin, QUERY, log, phone(width, height, ratio));
      const fingers = new Fingers(await context.newCDPSession(page));
      const before = await look(page);
      if (ratio === 2 && width === 360) {
        await page.screenshot({ path: join(outDir, 'phone_360x640_fit.png') });
        shots.push('phone_360x640_fit.png');
      }
      // Pinch about the middle of the canvas at the scroll bar's height to a
      // whole 2 CSS pixels per window pixel: `ratio` x 2 screen pixels.
      const middle = [before.left + before.width / 2, before.top + before.height * 184 / 611];
      const under = windowOf(before, ...middle);
      const wanted = 2 * ratio / before.view.scaleX;
      const [start, path] = pinchPath(middle, 40, 40 * wanted);
      await fingers.two(start, path);
      await settle(page);
      let at = await look(page);
      const kept = windowOf(at, ...middle);
      check(Math.abs(at.view.zoom - wanted) < 0.02 * wanted && Math.abs(kept[0] - under[0]) <= 1 &&
            Math.abs(kept[1] - under[1]) <= 1,
            `${name}: a pinch from 40 to ${(40 * wanted).toFixed(0)} CSS px zooms ${at.view.zoom.toFixed(2)} times ` +
            `(${wanted.toFixed(2)} asked), window pixel ${under} still under the fingers' middle (${kept})`);
      // At a whole scale each window pixel is a block of its own colour.
      check(at.view.whole && at.view.scaleX === 2 * ratio,
            `${name}: the pinch ends at a whole ${at.view.scaleX} screen pixels per window pixel from window pixel ` +
            `${at.view.x}, ${at.view.y}`);
      if (at.view.whole) {
        const shot = PNG.sync.read(await page.screenshot({
          clip: { x: at.left, y: at.top, width: at.width, height: at.height }, scale: 'device' }));
        const frame = await canvasPixels(page);
        const s = at.view.scaleX;
        let differ = 0;
        const w = Math.min(shot.width, at.across), h = Math.min(shot.height, at.down);
        for (let y = 0; y < h; ++y)
          for (let x = 0; x < w; ++x) {
            const o = (y * shot.width + x) * 4;
            const f = ((at.view.y + Math.floor(y / s)) * WINDOW[0] + at.view.x + Math.floor(x / s)) * 4;
            if (shot.data[o] !== frame.data[f] || shot.data[o + 1] !== frame.data[f + 1] ||
                shot.data[o + 2] !== frame.data[f + 2]) differ++;
          }
        if (differ) writeFileSync(join(outDir, `zoomed_${name}.png`), PNG.sync.write(shot));
        check(differ === 0, `${name}: zoomed, every screen pixel is the window pixel's own colour, ` +
              `${s} x ${s} to a pixel (${differ} of ${w * h} differ)`);
      }
      // Two fingers moving together by 60 CSS px to the right: the window
      // moves with them, as far as its left edge allows.
      const pan = 60;
      const x0 = at.view.x;
      const start2 = [[middle[0] - 40, middle[1]], [middle[0] + 40, middle[1]]];
      const path2 = [];
      for (let i = 1; i <= 6; ++i) path2.push([[start2[0][0] + pan * i / 6, middle[1]], [start2[1][0] + pan * i / 6, middle[1]]]);
      await fingers.two(start2, path2);
      await settle(page);
      at = await look(page);
      const cssPerPixel = at.view.scaleX * at.width / at.across;
      const moved = x0 - at.view.x, expected = Math.min(x0, pan / cssPerPixel);
      check(Math.abs(moved - expected) <= 1 && Math.abs(at.view.zoom - wanted) < 0.02 * wanted,
            `${name}: a two-finger pan of ${pan} CSS px moves the view ${moved.toFixed(1)} window pixels ` +
            `(${expected.toFixed(1)} expected), the zoom kept`);
      if (ratio === 2 && width === 360) {
        await page.screenshot({ path: join(outDir, 'phone_360x640_zoomed.png') });
        shots.push('phone_360x640_zoomed.png');
      }
      // A tap on the map where it is drawn, zoomed: the program sees a click
      // on the window pixel under the finger (the read-outs, the binoculars
      // and the strip all follow the point).
      const spanX = at.across / at.view.scaleX, spanY = at.down / at.view.scaleY;
      const target = [Math.min(500, Math.floor(at.view.x + spanX / 2)) + 0.5, Math.min(230, Math.floor(at.view.y + spanY / 2)) + 0.5];
      const tapAt = pageOf(at, ...target);
      const pixel = windowOf(at, ...tapAt);
      await fingers.tap(tapAt);
      await settle(page);
      const tapped = snapshot(`tap_${name}`, [`move ${pixel.join(' ')}`, `down ${pixel.join(' ')}`, `up ${pixel.join(' ')}`]);
      const count = differing(await canvasPixels(page), tapped);
      check(count === 0, `${name}: zoomed, a tap on the map at page ${tapAt.map((v) => v.toFixed(1))} ` +
            `lands on window pixel ${pixel}: the snapshot of a click there (${count} pixels differ)`);
      // A double tap shows the whole window again (its first tap a press, as any tap).
      await new Promise((resolve) => setTimeout(resolve, 400)); // not a double tap with the tap before
      const spot = tapAt, spotPixel = pixel;
      await fingers.tap(spot);
      await fingers.tap(spot);
      await settle(page);
      at = await look(page);
      check(at.view.zoom === 1 && at.view.x === 0 && at.view.y === 0,
            `${name}: a double tap returns to the whole window (zoom ${at.view.zoom}, from ${at.view.x}, ${at.view.y})`);
      const fitted = snapshot(`fit_${name}`, [`move ${pixel.join(' ')}`, `down ${pixel.join(' ')}`, `up ${pixel.join(' ')}`,
                                              `move ${spotPixel.join(' ')}`, `down ${spotPixel.join(' ')}`,
                                              `up ${spotPixel.join(' ')}`]);
      const fitCount = differing(await canvasPixels(page), fitted);
      check(fitCount === 0, `${name}: and the second tap is no press (${fitCount} pixels differ from the snapshot)`);
      // Zoomed again, the Fit button does the same.
      await fingers.two(start, path);
      await settle(page);
      const button = await page.evaluate(() => {
        const b = document.getElementById('kestavar-fit');
        const r = b.getBoundingClientRect();
        return { shown: !b.hidden, x: r.left + r.width / 2, y: r.top + r.height / 2 };
      });
      await fingers.tap([button.x, button.y]);
      await page.waitForFunction(() => window.kestavar.view().zoom === 1, null, { timeout: 5000 }).catch(() => {});
      at = await look(page);
      check(button.shown && at.view.zoom === 1, `${name}: zoomed, the Fit button shows; a tap on it returns to ` +
            `the whole window (zoom ${at.view.zoom})`);
      // Zoomed again, the focus going to the slider that lies over the scroll
      // bar (a keyboard, a screen reader) shows the whole window under it.
      if (width === 360) {
        await fingers.two(start, path);
        await settle(page);
        const zoomedIn = (await look(page)).view.zoom;
        await page.focus('#kestavar-controls [role="slider"]');
        await settle(page);
        const focused = await look(page);
        check(zoomedIn > 1 && focused.view.zoom === 1,
              `${name}: zoomed ${zoomedIn.toFixed(2)} times, the focus on the phase slider returns to the whole window ` +
              `(zoom ${focused.view.zoom})`);
      }
      at = await look(page);
      check(at.scroll.join() === before.scroll.join() && at.zoom === before.zoom,
            `${name}: the page itself never scrolled or zoomed (scrolled ${at.scroll}, zoom ${at.zoom})`);
      await context.close();
    }
  }

  // --- The touch targets, and a phase picked by finger, from 320 CSS px wide.
  const rows = [];
  for (const width of [320, 360, 412]) {
    const name = `${width} wide`;
    const { page, context } = await open(browser, server.origin, QUERY, log, phone(width, 640, 2));
    const fingers = new Fingers(await context.newCDPSession(page));
    const at = await look(page);
    const { bar, map } = await controls(page);
    const css = at.width / WINDOW[0];
    const maxCss = css * at.view.maxZoom;
    const targets = [
      ['left arrow', bar[3], bar[3]], ['right arrow', bar[3], bar[3]], ['thumb', bar[3], bar[3]],
      ['track (a page of phases)', bar[2] - 3 * bar[3], bar[3]], ['map press, map point', map[2], map[3]],
    ];
    const buttons = await page.evaluate(() => ['kestavar-full', 'kestavar-keys-button'].map((id) => {
      const r = document.getElementById(id).getBoundingClientRect();
      return [id, r.width, r.height];
    }));
    for (const [what, w, h] of targets) {
      const fit = [w * css, h * css], zoomed = [w * maxCss, h * maxCss];
      const ok = Math.min(...zoomed) >= TARGET_CSS;
      rows.push(`${String(width).padStart(4)} | ${what.padEnd(26)} | ${w.toFixed(0).padStart(3)} x ${h.toFixed(0).padEnd(3)} | ` +
                `${fit[0].toFixed(1).padStart(5)} x ${fit[1].toFixed(1).padEnd(5)} | ` +
                `${zoomed[0].toFixed(1).padStart(6)} x ${zoomed[1].toFixed(1).padEnd(6)} | ${ok ? 'ok' : 'too small'}`);
      check(ok, `${name}: ${what} is ${zoomed.map((v) => v.toFixed(1)).join(' x ')} CSS px zoomed in (at least ${TARGET_CSS})`);
    }
    for (const [id, w, h] of buttons) {
      rows.push(`${String(width).padStart(4)} | ${('button ' + id).padEnd(26)} |    -      | ` +
                `${w.toFixed(1).padStart(5)} x ${h.toFixed(1).padEnd(5)} |        -        | ${Math.min(w, h) >= TARGET_CSS ? 'ok' : 'too small'}`);
      check(Math.min(w, h) >= TARGET_CSS, `${name}: the ${id} button is ${w.toFixed(1)} x ${h.toFixed(1)} CSS px`);
    }
    check(CAPTION_EM * maxCss >= CAPTION_CSS, `${name}: zoomed in, the smallest captions are ` +
          `${(CAPTION_EM * maxCss).toFixed(1)} CSS px (${(CAPTION_EM * css).toFixed(1)} fitted; at least ${CAPTION_CSS})`);

    // A phase by finger: zoomed into the scroll bar, a tap on the right arrow,
    // then the thumb dragged to the right.
    const middle = [at.left + at.width / 2, at.top + at.height * (bar[1] + bar[3] / 2) / WINDOW[1]];
    const [start, path] = pinchPath(middle, 30, 30 * at.view.maxZoom);
    await fingers.two(start, path);
    await settle(page);
    // Two fingers pan until the scroll bar is in view.
    await bringIntoView(page, fingers, bar[0] + bar[2] / 2, bar[1] + bar[3] / 2);
    let z = await look(page);
    const arrowAt = pageOf(z, bar[0] + bar[2] - bar[3] / 2, bar[1] + bar[3] / 2);
    const arrowPixel = windowOf(z, ...arrowAt);
    await fingers.tap(arrowAt);
    await settle(page);
    const thumb = [bar[0] + bar[3] * 1.5 + 2, bar[1] + bar[3] / 2];
    const thumbAt = pageOf(z, ...thumb);
    const thumbPath = [thumbAt, [thumbAt[0] + 20, thumbAt[1]], [thumbAt[0] + 45, thumbAt[1]]];
    await fingers.drag(thumbPath);
    await settle(page);
    z = await look(page);
    const pixels = thumbPath.map((p) => windowOf(z, ...p));
    const inView = arrowAt[0] > 0 && arrowAt[0] < width && thumbAt[0] > 0;
    const expected = snapshot(`phase_by_finger_${width}`, [
      `move ${arrowPixel.join(' ')}`, `down ${arrowPixel.join(' ')}`, `up ${arrowPixel.join(' ')}`,
      `move ${pixels[0].join(' ')}`, `down ${pixels[0].join(' ')}`, `move ${pixels[1].join(' ')}`,
      `move ${pixels[2].join(' ')}`, `up ${pixels[2].join(' ')}`]);
    const actual = await canvasPixels(page);
    const count = differing(actual, expected);
    const value = await page.evaluate(() =>
      Number(document.querySelector('#kestavar-controls [role="slider"]').getAttribute('aria-valuenow')));
    if (count) writeFileSync(join(outDir, `phase_by_finger_${width}.page.png`), PNG.sync.write(actual));
    check(inView && count === 0 && value > 0,
          `${name}: zoomed ${z.view.zoom.toFixed(2)} times, a tap on the right arrow and a drag of the thumb by ` +
          `finger pick phase ${value}, as the snapshot of the same clicks (${count} pixels differ)`);
    if (width === 360) {
      await page.screenshot({ path: join(outDir, 'phone_360x640_phase_by_finger.png') });
      shots.push('phone_360x640_phase_by_finger.png');
    }
    await context.close();
  }
  console.log('touch targets (CSS px): width | action | window px | fitted | zoomed in fully | 24 x 24');
  for (const row of rows) console.log('  ' + row);

  // --- The keys' help: folded on touch alone, shown with a mouse.
  {
    const { page, context } = await open(browser, server.origin, QUERY, log, phone(360, 640, 2));
    const state = () => page.evaluate(() => {
      const help = document.getElementById('kestavar-keys'), button = document.getElementById('kestavar-keys-button');
      return { help: getComputedStyle(help).display !== 'none', button: getComputedStyle(button).display !== 'none',
               expanded: button.getAttribute('aria-expanded') };
    });
    const folded = await state();
    await page.tap('#kestavar-keys-button');
    const opened = await state();
    check(!folded.help && folded.button && opened.help && opened.expanded === 'true',
          `with touch and no mouse the keys' help is folded behind the Keys button (${JSON.stringify(folded)}), ` +
          `which unfolds it (${JSON.stringify(opened)})`);
    await context.close();
    const desk = await open(browser, server.origin, QUERY, log, { viewport: { width: 1200, height: 800 } });
    const shown = await desk.page.evaluate(() => ({
      help: getComputedStyle(document.getElementById('kestavar-keys')).display !== 'none',
      button: getComputedStyle(document.getElementById('kestavar-keys-button')).display !== 'none' }));
    check(shown.help && !shown.button, `with a mouse the keys' help is shown and the Keys button is not (${JSON.stringify(shown)})`);
    await desk.context.close();
  }
} finally {
  await browser.close();
  await server.close();
}
console.log('pictures: ' + shots.map((s) => join(outDir, s)).join(', '));
check(log.length === 0, 'nothing is reported on the console' + (log.length ? ':\n  ' + log.join('\n  ') : ''));
process.exit(check.failures ? 1 : 0);
