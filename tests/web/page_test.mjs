// The page in headless Chromium, driven as a pupil would with mouse, keys,
// wheel and finger, against the same steps rendered without a screen by the
// snapshot tool: the canvas must match pixel for pixel. Also: the page asks
// for nothing outside its own origin, and no error reaches the console.
//
// usage: node page_test.mjs PAGE-DIR SNAPSHOT-TOOL OUT-DIR

import { execFileSync } from 'node:child_process';
import { mkdirSync, readdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { canvasPixels, checks, launch, moduleDownloadsByPage, open, pagePoint, serve, settle } from './page.mjs';
import { PNG } from 'pngjs';

const [pageDir, snapshotTool, outDir] = process.argv.slice(2);
mkdirSync(outDir, { recursive: true });

const check = checks();

// Window pixels used below: the scroll bar's thumb at (48, 184) at start-up,
// the small map at (172, 60) 360 x 180.
const THUMB = [48, 184];
const MAP = [300, 150];
const ENGLISH = { query: '?month=3&lang=en-US', env: { LANG: 'en_US.UTF-8' } };
const RUSSIAN = { query: '?month=3&lang=ru-RU', env: { LANG: 'ru_RU.UTF-8' } };

const cases = [
  { name: 'start', ...ENGLISH, steps: [] },
  { name: 'hover', ...ENGLISH, steps: [['move', 250, 100], ['move', 330, 170]] },
  { name: 'thumb_drag_out_and_back', ...ENGLISH,
    steps: [['move', ...THUMB], ['down', ...THUMB], ['move', 70, 185], ['move', 95, -60],
            ['move', -40, 250], ['move', 100, 660], ['move', 90, 186], ['up', 90, 186]] },
  { name: 'end_and_wheel', ...ENGLISH,
    steps: [['key', 'End'], ['move', 80, 184], ['wheel', 80, 184, 1]] },
  // A touchpad sends the wheel in small steps: four of a quarter notch are one notch.
  { name: 'touchpad_wheel', ...ENGLISH,
    steps: [['move', 80, 184], ['touchpad', 80, 184, 4, 25]], script: ['move 80 184', 'wheel 80 184 -1'] },
  { name: 'press_on_map', ...ENGLISH,
    steps: [['move', ...MAP], ['down', ...MAP], ['up', ...MAP]] },
  { name: 'russian', ...RUSSIAN,
    steps: [['move', 250, 100], ['move', ...MAP], ['down', ...MAP], ['up', ...MAP]] },
  { name: 'touch_tap_on_map', ...ENGLISH, touch: true, steps: [['tap', 400, 90]] },
];

function scriptOf(c) {
  if (c.script) return c.script.join('\n') + '\n';
  const steps = c.steps;
  const lines = [];
  for (const [what, ...args] of steps) {
    if (what === 'tap') lines.push(`move ${args[0]} ${args[1]}`, `down ${args[0]} ${args[1]}`, `up ${args[0]} ${args[1]}`);
    else if (what === 'key') lines.push(`key ${args[0]}`);
    else lines.push(`${what} ${args.join(' ')}`);
  }
  return lines.join('\n') + '\n';
}

function snapshot(c) {
  const script = join(outDir, `${c.name}.script`), png = join(outDir, `${c.name}.expected.png`);
  writeFileSync(script, scriptOf(c));
  const env = { ...process.env, KESTAVAR_MONTH: '3', ...c.env };
  for (const v of ['LC_ALL', 'LC_TIME', 'LC_NUMERIC', 'LANGUAGE']) delete env[v];
  execFileSync(snapshotTool, [png, script], { env, stdio: ['ignore', 'inherit', 'inherit'] });
  return PNG.sync.read(readFileSync(png));
}

async function act(page, step, pointer) {
  const [what, ...args] = step;
  if (what === 'move') {
    const [x, y] = await pagePoint(page, args[0], args[1]);
    await page.mouse.move(x, y);
    pointer.at = `${args[0]} ${args[1]}`;
  } else if (what === 'down' || what === 'up' || what === 'wheel') {
    if (pointer.at !== `${args[0]} ${args[1]}`) throw new Error(`${what} away from the pointer`);
    if (what === 'down') await page.mouse.down();
    else if (what === 'up') await page.mouse.up();
    else await page.mouse.wheel(0, -100 * args[2]);
  } else if (what === 'touchpad') {
    for (let i = 0; i < args[2]; ++i) await page.mouse.wheel(0, args[3]);
  } else if (what === 'key') {
    await page.keyboard.press(args[0]);
  } else if (what === 'tap') {
    const [x, y] = await pagePoint(page, args[0], args[1]);
    await page.touchscreen.tap(x, y);
  }
  await settle(page);
}

function compare(name, actual, expected) {
  if (actual.width !== expected.width || actual.height !== expected.height) {
    check(false, `${name}: canvas ${actual.width}x${actual.height}, snapshot ${expected.width}x${expected.height}`);
    return;
  }
  let differ = 0, first = null;
  for (let i = 0; i < actual.width * actual.height; ++i) {
    const o = i * 4;
    if (actual.data[o] !== expected.data[o] || actual.data[o + 1] !== expected.data[o + 1] ||
        actual.data[o + 2] !== expected.data[o + 2] || actual.data[o + 3] !== 255) {
      if (!first) first = [i % actual.width, Math.floor(i / actual.width)];
      differ++;
    }
  }
  if (differ) writeFileSync(join(outDir, `${name}.page.png`), PNG.sync.write(actual));
  check(differ === 0, `${name}: the canvas equals the snapshot of the same steps` +
        (differ ? ` (${differ} pixels differ, the first at ${first}; see ${name}.page.png)` : ''));
}

const server = await serve(pageDir);
const browser = await launch();
const log = [];
try {
  for (const c of cases) {
    const expected = snapshot(c);
    const { page, context } = await open(browser, server.origin, c.query, log,
                                         c.touch ? { hasTouch: true } : {});
    const pointer = {};
    for (const step of c.steps) await act(page, step, pointer);
    compare(c.name, await canvasPixels(page), expected);
    if (c.name === 'start') {
      const head = await page.evaluate(() => [document.title,
        (document.querySelector('link[rel="icon"]') || {}).href || '']);
      check(head[0] === 'Kestavar', `the page's title is "Kestavar" (${head[0]})`);
      check(head[1].startsWith('data:image/png;base64,') && head[1].length > 200,
            'the favicon is the program\'s icon');
    }
    await context.close();
  }

  // A server that does not call the WebAssembly application/wasm: the
  // browser will not compile it as it downloads, and the page compiles it
  // from its bytes instead, to the same first frame.
  {
    const untyped = await serve(pageDir, 0, { '.wasm': 'application/octet-stream' });
    try {
      const { page, context } = await open(browser, untyped.origin, ENGLISH.query, log);
      compare('start_from_an_untyped_server', await canvasPixels(page), snapshot(cases[0]));
      const downloads = moduleDownloadsByPage(untyped.requests);
      check(downloads === 1, `from it too the module is downloaded once (${downloads} requests)`);
      await context.close();
    } finally {
      await untyped.close();
    }
  }

  // A press on the map fills the strip from left to right where the pupil
  // sees it: frame after frame, more of the twelve thumbnails are there.
  {
    const { page, context } = await open(browser, server.origin, ENGLISH.query, log);
    const [mx, my] = await pagePoint(page, ...MAP);
    await page.mouse.move(mx, my);
    await settle(page);
    await page.evaluate(() => {
      // Slot i's middle, (42 + 80 i, 342), is the strip's navy until its thumbnail is drawn.
      window.stripSeen = [];
      const row = document.createElement('canvas');
      row.width = 965;
      row.height = 1;
      const reader = row.getContext('2d', { willReadFrequently: true });
      const look = () => {
        reader.drawImage(window.kestavar.frame(), 0, 342, 965, 1, 0, 0, 965, 1);
        const data = reader.getImageData(0, 0, 965, 1).data;
        let filled = 0;
        for (let i = 0; i < 12; ++i) {
          const o = (42 + 80 * i) * 4;
          if (!(data[o] === 0 && data[o + 1] === 0 && data[o + 2] === 128)) filled++;
        }
        window.stripSeen.push(filled);
        if (filled < 12) requestAnimationFrame(look);
      };
      requestAnimationFrame(look);
    });
    await page.mouse.down();
    await page.mouse.up();
    await settle(page);
    // The program is idle once its last frame is on the canvas; the sampler
    // sees it at the next animation frame.
    await page.evaluate(() => new Promise((done) =>
      requestAnimationFrame(() => requestAnimationFrame(done))));
    const seen = await page.evaluate(() => window.stripSeen);
    const steps = new Set(seen.filter((n) => n > 0 && n < 12)).size;
    const ordered = seen.every((n, i) => i === 0 || n >= seen[i - 1]);
    check(ordered && steps >= 6 && seen[seen.length - 1] === 12,
          `the strip fills from left to right over several frames (thumbnails per frame: ${seen.join(' ')})`);
    await context.close();
  }

  // What the screen shows: each window pixel a sharp square of whole screen
  // pixels, the rounded device pixel ratio on a side, never a blurred one.
  for (const ratio of [1, 2, 1.5]) {
    const { page, context } = await open(browser, server.origin, ENGLISH.query, log,
                                         { deviceScaleFactor: ratio, viewport: { width: 1400, height: 950 } });
    const [mx, my] = await pagePoint(page, ...MAP);
    await page.mouse.move(mx, my);
    await settle(page);
    const box = await page.evaluate(() => {
      const b = document.getElementById('kestavar').getBoundingClientRect();
      return { x: b.left, y: b.top, width: b.width, height: b.height };
    });
    const shot = PNG.sync.read(await page.screenshot({ clip: box, scale: 'device' }));
    const frame = await canvasPixels(page);
    const zoom = Math.max(1, Math.round(ratio));
    let differ = 0;
    for (let y = 0; y < 611 * zoom; ++y)
      for (let x = 0; x < 965 * zoom; ++x) {
        const s = (y * shot.width + x) * 4, o = (Math.floor(y / zoom) * 965 + Math.floor(x / zoom)) * 4;
        if (shot.data[s] !== frame.data[o] || shot.data[s + 1] !== frame.data[o + 1] ||
            shot.data[s + 2] !== frame.data[o + 2]) differ++;
      }
    if (differ) writeFileSync(join(outDir, `screen_at_${ratio}.png`), PNG.sync.write(shot));
    check(differ === 0 && shot.width >= 965 * zoom && shot.height >= 611 * zoom,
          `at a device pixel ratio of ${ratio} the screen shows each window pixel as ${zoom} x ${zoom} ` +
          `screen pixels of its colour (${differ} differ)`);
  }
} finally {
  await browser.close();
  await server.close();
}

const pageFiles = new Set(['/', ...readdirSync(pageDir).map((name) => '/' + name)]);
const outside = server.requests.filter((r) => !pageFiles.has(r.split('?')[0]));
check(outside.length === 0, `the page asks its server only for its own files (${[...new Set(server.requests.map((r) => r.split('?')[0]))].join(', ')})`);
check(log.length === 0, 'no request leaves the page\'s origin and nothing is reported on the console' +
      (log.length ? ':\n  ' + log.join('\n  ') : ''));
process.exit(check.failures ? 1 : 0);
