// The page in each browser engine: Chromium, Firefox ESR and WebKitGTK (the
// engine of Safari on an iPad), one browser per engine for all its steps
// (tests/web/engines.mjs). In each: the page starts and shows the snapshot
// tool's window pixel for pixel; a phase change by the keys; a press on the
// map by the mouse; the page in a phone's viewport (360 x 640, the window
// shrunk to its width, whole, nothing to scroll); the module downloaded once
// per load (the server's log and the page's resource timing); and nothing on
// the console.
//
// usage: node engines_test.mjs PAGE-DIR SNAPSHOT-TOOL OUT-DIR [chromium|firefox|webkit...]

import { execFileSync } from 'node:child_process';
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { PNG } from 'pngjs';
import { checks, moduleDownloadsByPage, serve } from './page.mjs';
import { CONSOLE_HOOK, ENGINES, FRAME_HTML, FRAME_PAGE } from './engines.mjs';

const [pageDir, snapshotTool, outDir, ...chosen] = process.argv.slice(2);
mkdirSync(outDir, { recursive: true });
const check = checks();
const QUERY = '?month=3&lang=en-US';
const MAP = [300, 150];
const DESKTOP = { width: 1200, height: 800 };
const PHONE = { width: 360, height: 640 };

const cases = [
  { name: 'start', viewport: DESKTOP, steps: [], script: [] },
  { name: 'keys', viewport: DESKTOP, steps: [['key', 'End'], ['key', 'ArrowLeft'], ['key', 'ArrowLeft']],
    script: ['key End', 'key Left', 'key Left'] },
  { name: 'press_on_map', viewport: DESKTOP, steps: [['move', ...MAP], ['down'], ['up']],
    script: [`move ${MAP[0]} ${MAP[1]}`, `down ${MAP[0]} ${MAP[1]}`, `up ${MAP[0]} ${MAP[1]}`] },
  { name: 'phone', viewport: PHONE, steps: [], script: [] },
];

function snapshot(c) {
  const script = join(outDir, `${c.name}.script`), png = join(outDir, `${c.name}.expected.png`);
  writeFileSync(script, c.script.map((line) => line + '\n').join(''));
  const env = { ...process.env, KESTAVAR_MONTH: '3', LANG: 'en_US.UTF-8' };
  for (const v of ['LC_ALL', 'LC_TIME', 'LC_NUMERIC', 'LANGUAGE']) delete env[v];
  execFileSync(snapshotTool, [png, script], { env, stdio: ['ignore', 'inherit', 'inherit'] });
  return PNG.sync.read(readFileSync(png));
}

const settled = `(win) => new Promise((done, fail) => {
  const until = Date.now() + 20000;
  (function look() {
    if (win.kestavar && typeof win.kestavar.idle === 'function' && win.kestavar.idle()) done(true);
    else if (Date.now() > until) fail(new Error('the program did not settle'));
    else setTimeout(look, 5);
  })();
})`;

const framePixels = `(win) => {
  const c = win.kestavar.frame();
  const data = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
  let s = '';
  for (let i = 0; i < data.length; i += 0x8000) s += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
  return [c.width, c.height, win.btoa(s)];
}`;

// Page coordinates of the middle of a window pixel, the window's place, and
// what the page would scroll or has zoomed.
const layout = `(win) => {
  const d = win.document, c = d.getElementById('kestavar').getBoundingClientRect(), b = win.kestavar.box();
  const frame = win.frameElement ? win.frameElement.getBoundingClientRect() : { left: 0, top: 0 };
  return { left: c.left + frame.left, top: c.top + frame.top, right: c.right, bottom: c.bottom,
           scaleX: b.width / 965, scaleY: b.height / 611, innerWidth: win.innerWidth, innerHeight: win.innerHeight,
           scrollWidth: d.documentElement.scrollWidth, scrollHeight: d.documentElement.scrollHeight,
           clientWidth: d.documentElement.clientWidth, clientHeight: d.documentElement.clientHeight,
           modules: win.performance.getEntriesByType('resource')
             .filter((e) => new URL(e.name).pathname.endsWith('/kestavar.wasm')).length };
}`;

function differing(actual, expected) {
  if (actual.width !== expected.width || actual.height !== expected.height) return -1;
  let differ = 0;
  for (let i = 0; i < actual.width * actual.height * 4; i += 4)
    if (actual.data[i] !== expected.data[i] || actual.data[i + 1] !== expected.data[i + 1] ||
        actual.data[i + 2] !== expected.data[i + 2] || actual.data[i + 3] !== 255) differ++;
  return differ;
}

const server = await serve(pageDir, 0, {}, { [FRAME_PAGE]: FRAME_HTML });
// The same page with the console hook, for the engine whose driver has no console.
const hooked = await serve(pageDir, 0, {}, { [FRAME_PAGE]: FRAME_HTML }, CONSOLE_HOOK);
const expected = Object.fromEntries(cases.map((c) => [c.name, snapshot(c)]));
const names = chosen.length ? chosen : Object.keys(ENGINES);
let visits = 0;
try {
  for (const name of names) {
    let engine;
    try {
      engine = await ENGINES[name]();
    } catch (e) {
      check(false, `${name}: the browser starts (${e.message})`);
      continue;
    }
    try {
      for (const c of cases) {
        const what = `${engine.name}, ${c.name}`;
        const from = engine.name === 'WebKit' ? hooked : server;
        const before = from.requests.length;
        // Each load a first visit: in a folder of its own, which no service
        // worker kept from an earlier load controls (a browser's profile
        // keeps them across its tabs).
        await engine.open(`${from.origin}/visit-${++visits}/${QUERY}`, c.viewport);
        await engine.evaluate(settled);
        let at = await engine.evaluate(layout);
        const downloads = moduleDownloadsByPage(from.requests.slice(before), `/visit-${visits}`);
        check(downloads === 1 && at.modules === 1,
              `${what}: kestavar.wasm downloaded once (${downloads} requests in the server's log, ` +
              `${at.modules} in the page's resource timing)`);
        for (const [kind, x, y] of c.steps) {
          if (kind === 'key') await engine.key(x);
          else if (kind === 'move') await engine.move(at.left + (x + 0.5) * at.scaleX, at.top + (y + 0.5) * at.scaleY);
          else if (kind === 'down') await engine.down();
          else if (kind === 'up') await engine.up();
          await engine.evaluate(settled);
        }
        const [width, height, b64] = await engine.evaluate(framePixels);
        const actual = { width, height, data: Buffer.from(b64, 'base64') };
        const differ = differing(actual, expected[c.name]);
        if (differ) writeFileSync(join(outDir, `${name}_${c.name}.page.png`), PNG.sync.write(actual));
        check(differ === 0, `${what}: the window equals the snapshot of the same steps, pixel for pixel ` +
              `(${differ} differ${differ ? `; see ${name}_${c.name}.page.png` : ''})`);
        if (c.viewport === PHONE) {
          at = await engine.evaluate(layout);
          check(at.clientWidth === PHONE.width && at.left >= 0 && at.right <= PHONE.width + 0.5 &&
                at.scrollWidth <= at.clientWidth && at.scrollHeight <= at.clientHeight,
                `${what}: in a ${at.clientWidth} x ${at.clientHeight} viewport the window is whole, ` +
                `${(at.right - at.left).toFixed(1)} CSS px wide from ${at.left.toFixed(1)}, nothing to scroll ` +
                `(${at.scrollWidth} x ${at.scrollHeight})`);
        }
        const errors = await engine.errors();
        check(errors.length === 0, `${what}: nothing on the console` + (errors.length ? ':\n  ' + errors.join('\n  ') : ''));
      }
    } finally {
      await engine.close();
    }
  }
} finally {
  await server.close();
  await hooked.close();
}
process.exit(check.failures ? 1 : 0);
