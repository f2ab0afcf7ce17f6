// The window's own menu on the page, in Chromium, driven as a person would
// (the same steps as e2e.menu for the Linux window and the .exe): a right
// click on the binoculars opens it at the pointer, Down and Right go into the
// languages, a typed letter jumps to the first language it begins, Escape
// twice closes it, Shift+F10 opens it at the slider, the Menu key closes it,
// the Menu key again opens it and the Keys item shows the keys' note, a key
// puts the note away, and a right click on the small map presses there and
// opens no menu. After each step the canvas is the snapshot tool's picture of
// the same input, pixel for pixel; where the menu shows language names in
// scripts the program's fonts lack, which the browser's fonts draw, every
// pixel that differs lies at a glyph of the open submenu. The browser's own
// context menu never opens.
//
// usage: node menu_test.mjs PAGE-DIR SNAPSHOT-TOOL OUT-DIR

import { execFileSync } from 'node:child_process';
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { canvasPixels, checks, launch, open, pagePoint, serve, settle } from './page.mjs';
import { PNG } from 'pngjs';
import { createRequire } from 'node:module';

const require = createRequire(import.meta.url);
const AXE = readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');

const [pageDir, snapshotTool, outDir] = process.argv.slice(2);
mkdirSync(outDir, { recursive: true });
const check = checks();

const BINOCULARS = [700, 500];
const SMALL_MAP = [300, 150];
// Each step: what the page is given, and the same for the snapshot tool.
const STEPS = [
  ['opened', [['move', ...BINOCULARS], ['right', ...BINOCULARS]]],
  ['languages', [['key', 'ArrowDown', 'Down'], ['key', 'ArrowRight', 'Right']]],
  ['letter', [['type', 'd']]],
  ['closed', [['key', 'Escape', 'Escape'], ['key', 'Escape', 'Escape']]],
  ['at_the_slider', [['key', 'Shift+F10', 'Shift+F10']]],
  ['keys_note', [['key', 'ContextMenu', 'Application'], ['key', 'ContextMenu', 'Application'],
                 ['key', 'End', 'End'], ['key', 'ArrowUp', 'Up'], ['key', 'Enter', 'Return']]],
  ['note_away', [['key', ' ', 'Space']]],
  ['map_press', [['move', ...SMALL_MAP], ['right', ...SMALL_MAP]]],
];
const LANGUAGE_STEPS = new Set(['languages', 'letter']);

function scriptLines(actions) {
  return actions.map((a) => a[0] === 'move' ? `move ${a[1]} ${a[2]}` :
                            a[0] === 'right' ? `click ${a[1]} ${a[2]} right` :
                            a[0] === 'key' ? `key ${a[2]}` : `type ${a[1]}`);
}

const expectedCache = new Map();
function expected(name) {
  if (expectedCache.has(name)) return expectedCache.get(name);
  const lines = [];
  for (const [step, actions] of STEPS) {
    lines.push(...scriptLines(actions));
    if (step === name) break;
  }
  const script = join(outDir, `${name}.script`), png = join(outDir, `menu_${name}.expected.png`);
  writeFileSync(script, lines.join('\n') + '\n');
  const env = { ...process.env, KESTAVAR_MONTH: '3', LANG: 'en_US.UTF-8' };
  for (const v of ['LC_ALL', 'LC_TIME', 'LC_NUMERIC', 'LANGUAGE']) delete env[v];
  execFileSync(snapshotTool, [png, script], { env, stdio: ['ignore', 'inherit', 'inherit'] });
  const picture = PNG.sync.read(readFileSync(png));
  expectedCache.set(name, picture);
  return picture;
}

const at = (p, x, y) => (y * p.width + x) * 4;
const same = (a, i, b, j) => a.data[i] === b.data[j] && a.data[i + 1] === b.data[j + 1] &&
                             a.data[i + 2] === b.data[j + 2];

function differing(a, b) {
  if (a.width !== b.width || a.height !== b.height) return -1;
  let count = 0;
  for (let i = 0; i < a.width * a.height * 4; i += 4) if (!same(a, i, b, i)) count++;
  return count;
}

// The pixels of `shown` that differ from `want` other than at a glyph of the
// open menu: outside the box the menu covers (where `want` differs from the
// window with the menu `closed`), or more than two pixels from anything
// `want` draws on the menu's ground (240, 240, 240).
function besideGlyphs(shown, want, closed) {
  if (shown.width !== want.width || shown.height !== want.height) return -1;
  const { width: w, height: h } = want;
  let left = w, right = -1, top = h, bottom = -1;
  for (let y = 0; y < h; ++y)
    for (let x = 0; x < w; ++x)
      if (!same(want, at(want, x, y), closed, at(closed, x, y))) {
        left = Math.min(left, x); right = Math.max(right, x);
        top = Math.min(top, y); bottom = Math.max(bottom, y);
      }
  const ink = (x, y) => {
    const i = at(want, x, y);
    return !(want.data[i] === 240 && want.data[i + 1] === 240 && want.data[i + 2] === 240);
  };
  let far = 0;
  for (let y = 0; y < h; ++y)
    for (let x = 0; x < w; ++x) {
      if (same(shown, at(shown, x, y), want, at(want, x, y))) continue;
      let near = false;
      if (x >= left && x <= right && y >= top && y <= bottom)
        for (let dy = -2; dy <= 2 && !near; ++dy)
          for (let dx = -2; dx <= 2 && !near; ++dx) {
            const px = x + dx, py = y + dy;
            near = px >= left && px <= right && py >= top && py <= bottom && ink(px, py);
          }
      if (!near) far++;
    }
  return far;
}

check(differing(expected('opened'), expected('closed')) > 1000, 'the snapshot shows the menu open');
check(besideGlyphs(expected('closed'), expected('languages'), expected('closed')) > 10000,
      'a window without the menu is far from the languages\' snapshot');

const server = await serve(pageDir);
const browser = await launch();
const log = [];
try {
  const { page, context } = await open(browser, server.origin, '?month=3&lang=en-US', log);
  // The browser's context menu, had it opened (a page's contextmenu event not prevented).
  await page.evaluate(() => {
    window.menusShown = 0;
    window.addEventListener('contextmenu', (e) => { if (!e.defaultPrevented) window.menusShown++; });
  });
  let pointer = [0, 0];
  for (const [step, actions] of STEPS) {
    for (const a of actions) {
      if (a[0] === 'move') {
        pointer = await pagePoint(page, a[1], a[2]);
        await page.mouse.move(...pointer);
      } else if (a[0] === 'right') {
        await page.mouse.down({ button: 'right' });
        await page.mouse.up({ button: 'right' });
      } else if (a[0] === 'key') {
        await page.keyboard.press(a[1]);
      } else {
        await page.keyboard.type(a[1]);
      }
      await settle(page);
    }
    const shown = await canvasPixels(page);
    const count = differing(shown, expected(step));
    if (count) writeFileSync(join(outDir, `menu_${step}.page.png`), PNG.sync.write(shown));
    if (LANGUAGE_STEPS.has(step) && count > 0) {
      const far = besideGlyphs(shown, expected(step), expected('closed'));
      check(far === 0, `${step}: the canvas equals the snapshot of the same input but for the glyphs ` +
            `the browser's fonts draw (${count} pixels differ, ${far} away from the snapshot's glyphs)`);
    } else {
      check(count === 0, `${step}: the canvas equals the snapshot of the same input` +
            (count ? ` (${count < 0 ? 'size' : count + ' pixels'} differ)` : ''));
    }
  }
  let menus = await page.evaluate(() => window.menusShown);
  check(menus === 0, `the browser's own context menu never opens (${menus})`);
  await context.close();

  // From the keyboard alone, with the browser's focus on the page's slider
  // element (as after Tab): Shift+F10 opens the menu there, Down moves in it,
  // Escape closes it.
  {
    const { page, context } = await open(browser, server.origin, '?month=3&lang=en-US', log);
    await page.evaluate(() => {
      window.menusShown = 0;
      window.addEventListener('contextmenu', (e) => { if (!e.defaultPrevented) window.menusShown++; });
    });
    await page.focus('#kestavar-controls [role="slider"]');
    await settle(page);
    const keyed = [['at_the_slider_by_keys', [['Shift+F10', 'Shift+F10'], ['ArrowDown', 'Down']]],
                   ['closed_by_keys', [['Escape', 'Escape']]]];
    // The page hands the program its focus as the keys would: Escape, to the first control.
    const lines = ['key Escape'];
    for (const [name, keys] of keyed) {
      for (const [press, scripted] of keys) {
        await page.keyboard.press(press);
        await settle(page);
        lines.push(`key ${scripted}`);
      }
      const script = join(outDir, `${name}.script`), png = join(outDir, `menu_${name}.expected.png`);
      writeFileSync(script, lines.join('\n') + '\n');
      const env = { ...process.env, KESTAVAR_MONTH: '3', LANG: 'en_US.UTF-8' };
      for (const v of ['LC_ALL', 'LC_TIME', 'LC_NUMERIC', 'LANGUAGE']) delete env[v];
      execFileSync(snapshotTool, [png, script], { env, stdio: ['ignore', 'inherit', 'inherit'] });
      const want = PNG.sync.read(readFileSync(png));
      const shown = await canvasPixels(page);
      const count = differing(shown, want);
      if (count) writeFileSync(join(outDir, `menu_${name}.page.png`), PNG.sync.write(shown));
      check(count === 0, `${name}: the canvas equals the snapshot of the same keys` +
            (count ? ` (${count < 0 ? 'size' : count + ' pixels'} differ)` : ''));
    }
    menus = await page.evaluate(() => window.menusShown);
    check(menus === 0, `Shift+F10 on the slider brings no browser menu (${menus})`);

    // For a screen reader: the open menu is a role=menu element with its
    // items, the browser's focus on the lit one; closed, it is gone and the
    // focus is back on the slider.
    const aria = () => page.evaluate(() => {
      const active = document.activeElement;
      const menus = [...document.querySelectorAll('#kestavar-controls [role="menu"]')];
      return {
        menus: menus.map((m) => [...m.children].map((i) => `${i.getAttribute('role')}:${i.getAttribute('aria-label')}` +
                                                        (i.hasAttribute('aria-checked') ? `=${i.getAttribute('aria-checked')}` : '') +
                                                        (i.hasAttribute('aria-haspopup') ? `>${i.getAttribute('aria-expanded')}` : ''))),
        active: active ? `${active.getAttribute('role')}:${active.getAttribute('aria-label')}` : '',
      };
    });
    await page.keyboard.press('Shift+F10');
    await settle(page);
    let seen = await aria();
    check(seen.menus.length === 1 &&
          // The window's own items; what other parts add stands among them.
          seen.menus[0][0] === 'menuitem:Language>false' &&
          seen.menus[0].includes('menuitemcheckbox:Full screen=false') &&
          seen.menus[0].slice(-2).join() === 'menuitem:Keys,menuitem:About' &&
          seen.menus[0].every((i) => /^menuitem(checkbox|radio)?:/.test(i)),
          `the open menu is a role=menu element with its items: ${JSON.stringify(seen.menus)}`);
    check(seen.active === 'menuitem:Language', `the browser's focus is on the lit item (${seen.active})`);
    await page.keyboard.press('ArrowDown');
    await settle(page);
    seen = await aria();
    check(seen.active === 'menuitemcheckbox:Full screen', `Down: the focus follows (${seen.active})`);
    await page.keyboard.press('ArrowUp');
    await page.keyboard.press('ArrowRight');
    await settle(page);
    seen = await aria();
    const radios = seen.menus[1] || [];
    check(seen.menus.length === 2 && radios.length >= 31 && radios.every((r) => r.startsWith('menuitemradio:')) &&
          radios.filter((r) => r.endsWith('=true')).length === 1 && seen.menus[0][0] === 'menuitem:Language>true',
          `Right: the languages are a second menu of radio items, one checked, and Language says it is expanded ` +
          `(${radios.length} items, ${seen.menus[0] && seen.menus[0][0]})`);
    check(seen.active === radios[0].replace(/=.*/, ''), `the focus is on the first language (${seen.active})`);
    if (!(await page.evaluate(() => typeof window.axe === 'object'))) await page.evaluate(AXE);
    const found = await page.evaluate(async () => (await window.axe.run(document)).violations.map((v) => v.id));
    check(found.length === 0, `axe-core finds no violation with the menu open` + (found.length ? ': ' + found.join('; ') : ''));
    await page.keyboard.press('Escape');
    await page.keyboard.press('Escape');
    await settle(page);
    seen = await aria();
    check(seen.menus.length === 0 && seen.active.startsWith('slider:'),
          `Escape twice: the menu's elements are gone and the focus is back on the slider (${seen.active})`);

    // The Keys note chosen from the menu stays up until a key (the focus
    // going back to the slider says nothing to the program).
    for (const k of ['Shift+F10', 'End', 'ArrowUp', 'Enter']) await page.keyboard.press(k);
    await settle(page);
    const lines2 = ['key Escape', 'key Shift+F10', 'key Down', 'key Escape', 'key Up', 'key Right', 'key Escape',
                    'key Escape', 'key Shift+F10', 'key End', 'key Up', 'key Return'];
    const script = join(outDir, 'keys_note_by_keys.script'), png = join(outDir, 'menu_keys_note_by_keys.expected.png');
    writeFileSync(script, lines2.join('\n') + '\n');
    const env = { ...process.env, KESTAVAR_MONTH: '3', LANG: 'en_US.UTF-8' };
    for (const v of ['LC_ALL', 'LC_TIME', 'LC_NUMERIC', 'LANGUAGE']) delete env[v];
    execFileSync(snapshotTool, [png, script], { env, stdio: ['ignore', 'inherit', 'inherit'] });
    const shown = await canvasPixels(page);
    const count = differing(shown, PNG.sync.read(readFileSync(png)));
    if (count) writeFileSync(join(outDir, 'menu_keys_note_by_keys.page.png'), PNG.sync.write(shown));
    check(count === 0, `the Keys note chosen from the slider shows as in the snapshot` +
          (count ? ` (${count < 0 ? 'size' : count + ' pixels'} differ)` : ''));
    await context.close();
  }
} finally {
  await browser.close();
  await server.close();
}
// Chromium's hint that reading the canvas back often is faster from a canvas
// made for it concerns this test's eight readings, not the page.
const reported = log.filter((line) => !line.includes('willReadFrequently'));
check(reported.length === 0,
      'nothing is reported on the console' + (reported.length ? ':\n  ' + reported.join('\n  ') : ''));
process.exit(check.failures ? 1 : 0);
