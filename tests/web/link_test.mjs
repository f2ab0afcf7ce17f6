// What the page says is true, and a teacher can hand it on:
// - exits from the map in every direction, slow and at a jump, by the mouse
//   and by a finger: the canvas equals the snapshot of the same path (the
//   captions and the binoculars at the nearest point of the map's edge), and
//   the map's words say that point;
// - a link ?phase=&point=&months= opens the window the snapshot tool's
//   script of the same actions shows, with no focus mark;
// - a link with a value out of range or malformed starts the page as usual,
//   with one line under the window that says what was wrong;
// - "Copy link" gives a link that opens the same window, pixel for pixel;
// - "Save picture" downloads the window's 965 x 611 pixels as a PNG named
//   with the phase, the canvas's own pixels.
//
// usage: node link_test.mjs PAGE-DIR SNAPSHOT-TOOL OUT-DIR

import { execFileSync } from 'node:child_process';
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { canvasPixels, checks, launch, open, pagePoint, serve, settle } from './page.mjs';
import { PNG } from 'pngjs';

const [pageDir, snapshotTool, outDir] = process.argv.slice(2);
mkdirSync(outDir, { recursive: true });
const check = checks();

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

function sameAs(name, canvas, expected, what) {
  const count = differing(canvas, expected);
  if (count) {
    writeFileSync(join(outDir, `${name}.page.png`), PNG.sync.write(canvas));
    writeFileSync(join(outDir, `${name}.wanted.png`), PNG.sync.write(expected));
  }
  return check(count === 0, `${name}: ${what}` + (count ? ` (${count < 0 ? 'size' : count + ' pixels'} differ; see ${name}.page.png)` : ''));
}

// The words the map's element gives a screen reader.
async function mapWords(page) {
  return page.evaluate(() => {
    const map = document.querySelector('#kestavar-controls [role="application"]');
    const id = map && (map.getAttribute('aria-describedby') || '').split(' ')[0];
    return id ? document.getElementById(id).textContent : '';
  });
}

// One finger through Chromium's touch input, at window pixels.
class Finger {
  constructor(page, cdp) { this.page = page; this.cdp = cdp; }
  async send(type, at) {
    const touchPoints = at ? [{ x: at[0], y: at[1], id: 0, radiusX: 4, radiusY: 4, force: 1 }] : [];
    await this.cdp.send('Input.dispatchTouchEvent', { type, touchPoints });
  }
  async down(x, y) { await this.send('touchStart', await pagePoint(this.page, x, y)); }
  async move(x, y) { await this.send('touchMove', await pagePoint(this.page, x, y)); }
  async up() { await this.send('touchEnd'); }
}

const server = await serve(pageDir);
const browser = await launch();
const log = [];
try {
  // --- Exits from the map: start inside, leave one way; map pixels (172, 60), 360 x 180.
  const EXITS = [
    { name: 'north', start: [272, 105], step: [0, -1], jump: [272, -30], words: '89° north, 80° west' },
    { name: 'south', start: [492, 210], step: [0, 1], jump: [492, 350], words: '89° south, 140° east' },
    { name: 'west', start: [182, 105], step: [-1, 0], jump: [80, 105], words: '45° north, 179° west' },
    { name: 'east', start: [522, 210], step: [1, 0], jump: [700, 210], words: '60° south, 179° east' },
    { name: 'north-west', start: [182, 70], step: [-1, -1], jump: [-20, -20], words: '89° north, 179° west' },
    { name: 'south-east', start: [522, 230], step: [1, 1], jump: [900, 500], words: '89° south, 179° east' },
  ];
  const onMap = (x, y) => x > 172 && x < 532 && y > 60 && y < 240;
  for (const touch of [false, true]) {
    const { page, context } = await open(browser, server.origin, '?month=3&lang=en-US', log,
                                         touch ? { hasTouch: true } : {});
    const cdp = touch ? await context.newCDPSession(page) : null;
    for (const fast of [false, true]) {
      for (const e of EXITS) {
        const name = `exit_${e.name}_${fast ? 'fast' : 'slow'}_${touch ? 'finger' : 'mouse'}`;
        const path = [e.start];
        if (fast) {
          path.push(e.jump);
        } else {
          let [x, y] = e.start;
          for (let beyond = 0; beyond < 4;) {
            x += e.step[0]; y += e.step[1];
            path.push([x, y]);
            if (!onMap(x, y)) beyond++;
          }
        }
        let script;
        if (touch) {
          const f = new Finger(page, cdp);
          await f.down(...path[0]);
          for (const p of path.slice(1)) await f.move(...p);
          await f.up();
          const last = path[path.length - 1];
          script = [`move ${path[0].join(' ')}`, `down ${path[0].join(' ')}`,
                    ...path.slice(1).map((p) => `move ${p.join(' ')}`), `up ${last.join(' ')}`];
        } else {
          for (const p of path) {
            const [px, py] = await pagePoint(page, ...p);
            await page.mouse.move(px, py);
          }
          script = path.map((p) => `move ${p.join(' ')}`);
        }
        await settle(page);
        // The whole way so far on this page, so that the snapshot has the same strip.
        page.pathSoFar = (page.pathSoFar || []).concat(script);
        sameAs(name, await canvasPixels(page), snapshot(name, page.pathSoFar),
               'the canvas equals the snapshot of the same path: captions and binoculars at the edge');
        const words = await mapWords(page);
        check(words === e.words, `${name}: the map's words say the same place ("${words}")`);
      }
    }
    await context.close();
  }

  // --- Links: the window the same actions show.
  const actions = (phase, point, months) => {
    const lines = [];
    if (phase !== undefined) lines.push('key Home', ...Array(phase).fill('key Right'));
    if (months !== undefined) lines.push(`click 352 ${60 + 90 - months}`);
    if (point) lines.push(`move ${172 + 180 + point[1]} ${60 + 90 - point[0]}`);
    return lines;
  };
  const LINKS = [
    { query: 'phase=100&point=40,-20&months=40', phase: 100, point: [40, -20], months: 40 },
    { query: 'phase=250&months=-60', phase: 250, months: -60 },
    { query: 'point=-33,151', point: [-33, 151] },
    { query: 'months=89&phase=0&point=89,179', phase: 0, point: [89, 179], months: 89 },
    { query: 'phase=280&point=-89%2C-179', phase: 280, point: [-89, -179] },
  ];
  for (const [i, l] of LINKS.entries()) {
    const { page, context } = await open(browser, server.origin, `?month=3&lang=en-US&${l.query}`, log);
    sameAs(`link_${i}`, await canvasPixels(page), snapshot(`link_${i}`, actions(l.phase, l.point, l.months)),
           `?${l.query} opens what the same actions show`);
    await context.close();
  }

  // --- Hostile links: the page starts as usual and says why in one line.
  const plain = snapshot('plain', []);
  const HOSTILE = ['phase=281', 'phase=-1', 'phase=NaN', 'phase=', 'phase=1e2', 'phase=99999999999999999999',
                   'phase=10&phase=20', 'point=90,0', 'point=40', 'point=40,-20,5', 'months=abc', 'months=%00',
                   'phase=' + '9'.repeat(5000)];
  for (const [i, q] of HOSTILE.entries()) {
    const { page, context } = await open(browser, server.origin, `?month=3&lang=en-US&${q}`, log);
    const note = await page.evaluate(() => {
      const n = document.getElementById('kestavar-note');
      return n ? { text: n.textContent, shown: n.getBoundingClientRect().height > 0 } : null;
    });
    sameAs(`hostile_${i}`, await canvasPixels(page), plain, `?${q.slice(0, 40)}: the window opens as usual`);
    check(note && note.shown && note.text.endsWith('the window opens as usual.') && !note.text.includes('\n'),
          `?${q.slice(0, 40)}: one line under the window says so ("${note ? note.text.slice(0, 100) : ''}")`);
    await context.close();
  }

  // --- The slider's keys on the page: Tab to it (the program's Escape, its
  // dotted mark on the canvas), the page keys and the ends.
  {
    const { page, context } = await open(browser, server.origin, '?month=3&lang=en-US', log);
    await page.keyboard.press('Tab');
    const keys = ['PageDown', 'PageDown', 'End', 'PageUp', 'Home', 'PageDown'];
    const values = [];
    for (const k of keys) {
      await page.keyboard.press(k);
      await settle(page);
      values.push(await page.evaluate(() => document.activeElement.getAttribute('aria-valuenow')));
    }
    check(values.join() === '43,57,280,266,0,14', `Page Down, Page Down, End, Page Up, Home, Page Down: ${values.join(', ')}`);
    sameAs('slider_keys', await canvasPixels(page),
           snapshot('slider_keys', ['key Escape', ...keys.map((k) => `key ${k}`)]),
           'the canvas shows the snapshot of the same keys, the slider\'s dotted mark included');
    await context.close();
  }

  // --- A language chosen in the page's own menu opens the page again in it: the
  // window as it was goes with it (the phase, the point, the months), as the
  // window's own menu keeps them.
  for (const language of ['de', 'ar']) {
    const { page, context } = await open(browser, server.origin, '?month=3&lang=en-US', log);
    await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: server.origin });
    const [px, py] = await pagePoint(page, 372, 180);
    await page.mouse.move(px - 5, py);
    await page.mouse.move(px, py);
    await page.mouse.click(px, py);
    await settle(page);
    await page.keyboard.press('End');
    for (let i = 0; i < 3; ++i) await page.keyboard.press('PageUp');
    await settle(page);
    await page.click('#kestavar-copy-link');
    await settle(page);
    const before = await page.evaluate(() => navigator.clipboard.readText());
    await Promise.all([page.waitForNavigation(), page.selectOption('#kestavar-language', language)]);
    await settle(page);
    await page.click('#kestavar-copy-link');
    await settle(page);
    const after = await page.evaluate(() => navigator.clipboard.readText());
    check(after === before + '&language=' + language,
          `a choice of ${language} in the page's menu keeps the window: ${before} gave ${after}`);
    await context.close();
  }

  // --- Copy link and Save picture.
  {
    const { page, context } = await open(browser, server.origin, '?month=3&lang=en-US', log,
                                         { acceptDownloads: true });
    await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: server.origin });
    // A press at 30° S, the phase to a waning gibbous, the mouse over Africa and off the map east.
    const [px, py] = await pagePoint(page, 372, 180);
    await page.mouse.click(px, py);
    // (A key at the press's yield would turn the dark square around the disc
    // into the strip, as the press documents: the keys come after it.)
    await settle(page);
    await page.keyboard.press('End');
    for (let i = 0; i < 6; ++i) await page.keyboard.press('PageUp');
    const [hx, hy] = await pagePoint(page, 382, 140);
    await page.mouse.move(hx, hy);
    await settle(page);
    const buttons = await page.evaluate(() => ['kestavar-copy-link', 'kestavar-save'].map((id) => {
      const b = document.getElementById(id);
      return b && !b.hidden && b.getBoundingClientRect().width > 0;
    }));
    check(buttons[0] && buttons[1], 'the page shows "Copy link" and "Save picture"');
    await page.click('#kestavar-copy-link');
    await settle(page);
    const before = await canvasPixels(page);
    const link = await page.evaluate(() => navigator.clipboard.readText());
    check(/\?phase=196&point=-?\d+,-?\d+&months=-30(&language=[\w-]+)?$/.test(link), `Copy link puts a link on the clipboard: ${link}`);

    const download = page.waitForEvent('download');
    await page.click('#kestavar-save');
    const file = await download;
    const saved = join(outDir, 'saved.png');
    await file.saveAs(saved);
    const picture = PNG.sync.read(readFileSync(saved));
    check(file.suggestedFilename() === 'kestavar-phase-196.png', `the picture is named with the phase (${file.suggestedFilename()})`);
    check(picture.width === 965 && picture.height === 611, `the picture is the window's ${picture.width} x ${picture.height} pixels`);
    sameAs('saved_picture', picture, await canvasPixels(page), 'the saved picture\'s pixels are the canvas\'s');
    await context.close();

    const again = await browser.newContext();
    const other = await again.newPage();
    await other.goto(link.replace('?', '?month=3&lang=en-US&'));
    await settle(other);
    sameAs('copied_link', await canvasPixels(other), before, 'the copied link opens the same window, pixel for pixel');
    await again.close();
  }

  // --- Save picture while the window's menu is open: the press on the button
  // takes the keyboard from the window, which closes the menu, and the
  // picture is the window without it.
  {
    const { page, context } = await open(browser, server.origin, '?month=3&lang=en-US', log,
                                         { acceptDownloads: true });
    const [mx, my] = await pagePoint(page, 700, 500);
    await page.mouse.move(mx, my);
    await settle(page);
    const without = await canvasPixels(page);
    await page.mouse.down({ button: 'right' });
    await page.mouse.up({ button: 'right' });
    await settle(page);
    check(differing(await canvasPixels(page), without) > 0, 'a right click opens the menu over the canvas');
    const download = page.waitForEvent('download');
    await page.click('#kestavar-save');
    const file = await download;
    const saved = join(outDir, 'saved_with_menu_open.png');
    await file.saveAs(saved);
    sameAs('saved_menu_closed', PNG.sync.read(readFileSync(saved)), without,
           'the picture saved while the menu was open is the window without the menu');
    await settle(page);
    sameAs('menu_closed_after_save', await canvasPixels(page), without,
           'after Save picture the canvas shows the window without the menu');
    await context.close();
  }
} finally {
  await browser.close();
  await server.close();
}
const own = (line) => line.includes('willReadFrequently');
const problems = log.filter((line) => !own(line));
check(problems.length === 0, 'no errors, warnings or requests outside the page' + (problems.length ? ': ' + problems.join('; ') : ''));
console.log(check.failures ? `${check.failures} check(s) failed` : 'all checks passed');
process.exit(check.failures ? 1 : 0);
