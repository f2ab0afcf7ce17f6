// Month names and decimal separators on the page, read back as a person would.
// After a press on the map under ja-JP, ar-EG, hi-IN, th-TH and fa-IR,
// tesseract reads the strip's twelve names (tests/e2e/strip_ocr.py), held
// against the browser's own names for the Gregorian months in the language;
// no caption shows a box. Under ar-SA
// the browser's decimal separator is the Arabic one (U+066B), which the
// embedded fonts lack: with the machine's fonts the browser draws it, and in
// a browser without an Arabic font the page shows what the snapshot tool
// shows without one: month numbers and a full stop, pixel for pixel.
//
// usage: node month_names_test.mjs PAGE-DIR SNAPSHOT-TOOL OUT-DIR

import { execFileSync, spawnSync } from 'node:child_process';
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { canvasPixels, checks, launch, open, pagePoint, serve, settle } from './page.mjs';
import { PNG } from 'pngjs';

const [pageDir, snapshotTool, outDir] = process.argv.slice(2);
mkdirSync(outDir, { recursive: true });
const here = dirname(fileURLToPath(import.meta.url));
const stripOcr = join(here, '..', 'e2e', 'strip_ocr.py');
const embeddedFonts = join(here, '..', '..', 'assets', 'fonts');
const MAP = [300, 150];

const check = checks();

async function pressed(browser, origin, lang, log) {
  const { page, context } = await open(browser, origin, `?month=3&lang=${lang}`, log);
  const [x, y] = await pagePoint(page, ...MAP);
  await page.mouse.move(x, y);
  await settle(page);
  await page.mouse.down();
  await page.mouse.up();
  await settle(page);
  // The browser's own answers, as the page's language service asks them: the
  // Gregorian calendar's months, whatever calendar the language keeps.
  const locale = await page.evaluate((tag) => {
    const months = new Intl.DateTimeFormat(tag, { calendar: 'gregory', month: 'long', timeZone: 'UTC' });
    const names = [];
    for (let m = 0; m < 12; ++m) names.push(months.format(new Date(Date.UTC(2001, m, 15))));
    const parts = new Intl.NumberFormat(tag).formatToParts(1.5);
    return { names, separator: (parts.find((p) => p.type === 'decimal') || {}).value };
  }, lang);
  const frame = await canvasPixels(page);
  await context.close();
  return { frame, ...locale };
}

// A fontconfig set-up that knows only the program's own two fonts: no
// Japanese, Arabic, Devanagari or Thai anywhere.
function latinOnlyFonts() {
  const dir = join(outDir, 'latin-only');
  mkdirSync(join(dir, 'cache'), { recursive: true });
  const file = join(dir, 'fonts.conf');
  writeFileSync(file, '<?xml version="1.0"?>\n<!DOCTYPE fontconfig SYSTEM "fonts.dtd">\n' +
    `<fontconfig><dir>${embeddedFonts}</dir><cachedir>${join(dir, 'cache')}</cachedir></fontconfig>\n`);
  return file;
}

const server = await serve(pageDir);
const log = [];
let browser = await launch();
try {
  const started = Date.now();
  for (const [lang, language] of [['ja-JP', 'jpn'], ['ar-EG', 'ara'], ['hi-IN', 'hin'], ['th-TH', 'tha'], ['ar-SA', 'ara'],
                                 ['fa-IR', 'fas']]) {
    const shown = await pressed(browser, server.origin, lang, log);
    const png = join(outDir, `page_${lang}.png`);
    writeFileSync(png, PNG.sync.write(shown.frame));
    const ocr = spawnSync(stripOcr, [png, language, shown.names.join(';')], { encoding: 'utf8' });
    const lines = ocr.stdout.trim().split('\n');
    const read = lines.filter((l) => l.includes(' read ')).map((l) => l.split(' read ')[1].split(' for ')[0]);
    console.log(`info: ${lang} read: ${read.join(' ')}`);
    const missed = lines.filter((l) => l.startsWith('--:'));
    const boxes = lines.find((l) => l.startsWith('boxes:'));
    check(ocr.status === 0, `${lang}: the names read back as the browser's own, with no box` +
          (ocr.status === 0 ? '' : ` (${missed.join('; ')}; ${boxes}; ${ocr.stderr.trim()})`));
    if (lang === 'ar-SA')
      check(shown.separator === '\u066B', `ar-SA: the browser's decimal separator is U+066B (${shown.separator})`);
  }
  console.log(`info: six languages read in ${((Date.now() - started) / 1000).toFixed(1)} s`);
} finally {
  await browser.close();
}

// Without an Arabic font anywhere, the page and the snapshot tool agree.
try {
  const fonts = latinOnlyFonts();
  browser = await launch({ ...process.env, FONTCONFIG_FILE: fonts });
  const shown = await pressed(browser, server.origin, 'ar-SA', log);
  const script = join(outDir, 'press.script');
  writeFileSync(script, `move ${MAP.join(' ')}\ndown ${MAP.join(' ')}\nup ${MAP.join(' ')}\n`);
  const png = join(outDir, 'ar-SA_latin_only.expected.png');
  const env = { ...process.env, KESTAVAR_MONTH: '3', LANG: 'ar_SA.UTF-8', FONTCONFIG_FILE: fonts };
  for (const v of ['LC_ALL', 'LC_TIME', 'LC_NUMERIC', 'LANGUAGE']) delete env[v];
  execFileSync(snapshotTool, [png, script], { env, stdio: ['ignore', 'inherit', 'inherit'] });
  const expected = PNG.sync.read(readFileSync(png));
  let differ = 0;
  for (let i = 0; i < expected.data.length; i += 4)
    if (expected.data[i] !== shown.frame.data[i] || expected.data[i + 1] !== shown.frame.data[i + 1] ||
        expected.data[i + 2] !== shown.frame.data[i + 2]) differ++;
  if (differ) writeFileSync(join(outDir, 'ar-SA_latin_only.page.png'), PNG.sync.write(shown.frame));
  check(differ === 0 && expected.width === shown.frame.width,
        `ar-SA without an Arabic font: the page shows the months' numbers and "Degree 101.75", ` +
        `as the snapshot tool does (${differ} pixels differ)`);
} finally {
  await browser.close();
  await server.close();
}
check(log.length === 0, 'no errors on the page' + (log.length ? ': ' + log.join('; ') : ''));
process.exit(check.failures ? 1 : 0);
