// The page on every screen a pupil holds, in Chromium's device emulation:
// phones and tablets both ways round, laptops, a projector and a 4K screen, at
// device pixel ratios 1, 2 and 3. At each, the window lies whole inside the
// viewport with no sideways scrolling; it keeps its crisp size where that
// fits and is otherwise exactly as large as fits; the screen shows the
// program's frame, block for block at whole-number scales and, at fractional
// ones, as Pillow resamples the snapshot of the same state; the elements for
// screen readers lie over their controls; axe-core finds nothing on a phone
// and a projector. One page load for each ratio: the viewport changes under
// it, as a device turned round or a window resized.
//
// usage: node screens_test.mjs PAGE-DIR SNAPSHOT-TOOL COMPARE-SCRIPT OUT-DIR

import { execFileSync } from 'node:child_process';
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { join } from 'node:path';
import { canvasPixels, checks, launch, openIn, pagePoint, serve, settle } from './page.mjs';
import { PNG } from 'pngjs';

const require = createRequire(import.meta.url);
const AXE = readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');
const [pageDir, snapshotTool, compareScript, outDir] = process.argv.slice(2);
mkdirSync(outDir, { recursive: true });

const check = checks();
const WIDTH = 965, HEIGHT = 611;

const SIZES = [[360, 640], [640, 360], [768, 1024], [1024, 768], [1366, 768], [1920, 1080], [3840, 2160]];
const RATIOS = [1, 2, 3];
const AXE_AT = new Set(['360x640', '1920x1080']);

// At a fractional scale the screen is compared with Pillow's bilinear
// resampling of the snapshot (PIL.Image.resize): the browser's filter is not
// Pillow's, and they part by about a level on average (at most 1.5 measured)
// and by more than 64 levels at almost no pixel (at most 0.1% measured). Nearest-
// neighbour sampling, which drops or doubles rows, puts 1.7 to 5% of the
// pixels that far off, and a picture shifted by one window pixel 1 to 3%.
const TOLERANCE = { meanLevels: 2, farPixelsShare: 0.002, far: 64 };

function snapshotEnv() {
  const env = { ...process.env, KESTAVAR_MONTH: '3', LANG: 'en_US.UTF-8' };
  for (const v of ['LC_ALL', 'LC_TIME', 'LC_NUMERIC', 'LANGUAGE']) delete env[v];
  return env;
}

function snapshot() {
  const script = join(outDir, 'start.script'), png = join(outDir, 'start.expected.png');
  writeFileSync(script, '');
  execFileSync(snapshotTool, [png, script], { env: snapshotEnv(), stdio: ['ignore', 'inherit', 'inherit'] });
  return { png, picture: PNG.sync.read(readFileSync(png)) };
}

// Where the page puts things, in CSS pixels of the viewport.
async function layout(page) {
  return page.evaluate(() => {
    const rect = (e) => {
      const r = e.getBoundingClientRect();
      return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width, height: r.height };
    };
    const slider = document.querySelector('#kestavar-controls [role="slider"]');
    const map = document.querySelector('#kestavar-controls [role="application"]');
    return {
      viewport: [document.documentElement.clientWidth, window.innerHeight],
      scrollWidth: document.documentElement.scrollWidth,
      canvas: rect(document.getElementById('kestavar')),
      box: window.kestavar.box(),
      slider: slider && rect(slider),
      map: map && rect(map),
      button: rect(document.getElementById('kestavar-full')),
      zoom: window.visualViewport ? window.visualViewport.scale : 1,
    };
  });
}

// Waits until the page has fitted the window to the viewport it now has.
async function fitted(page, width, height) {
  await page.setViewportSize({ width, height });
  await page.waitForFunction(([w, h]) => document.documentElement.clientHeight === h &&
                             window.innerWidth === w, [width, height]);
  await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
  await settle(page);
}

// The rule: today's crisp size (965 x 611 CSS pixels at whole ratios) where it
// fits, else the largest size of the same proportions that fits.
function expectedSize(viewport) {
  if (WIDTH <= viewport[0] && HEIGHT <= viewport[1]) return { width: WIDTH, height: HEIGHT, crisp: true };
  const css = Math.min(viewport[0] / WIDTH, viewport[1] / HEIGHT);
  return { width: Math.floor(WIDTH * css + 1e-9), height: Math.floor(HEIGHT * css + 1e-9), crisp: false };
}

// A control's element, in window pixels of the window it lies over.
function inWindow(l, r) {
  const sx = WIDTH / l.box.width, sy = HEIGHT / l.box.height;
  return [(r.left - l.canvas.left) * sx, (r.top - l.canvas.top) * sy, r.width * sx, r.height * sy];
}

function blocksDiffer(shot, frame, scale) {
  let differ = 0;
  for (let y = 0; y < HEIGHT * scale; ++y)
    for (let x = 0; x < WIDTH * scale; ++x) {
      const s = (y * shot.width + x) * 4, o = (Math.floor(y / scale) * WIDTH + Math.floor(x / scale)) * 4;
      if (shot.data[s] !== frame.data[o] || shot.data[s + 1] !== frame.data[o + 1] ||
          shot.data[s + 2] !== frame.data[o + 2]) differ++;
    }
  return differ;
}

const expected = snapshot();
const server = await serve(pageDir);
const browser = await launch();
const log = [];
const fractional = []; // screenshots for Pillow: [name, path, the snapshot they show if not the start's]
let places = null;     // the controls' elements in window pixels where the window is crisp
try {
  for (const ratio of RATIOS) {
    const mobile = ratio > 1;
    const context = await browser.newContext({ viewport: { width: SIZES[0][0], height: SIZES[0][1] },
                                               deviceScaleFactor: ratio, isMobile: mobile, hasTouch: mobile });
    const page = await openIn(context, server.origin, '?month=3&lang=en-US', log);
    for (const [w, h] of SIZES) {
      const name = `${w}x${h}@${ratio}`;
      await fitted(page, w, h);
      const l = await layout(page);
      const c = l.canvas;
      const inside = c.left >= 0 && c.top >= 0 && c.right <= l.viewport[0] + 1e-6 && c.bottom <= l.viewport[1] + 1e-6;
      check(inside && l.scrollWidth <= l.viewport[0],
            `${name}: the window lies whole inside the viewport (${c.left},${c.top} to ${c.right},${c.bottom} ` +
            `in ${l.viewport.join('x')}), and the page is ${l.scrollWidth} wide: no sideways scrolling`);
      const want = expectedSize(l.viewport);
      const scale = l.box.scaleX;
      check(l.box.width === want.width && l.box.height === want.height &&
            (want.crisp ? scale === ratio && l.box.scaleY === ratio : true),
            `${name}: the window is ${want.crisp ? 'its crisp' : 'the fitting'} size, ${want.width}x${want.height} ` +
            `CSS pixels (shown: ${l.box.width}x${l.box.height}, ${scale.toFixed(3)} screen pixels per window pixel)`);
      check(l.button.right <= l.viewport[0] && l.button.left >= 0,
            `${name}: the full-screen button is on the page (${l.button.left} to ${l.button.right})`);

      // The controls' elements lie over the same window pixels at every size.
      const here = { slider: inWindow(l, l.slider), map: inWindow(l, l.map) };
      if (!places) places = here;
      const off = Math.max(...['slider', 'map'].flatMap((k) => here[k].map((v, i) => Math.abs(v - places[k][i]))));
      check(off < 0.5, `${name}: the slider and the map's elements lie over their controls ` +
            `(at most ${off.toFixed(3)} window pixels from their places)`);

      // What the screen shows, in screen pixels.
      const clip = { x: c.left, y: c.top, width: l.box.width, height: l.box.height };
      const shotBytes = await page.screenshot({ clip, scale: 'device' });
      const shot = PNG.sync.read(shotBytes);
      const whole = Number.isInteger(scale) && scale === l.box.scaleY;
      if (whole) {
        const differ = blocksDiffer(shot, expected.picture, scale);
        if (differ) writeFileSync(join(outDir, `${name}.png`), shotBytes);
        check(differ === 0 && shot.width === WIDTH * scale,
              `${name}: each window pixel is a ${scale}x${scale} block of its colour on the screen (${differ} differ)`);
      } else {
        const path = join(outDir, `${name}.png`);
        writeFileSync(path, shotBytes);
        fractional.push([name, path]);
      }

      if (AXE_AT.has(`${w}x${h}`) && ratio === 1) {
        if (!(await page.evaluate(() => typeof window.axe === 'object'))) await page.evaluate(AXE);
        const result = await page.evaluate(() => window.axe.run(document));
        const found = result.violations.map((v) => `${v.id} (${v.nodes.map((n) => n.target.join(' ')).join(', ')})`);
        check(found.length === 0, `${name}: axe-core finds no violation` + (found.length ? ': ' + found.join('; ') : ''));
      }
      check(l.zoom === 1, `${name}: the page is not zoomed (${l.zoom})`);
    }
    await context.close();
  }

  // On a phone the map's own dotted focus mark is smaller than a screen
  // pixel: the page outlines the map's element instead, as it does the slider's.
  {
    const context = await browser.newContext({ viewport: { width: 360, height: 640 } });
    const page = await openIn(context, server.origin, '?month=3&lang=en-US', log);
    await page.keyboard.press('Tab');
    await page.keyboard.press('Tab');
    const outline = await page.evaluate(() => {
      const e = document.activeElement, style = getComputedStyle(e);
      return { role: e.getAttribute('role'), style: style.outlineStyle, width: style.outlineWidth };
    });
    check(outline.role === 'application' && outline.style === 'solid' && outline.width === '2px',
          `360x640@1: the map's element, focused by Tab, has a visible focus outline (${JSON.stringify(outline)})`);
    await context.close();
  }

  // Full screen for a projector, by F11 and by the button: the window as
  // large as the screen takes (here larger than its crisp size), the mouse
  // working there as anywhere; F11 again brings back the crisp window.
  {
    const context = await browser.newContext({ viewport: { width: 1920, height: 1080 } });
    const page = await openIn(context, server.origin, '?month=3&lang=en-US', log);
    const crisp = await layout(page);
    const crispShot = await page.screenshot({ clip: { x: crisp.canvas.left, y: crisp.canvas.top, width: WIDTH, height: HEIGHT } });
    const inFullScreen = () => page.evaluate(() => document.fullscreenElement !== null);
    for (const how of ['F11', 'button']) {
      if (how === 'F11') await page.keyboard.press('F11');
      else await page.click('#kestavar-full');
      await page.waitForFunction(() => document.fullscreenElement !== null);
      await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
      const l = await layout(page);
      const css = Math.min(l.viewport[0] / WIDTH, l.viewport[1] / HEIGHT);
      check(l.box.width === Math.floor(WIDTH * css) && l.box.height === Math.floor(HEIGHT * css) &&
            l.canvas.left === Math.floor((l.viewport[0] - l.box.width) / 2),
            `full screen by ${how}: the window fills the screen's ${css === l.viewport[1] / HEIGHT ? 'height' : 'width'}, ` +
            `centred (${l.box.width}x${l.box.height} at ${l.canvas.left},${l.canvas.top} in ${l.viewport.join('x')})`);
      const pressed = await page.evaluate(() => document.getElementById('kestavar-full').getAttribute('aria-pressed'));
      check(pressed === 'true', `full screen by ${how}: the button says it is pressed (${pressed})`);
      if (how === 'F11') {
        const [mx, my] = await pagePoint(page, 330, 170);
        await page.mouse.move(mx, my);
        await settle(page);
        const hovered = join(outDir, 'full_screen_hover.script');
        writeFileSync(hovered, 'move 330 170\n');
        const png = join(outDir, 'full_screen_hover.expected.png');
        execFileSync(snapshotTool, [png, hovered], { env: snapshotEnv(), stdio: ['ignore', 'inherit', 'inherit'] });
        const frame = await canvasPixels(page), wanted = PNG.sync.read(readFileSync(png));
        const differ = blocksDiffer(frame, wanted, 1);
        check(differ === 0, `full screen: the mouse over the map does what it does in the window (${differ} pixels differ)`);
        const path = join(outDir, 'full_screen_hover.png');
        writeFileSync(path, await page.screenshot({ clip: { x: l.canvas.left, y: l.canvas.top, width: l.box.width, height: l.box.height }, scale: 'device' }));
        fractional.push(['full screen', path, png]);
      }
      if (how === 'F11') await page.keyboard.press('F11');
      else await page.click('#kestavar-full');
      await page.waitForFunction(() => document.fullscreenElement === null);
      await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
      const back = await layout(page);
      check(back.box.width === WIDTH && back.canvas.left === crisp.canvas.left && back.canvas.top === crisp.canvas.top,
            `out of full screen by ${how}: the window is crisp again at its place (${back.box.width} at ` +
            `${back.canvas.left},${back.canvas.top})`);
    }
    // The hover changed the binoculars: the screen shows the frame, block for block.
    const shot = PNG.sync.read(await page.screenshot({ clip: { x: crisp.canvas.left, y: crisp.canvas.top, width: WIDTH, height: HEIGHT } }));
    const differ = blocksDiffer(shot, await canvasPixels(page), 1);
    check(differ === 0 && crispShot.length > 0, `after full screen the screen shows the window's frame pixel for pixel (${differ} differ)`);
    await context.close();
  }
} finally {
  await browser.close();
  await server.close();
}

// The fractional scales against Pillow's resampling of the snapshot.
for (const png of new Set(fractional.map((f) => f[2] || expected.png))) {
  const these = fractional.filter((f) => (f[2] || expected.png) === png);
  const out = execFileSync('/usr/bin/python3', [compareScript, png, ...these.map((f) => f[1])],
                           { encoding: 'utf8' });
  const results = out.trim().split('\n').map((line) => JSON.parse(line));
  these.forEach(([name], i) => {
    const r = results[i];
    check(r.mean <= TOLERANCE.meanLevels && r.farShare <= TOLERANCE.farPixelsShare,
          `${name}: the screen (${r.size.join('x')}) is the snapshot resampled smoothly: on average ` +
          `${r.mean.toFixed(2)} levels from Pillow's (at most ${TOLERANCE.meanLevels}), ` +
          `${(100 * r.farShare).toFixed(2)}% of pixels more than ${TOLERANCE.far} away ` +
          `(at most ${100 * TOLERANCE.farPixelsShare}%)`);
  });
}
check(log.length === 0, 'nothing is reported on the console' + (log.length ? ':\n  ' + log.join('\n  ') : ''));
process.exit(check.failures ? 1 : 0);
