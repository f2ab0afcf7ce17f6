// The page in a chosen language: ?language=de (a BCP 47 tag) sets every word
// of the page and of the window, the page's lang and dir, and the menu of
// languages beside "Full screen" names each in its own words; a choice from
// that menu is kept by the browser and opens the page again in it, the link
// saying so, right to left for Arabic with the window's geography unmirrored.
// The status region and the slider's value text speak the language, axe-core
// finds nothing wrong (CLDR's German per cent has a no-break space), and a language the snapshot tool draws with the
// embedded fonts alone gives the same canvas as the snapshot tool.
//
// The window's words in five more scripts (Cyrillic, Arabic, Devanagari, CJK,
// Thai) are read back from the canvas with tesseract (tests/e2e/words_ocr.py).
//
// usage: node language_test.mjs PAGE-DIR SNAPSHOT-TOOL OUT-DIR SOURCE-DIR

import { execFileSync } from 'node:child_process';
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { join } from 'node:path';
import { canvasPixels, checks, launch, open, serve, settle } from './page.mjs';
import { PNG } from 'pngjs';

const require = createRequire(import.meta.url);
const AXE = readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');
const [pageDir, snapshotTool, outDir, sourceDir] = process.argv.slice(2);
mkdirSync(outDir, { recursive: true });
const check = checks();

async function axeViolations(page, when) {
  if (!(await page.evaluate(() => typeof window.axe === 'object'))) await page.evaluate(AXE);
  const result = await page.evaluate(() => window.axe.run(document));
  const found = result.violations.map((v) => `${v.id} (${v.nodes.map((n) => n.target.join(' ')).join(', ')})`);
  check(found.length === 0, `axe-core finds no violation ${when}` + (found.length ? ': ' + found.join('; ') : ''));
}

// The page's words and language as a reader meets them.
async function pageWords(page) {
  return page.evaluate(() => {
    const menu = document.getElementById('kestavar-language');
    return {
      lang: document.documentElement.lang,
      dir: document.documentElement.dir,
      heading: document.querySelector('h1').textContent,
      canvas: document.getElementById('kestavar').getAttribute('aria-label'),
      keys: document.getElementById('kestavar-keys').textContent,
      full: document.getElementById('kestavar-full').textContent,
      keysButton: (document.getElementById('kestavar-keys-button') || {}).textContent,
      fit: (document.getElementById('kestavar-fit') || {}).textContent,
      share: ['kestavar-copy-link', 'kestavar-save', 'kestavar-speak'].map((id) => (document.getElementById(id) || {}).textContent),
      copied: (document.getElementById('kestavar-copy-link') || { dataset: {} }).dataset.done,
      menuShown: !menu.hidden,
      menuLabel: menu.getAttribute('aria-label'),
      chosen: menu.value,
      options: [...menu.options].map((o) => [o.value, o.textContent, o.lang, o.dir]),
      slider: (document.querySelector('[role="slider"]') || { getAttribute: () => '' }).getAttribute('aria-valuetext'),
      stored: window.localStorage.getItem('kestavar.language'),
      search: window.location.search,
    };
  });
}

async function statusAfterKeys(page, keys) {
  await page.focus('[role="slider"]');
  for (const k of keys) await page.keyboard.press(k);
  await page.waitForTimeout(1500);
  await settle(page);
  return page.evaluate(() => document.getElementById('kestavar-status').textContent);
}

function snapshot(name, language) {
  const png = join(outDir, `${name}.expected.png`);
  const env = { ...process.env, KESTAVAR_MONTH: '3', LANG: 'en_US.UTF-8' };
  for (const v of ['LC_ALL', 'LC_TIME', 'LC_NUMERIC', 'LANGUAGE']) delete env[v];
  execFileSync(snapshotTool, [`--language=${language}`, png], { env, stdio: ['ignore', 'inherit', 'inherit'] });
  return PNG.sync.read(readFileSync(png));
}

function differing(a, b) {
  if (a.width !== b.width || a.height !== b.height) return -1;
  let count = 0;
  for (let i = 0; i < a.data.length; i += 4)
    if (a.data[i] !== b.data[i] || a.data[i + 1] !== b.data[i + 1] || a.data[i + 2] !== b.data[i + 2]) count++;
  return count;
}

const server = await serve(pageDir);
const browser = await launch();
const log = [];
try {
  // Without a choice: the original words, as always, and the menu on "Original".
  let { page, context } = await open(browser, server.origin, '?month=3', log);
  let w = await pageWords(page);
  check(w.lang === 'en' && w.full === 'Full screen' && w.chosen === '' && w.menuShown,
        `without a choice the page keeps its words (lang ${w.lang}, "${w.full}") and its menu shows the original (${JSON.stringify(w.chosen)})`);
  check(w.options.length >= 32 && w.options.some((o) => o[0] === 'de' && o[1] === 'Deutsch' && o[2] === 'de') &&
        w.options.some((o) => o[0] === 'ar' && o[1] === 'العربية' && o[3] === 'rtl') &&
        w.options.some((o) => o[0] === 'zh-Hant' && o[1] === '繁體中文'),
        `the menu names ${w.options.length - 1} languages each in its own words, with its lang and dir`);
  await context.close();

  // ?language=de-DE: German everywhere; the canvas is the snapshot tool's --language=de.
  ({ page, context } = await open(browser, server.origin, '?month=3&language=de-DE', log));
  w = await pageWords(page);
  check(w.lang === 'de' && w.dir === 'ltr', `?language=de-DE sets lang ${w.lang}, dir ${w.dir}`);
  check(w.heading === 'Kestavar: die Phasen des Mondes' && w.full === 'Vollbild' && /Pfeiltasten/.test(w.keys) &&
        /Fenster/.test(w.canvas) && w.menuLabel === 'Sprache' && w.chosen === 'de' &&
        w.keysButton === 'Tasten' && w.fit === 'Einpassen' &&
        w.share.join('|') === 'Link kopieren|Bild speichern|Vorlesen' && w.copied === 'Link kopiert',
        `the page's own words are German ("${w.heading}", "${w.full}", "${w.keysButton}", "${w.fit}", ${w.share.join(', ')}, "${w.copied}", menu "${w.menuLabel}", chosen ${w.chosen})`);
  check(w.slider === 'Zunehmender Mond, 20\u00a0% beleuchtet', `the slider's value text is German: "${w.slider}"`);
  const canvas = await canvasPixels(page);
  const count = differing(canvas, snapshot('de', 'de'));
  if (count) writeFileSync(join(outDir, 'de.page.png'), PNG.sync.write(canvas));
  check(count === 0, `the German canvas equals the snapshot tool's --language=de (${count} pixels differ)`);
  const status = await statusAfterKeys(page, ['ArrowRight']);
  check(/^Zunehmender Mond, \d+\u00a0% beleuchtet$/.test(status), `the status region speaks German: "${status}"`);
  await axeViolations(page, 'in German');

  // Choosing Arabic in the menu: kept by the browser, the link says it, right to left.
  await Promise.all([page.waitForNavigation(), page.selectOption('#kestavar-language', 'ar')]);
  await settle(page);
  w = await pageWords(page);
  check(w.lang === 'ar' && w.dir === 'rtl' && w.stored === 'ar' && /language=ar/.test(w.search),
        `choosing العربية opens the page in it (lang ${w.lang}, dir ${w.dir}, kept "${w.stored}", link ${w.search})`);
  check(w.full === 'ملء الشاشة' && w.menuLabel === 'اللغة' && /^القمر متزايد/.test(w.slider),
        `the Arabic page's words ("${w.full}", menu "${w.menuLabel}", slider "${w.slider}")`);
  const geography = await page.evaluate(() => {
    const c = document.getElementById('kestavar');
    return [getComputedStyle(c).transform, getComputedStyle(c).direction, c.getBoundingClientRect().left];
  });
  check(geography[0] === 'none', `the window is not mirrored (transform ${geography[0]})`);
  await axeViolations(page, 'in Arabic');
  await context.close();

  // A language chosen in the window's own menu (Shift+F10, Language, "d" for
  // Deutsch, Enter) is the page's too, as a choice in the page's menu is: its
  // words, lang and select follow, the window's phase is kept, and so is the
  // choice over a reload.
  ({ page, context } = await open(browser, server.origin, '?month=3&phase=200', log));
  await page.focus('[role="slider"]');
  await page.keyboard.press('Shift+F10');
  await settle(page);
  await page.keyboard.press('ArrowRight');
  await settle(page);
  await page.keyboard.type('d');
  await settle(page);
  await Promise.all([page.waitForNavigation({ timeout: 15000 }).catch(() => {}), page.keyboard.press('Enter')]);
  await settle(page);
  w = await pageWords(page);
  check(w.lang === 'de' && w.dir === 'ltr' && w.full === 'Vollbild' && w.keysButton === 'Tasten' &&
        w.fit === 'Einpassen' && /Pfeiltasten/.test(w.keys) && w.chosen === 'de' && w.stored === 'de' &&
        /language=de/.test(w.search) && /phase=200/.test(w.search) &&
        w.share.join('|') === 'Link kopieren|Bild speichern|Vorlesen',
        `Deutsch chosen in the window's menu is the page's (lang ${w.lang}, "${w.full}", "${w.keysButton}", ` +
        `${w.share.join(', ')}, chosen ${JSON.stringify(w.chosen)}, kept ${w.stored}, link ${w.search})`);
  await page.goto(`${server.origin}/?month=3`);
  await settle(page);
  w = await pageWords(page);
  check(w.lang === 'de' && w.full === 'Vollbild' && w.chosen === 'de',
        `the window menu's choice is kept over a reload (${w.lang}, "${w.full}")`);
  await context.close();

  // A language given twice in a link chooses none, as on the command line:
  // the choice the browser kept stands (here none).
  ({ page, context } = await open(browser, server.origin, '?month=3&language=ar&language=de', log));
  w = await pageWords(page);
  const twiceNote = await page.evaluate(() => document.body.innerText);
  check(w.lang === 'en' && w.full === 'Full screen' && w.chosen === '' && /given twice/.test(twiceNote),
        `?language=ar&language=de opens the page as usual (lang ${w.lang}, "${w.full}", chosen ${JSON.stringify(w.chosen)})`);
  await context.close();
  ({ page, context } = await open(browser, server.origin, '?month=3&language=xx-invalid', log));
  const badNote = await page.evaluate(() => document.body.innerText);
  check(/no language "xx-invalid"/.test(badNote) && !/--help/.test(badNote),
        `a link's unknown language is said without --help: ${JSON.stringify(badNote.split('\n').filter((l) => /language/.test(l)))}`);
  await context.close();

  // The kept choice without a link; a link's language wins over it; an unknown one changes nothing.
  context = await browser.newContext();
  page = await context.newPage();
  await page.goto(`${server.origin}/?month=3`);
  await page.evaluate(() => window.localStorage.setItem('kestavar.language', 'ja'));
  await page.goto(`${server.origin}/?month=3`);
  await settle(page);
  w = await pageWords(page);
  check(w.lang === 'ja' && w.full === '全画面', `the browser's kept choice opens the page in Japanese (${w.lang}, "${w.full}")`);
  await page.goto(`${server.origin}/?month=3&language=fr`);
  await settle(page);
  w = await pageWords(page);
  check(w.lang === 'fr' && w.full === 'Plein écran', `a link's ?language=fr wins over the kept choice (${w.lang})`);
  await page.evaluate(() => window.localStorage.removeItem('kestavar.language'));
  await page.goto(`${server.origin}/?month=3&language=xx-nonsense`);
  await settle(page);
  w = await pageWords(page);
  check(w.lang === 'en' && w.full === 'Full screen', `an unknown ?language= opens the page as usual (${w.lang})`);
  await context.close();
  // Every script read back from the canvas, as the browser's own fonts and shaper draw it.
  for (const [tag, model] of [['ru', 'rus'], ['ar', 'ara'], ['hi', 'hin'], ['ja', 'jpn'], ['th', 'tha']]) {
    ({ page, context } = await open(browser, server.origin, `?month=3&language=${tag}`, log));
    const png = join(outDir, `page_${tag}.png`);
    writeFileSync(png, PNG.sync.write(await canvasPixels(page)));
    await context.close();
    let said = '', ok = true;
    try {
      said = execFileSync('/usr/bin/python3', [join(sourceDir, 'tests', 'e2e', 'words_ocr.py'), png, tag, model, sourceDir],
                          { encoding: 'utf8' });
    } catch (e) {
      said = String(e.stdout || e.message);
      ok = false;
    }
    const lines = said.trim().split('\n');
    check(ok, `page ${tag}: ${lines.slice(-1)[0]}; ${lines.slice(-2)[0]}`);
    if (!ok) console.log(said);
  }
  check(log.length === 0, 'nothing on the console' + (log.length ? ': ' + log.join('; ') : ''));
} finally {
  await browser.close();
  await server.close();
}
process.exit(check.failures ? 1 : 0);
