// The page for a pupil with a screen reader or without a mouse: axe-core finds
// nothing wrong at start-up or after a press on the map; with the keyboard
// alone (the mouse never moves) Tab reaches the phase slider and the world map,
// their keys change the canvas exactly as the snapshot tool renders the same
// keys, and the status region says the illumination, the point and the months'
// angles, each once the keys pause.
//
// usage: node accessibility_test.mjs PAGE-DIR SNAPSHOT-TOOL OUT-DIR

import { execFileSync } from 'node:child_process';
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { join } from 'node:path';
import { canvasPixels, checks, launch, open, pagePoint, serve, settle } from './page.mjs';
import { PNG } from 'pngjs';

const require = createRequire(import.meta.url);
const AXE = readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');
const [pageDir, snapshotTool, outDir] = process.argv.slice(2);
mkdirSync(outDir, { recursive: true });

const check = checks();

// Every rule axe-core runs by default: WCAG 2.0, 2.1 and 2.2 at A and AA, and its best practices.
async function axeViolations(page, when) {
  if (!(await page.evaluate(() => typeof window.axe === 'object'))) await page.evaluate(AXE);
  const result = await page.evaluate(() => window.axe.run(document));
  const found = result.violations.map((v) => `${v.id} (${v.impact}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')})`);
  check(found.length === 0, `axe-core finds no violation ${when}` + (found.length ? ': ' + found.join('; ') : ''));
}

function snapshot(name, keys) {
  const script = join(outDir, `${name}.script`), png = join(outDir, `${name}.expected.png`);
  // A key, or the window losing the keyboard ('focus-out').
  writeFileSync(script, keys.map((k) => (k === 'focus-out' ? k : `key ${k}`)).join('\n') + '\n');
  const env = { ...process.env, KESTAVAR_MONTH: '3', LANG: 'en_US.UTF-8' };
  for (const v of ['LC_ALL', 'LC_TIME', 'LC_NUMERIC', 'LANGUAGE']) delete env[v];
  execFileSync(snapshotTool, [png, script], { env, stdio: ['ignore', 'inherit', 'inherit'] });
  return PNG.sync.read(readFileSync(png));
}

function differing(a, b, box = [0, 0, a.width, a.height]) {
  let count = 0;
  for (let y = box[1]; y < box[3]; ++y)
    for (let x = box[0]; x < box[2]; ++x) {
      const o = (y * a.width + x) * 4;
      if (a.data[o] !== b.data[o] || a.data[o + 1] !== b.data[o + 1] || a.data[o + 2] !== b.data[o + 2]) count++;
    }
  return count;
}

function sameAsSnapshot(name, canvas, keys) {
  const expected = snapshot(name, keys);
  const count = canvas.width === expected.width && canvas.height === expected.height ? differing(canvas, expected) : -1;
  if (count) writeFileSync(join(outDir, `${name}.page.png`), PNG.sync.write(canvas));
  check(count === 0, `${name}: the canvas equals the snapshot of the same keys` +
        (count ? ` (${count < 0 ? 'size' : count + ' pixels'} differ; see ${name}.page.png)` : ''));
}

// Window pixels: the disc, the binoculars' read-outs, the month strip.
const DISC = [10, 28, 150, 168], READOUTS = [300, 426, 720, 446], STRIP = [2, 302, 964, 420];

async function focused(page) {
  return page.evaluate(() => {
    const e = document.activeElement;
    return { role: e.getAttribute('role'), name: e.getAttribute('aria-label'), now: e.getAttribute('aria-valuenow'),
             text: e.getAttribute('aria-valuetext'),
             described: (e.getAttribute('aria-describedby') || '').split(' ')
               .map((id) => (document.getElementById(id) || {}).textContent || '') };
  });
}

// Keys as a pupil types them, then waits until the program has handled them.
async function press(page, key, times = 1) {
  for (let i = 0; i < times; ++i) await page.keyboard.press(key);
  await settle(page);
}

// The status region's words once they stop changing, and every text it held on the way.
async function statusOnceSettled(page) {
  await page.waitForTimeout(1200);
  return page.evaluate(() => ({ now: document.getElementById('kestavar-status').textContent, seen: window.statusSeen.splice(0) }));
}

const server = await serve(pageDir);
const browser = await launch();
const log = [];
const heard = {};
try {
  const { page, context } = await open(browser, server.origin, '?month=3&lang=en-US', log);
  await page.evaluate(() => {
    window.statusSeen = [];
    new MutationObserver(() => window.statusSeen.push(document.getElementById('kestavar-status').textContent))
      .observe(document.getElementById('kestavar-status'), { childList: true, characterData: true, subtree: true });
  });
  const head = await page.evaluate(() => ({
    lang: document.documentElement.lang, title: document.title, mains: document.querySelectorAll('main').length,
    canvas: [document.getElementById('kestavar').getAttribute('role'), document.getElementById('kestavar').getAttribute('aria-label')],
    keys: (document.getElementById('kestavar-keys') || {}).textContent || '',
    // What takes the pointer in the middle of the slider's and the map's elements.
    under: [...document.querySelectorAll('#kestavar-controls [tabindex="0"]')].map((e) => {
      const r = e.getBoundingClientRect();
      return document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2).id;
    }),
  }));
  check(head.lang === 'en' && head.title === 'Kestavar' && head.mains === 1,
        `the page has a language (${head.lang}), a title (${head.title}) and one main landmark (${head.mains})`);
  check(head.canvas[0] === 'img' && head.canvas[1].length > 20, `the canvas is an image with a label: "${head.canvas[1]}"`);
  check(/Tab/.test(head.keys) && /Shift/.test(head.keys) && /Enter/.test(head.keys), 'the page says how to use the keys');
  check(head.under.length === 2 && head.under.every((id) => id === 'kestavar'),
        `the pointer goes through the slider and the map to the canvas (${head.under.join(', ')})`);
  await axeViolations(page, 'at start-up');

  const start = await canvasPixels(page);
  await press(page, 'Tab');
  let f = await focused(page);
  check(f.role === 'slider' && f.name === 'Phase' && f.now === '29' && f.text === 'Waxing, 20 % illuminated',
        `Tab reaches the phase slider (${f.role} "${f.name}", ${f.now}, "${f.text}")`);
  const outline = await page.evaluate(() => {
    const s = getComputedStyle(document.activeElement);
    return [s.outlineStyle, s.outlineWidth, s.outlineColor];
  });
  check(outline[0] === 'solid' && outline[1] === '2px',
        `the slider shows the browser's focus outline over the scroll bar's place (${outline.join(' ')})`);
  await press(page, 'ArrowRight', 10);
  f = await focused(page);
  const phased = await canvasPixels(page);
  check(f.now === '39' && differing(phased, start, DISC) > 100,
        `arrows change its aria-valuenow (${f.now}, "${f.text}") and the disc on the canvas`);
  let status = await statusOnceSettled(page);
  heard.phase = status.now;
  check(status.now === f.text && status.seen.length === 1,
        `then the status region says "${status.now}", once (${status.seen.length} time(s) for ten keys)`);
  // The page's focus on the slider is the program's Escape: its dotted mark
  // is drawn on the canvas too, under the browser's outline.
  sameAsSnapshot('keys_slider', phased, ['Escape', ...Array(10).fill('Right')]);

  await press(page, 'Tab');
  f = await focused(page);
  check(f.role === 'application' && f.name === 'World map' && f.described[0] === 'Equator, 0° east',
        `Tab reaches the world map, which describes its point ("${f.described[0]}")`);
  const onMap = await canvasPixels(page);
  await press(page, 'ArrowUp', 20);
  await press(page, 'Shift+ArrowLeft', 3);
  const moved = await canvasPixels(page);
  f = await focused(page);
  check(differing(moved, onMap, READOUTS) > 50 && f.described[0] === '20° north, 30° west',
        `arrows change the read-outs on the canvas and the map's description ("${f.described[0]}")`);
  status = await statusOnceSettled(page);
  heard.move = status.now;
  check(status.now === '20° north, 30° west' && status.seen.length === 1,
        `the status region names the point once the moves pause: "${status.now}" (${status.seen.length} time(s) for 23 keys)`);

  await press(page, 'Enter');
  const pressed = await canvasPixels(page);
  check(differing(pressed, moved, STRIP) > 5000, 'Enter fills the month strip');
  status = await statusOnceSettled(page);
  heard.press = status.now;
  const months = await page.evaluate(() => [...Array(12).keys()].map((m) =>
    new Intl.DateTimeFormat('en-US', { month: 'long', timeZone: 'UTC' }).format(new Date(Date.UTC(2001, m, 15)))));
  const said = new RegExp('^20° north: ' + months.map((m) => `${m} -?\\d+(\\.\\d+)?°`).join(', ') + '$');
  check(said.test(status.now), `the status region names the latitude and the months' angles: "${status.now}"`);
  const keys = [...Array(10).fill('Right'), 'Tab', ...Array(20).fill('Up'), ...Array(3).fill('Shift+Left'), 'Return'];
  sameAsSnapshot('keys_map', pressed, keys);
  await axeViolations(page, 'after a press on the map with the keys');

  // Escape goes back to the slider; the mark on the canvas goes with the map's focus.
  await press(page, 'Escape');
  f = await focused(page);
  check(f.role === 'slider', `Escape on the map goes back to the slider (${f.role})`);
  sameAsSnapshot('keys_escape', await canvasPixels(page), [...keys, 'Escape']);
  // Tab never stays in the page: past the map it goes on to the browser, the
  // mark goes (none on the slider either: the window has lost the keyboard),
  // and Shift+Tab comes back to the map and its mark.
  await press(page, 'Tab');
  await press(page, 'Tab');
  f = await focused(page);
  check(f.role !== 'slider' && f.role !== 'application', `Tab past the map leaves the page's controls (${f.role})`);
  sameAsSnapshot('keys_left', await canvasPixels(page), [...keys, 'Escape', 'focus-out']);
  await press(page, 'Shift+Tab');
  f = await focused(page);
  check(f.role === 'application', `Shift+Tab comes back to the map (${f.role})`);
  sameAsSnapshot('keys_back', await canvasPixels(page), [...keys, 'Escape', 'Tab']);
  await context.close();

  // A press with the mouse, too.
  {
    const { page, context } = await open(browser, server.origin, '?month=3&lang=en-US', log);
    const [x, y] = await pagePoint(page, 300, 150);
    await page.mouse.move(x, y);
    await page.mouse.down();
    await page.mouse.up();
    await settle(page);
    await axeViolations(page, 'after a press on the map with the mouse');
    await context.close();
  }
} finally {
  await browser.close();
  await server.close();
}
// The test reads the canvas back several times on one page, about which the
// browser gives advice; that is the test's doing, not the page's.
const own = (line) => line.includes('willReadFrequently');
console.log(`heard: on a phase change "${heard.phase}"; on a map move "${heard.move}"; on a press "${heard.press}"`);
const reported = log.filter((line) => !own(line));
check(reported.length === 0, 'nothing is reported on the console' + (reported.length ? ':\n  ' + reported.join('\n  ') : ''));
process.exit(check.failures ? 1 : 0);
