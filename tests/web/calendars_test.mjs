// The strip is the Gregorian year in every language, whatever calendar the
// language keeps or its tag names. Under fa-IR (whose people keep the Persian
// solar calendar, the browser's default for it) and under tags that name the
// Persian, Hebrew, Islamic, Buddhist and Japanese calendars:
// - after a press on the map, the status region names the twelve months with
//   the browser's own names for the Gregorian calendar's months in that
//   language (Intl.DateTimeFormat with calendar 'gregory'), January first;
// - the canvas shows what it shows under the same language with the Gregorian
//   calendar named in the tag, pixel for pixel;
// - the current month, with the browser's clock fixed, is the Gregorian month
//   of the local date: on 25 March (the Persian year's first month) and
//   across the turn of the year, 31 December 23:59 to 1 January 00:00.
// First the checks are shown to catch what they are for: under the first
// three calendars the language's own names are other months.
//
// usage: node calendars_test.mjs PAGE-DIR OUT-DIR

import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { canvasPixels, checks, launch, open, pagePoint, serve, settle } from './page.mjs';
import { PNG } from 'pngjs';

const [pageDir, outDir] = process.argv.slice(2);
mkdirSync(outDir, { recursive: true });
const MAP = [300, 150];
const TAGS = ['fa-IR', 'he-IL-u-ca-hebrew', 'ar-EG-u-ca-islamic', 'fa-IR-u-ca-persian',
              'th-TH-u-ca-buddhist', 'ja-JP-u-ca-japanese'];

const check = checks();

// The browser's names for the months of the year, standalone, in `tag`'s
// language; with `calendar`, that calendar's, else the tag's own.
function browserMonthNames(page, tag, calendar) {
  return page.evaluate(([tag, calendar]) => {
    const options = { month: 'long', timeZone: 'UTC' };
    if (calendar) options.calendar = calendar;
    const months = new Intl.DateTimeFormat(tag, options);
    return [...Array(12).keys()].map((m) => months.format(new Date(Date.UTC(2001, m, 15))));
  }, [tag, calendar]);
}

// The same language with the Gregorian calendar named in its tag.
const gregorianTag = (tag) => tag.split('-u-')[0] + '-u-ca-gregory';

function samePixels(a, b) {
  if (a.width !== b.width || a.height !== b.height) return false;
  return Buffer.compare(a.data, b.data) === 0;
}

function save(name, frame) {
  writeFileSync(join(outDir, `${name}.png`), PNG.sync.write(frame));
}

// The page after a press on the map: the canvas and the status region's words.
async function pressed(browser, origin, tag, log) {
  const { page, context } = await open(browser, origin, `?month=3&lang=${tag}`, log);
  const [x, y] = await pagePoint(page, ...MAP);
  await page.mouse.move(x, y);
  await settle(page);
  await page.mouse.down();
  await page.mouse.up();
  await settle(page);
  // A press is said at once; the twelve angles end in "°".
  await page.waitForFunction(() => (document.getElementById('kestavar-status').textContent.match(/°/g) || []).length >= 12,
                             null, { timeout: 20000 });
  const words = await page.evaluate(() => document.getElementById('kestavar-status').textContent);
  const expected = await browserMonthNames(page, tag, 'gregory');
  const own = await browserMonthNames(page, tag, undefined);
  const frame = await canvasPixels(page);
  await context.close();
  return { words, expected, own, frame };
}

const escape = (s) => s.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');

const server = await serve(pageDir);
const log = [];
const browser = await launch();
try {
  for (const tag of TAGS) {
    const shown = await pressed(browser, server.origin, tag, log);
    save(`pressed_${tag}`, shown.frame);
    if (/^(fa-IR|he-IL|ar-EG)/.test(tag))
      check(shown.own[0] !== shown.expected[0],
            `${tag}: the language's own calendar names other months (${shown.own.slice(0, 3).join(', ')}, ...)`);
    // "20° north: January 101.75°, February ..." with each name as the browser writes it.
    const said = new RegExp('^(?:[^:]+: )?' +
      shown.expected.map((n) => escape(n) + ' -?\\d+(?:\\D\\d+)?°').join(', ') + '$');
    check(said.test(shown.words),
          `${tag}: after a press the status region names the Gregorian months: "${shown.words}"` +
          (said.test(shown.words) ? '' : ` (expected ${shown.expected.join(', ')})`));
    const reference = await pressed(browser, server.origin, gregorianTag(tag), log);
    check(samePixels(shown.frame, reference.frame),
          `${tag}: the canvas is the one under ${gregorianTag(tag)}, pixel for pixel`);
  }

  // The current month from the browser's clock, in Tehran's time zone.
  const tehran = { timezoneId: 'Asia/Tehran' };
  async function clockFrame(tag, time) {
    // The clock is fixed before the page opens.
    const context = await browser.newContext({ viewport: { width: 1200, height: 800 }, ...tehran });
    await context.clock.setFixedTime(time);
    const page = await context.newPage();
    page.on('pageerror', (e) => log.push(`page error: ${e.message}`));
    await page.goto(`${server.origin}/?lang=${tag}`);
    await settle(page);
    return { page, context };
  }
  const keys = ['Tab', 'ArrowRight', 'ArrowRight'];
  async function monthFrame(tag, month, pressKeys) {
    const { page, context } = await open(browser, server.origin, `?month=${month}&lang=${tag}`, log, tehran);
    if (pressKeys) {
      for (const key of keys) await page.keyboard.press(key);
      await settle(page);
    }
    const frame = await canvasPixels(page);
    await context.close();
    return frame;
  }

  const tag = 'fa-IR-u-ca-persian';
  // 25 March 2025, 15:30 in Tehran: 5 Farvardin 1404, the Persian year's first month.
  {
    const { page, context } = await clockFrame(tag, Date.parse('2025-03-25T15:30:00+03:30'));
    const persianMonth = await page.evaluate((t) => new Intl.DateTimeFormat(t, { month: 'numeric', numberingSystem: 'latn' }).format(new Date()), tag);
    const frame = await canvasPixels(page);
    await context.close();
    save('clock_2025-03-25', frame);
    const march = await monthFrame(tag, 3, false);
    const first = await monthFrame(tag, 1, false);
    check(!samePixels(march, first), 'the latitudes show March otherwise than January');
    check(samePixels(frame, march) && !samePixels(frame, first),
          `on 25 March in Tehran (the Persian calendar's month ${persianMonth}) the latitudes show March`);
  }
  // 31 December 2025, 23:59:30 in Tehran, then 1 January 2026, 00:00:30: the
  // month is read again when the phase changes.
  {
    const { page, context } = await clockFrame(tag, Date.parse('2025-12-31T23:59:30+03:30'));
    const december = await canvasPixels(page);
    await page.clock.setFixedTime(Date.parse('2026-01-01T00:00:30+03:30'));
    for (const key of keys) await page.keyboard.press(key);
    await settle(page);
    const january = await canvasPixels(page);
    await context.close();
    save('clock_2025-12-31', december);
    save('clock_2026-01-01', january);
    const wantDecember = await monthFrame(tag, 12, false);
    const wantJanuary = await monthFrame(tag, 1, true);
    const decemberAfterKeys = await monthFrame(tag, 12, true);
    check(!samePixels(wantJanuary, decemberAfterKeys), 'the latitudes show January otherwise than December');
    check(samePixels(december, wantDecember), 'at 23:59 on 31 December in Tehran the latitudes show December');
    check(samePixels(january, wantJanuary) && !samePixels(january, decemberAfterKeys),
          'after midnight, at the next change of phase, they show January');
  }
} finally {
  await browser.close();
  await server.close();
}
check(log.length === 0, 'no errors on the page' + (log.length ? ': ' + log.join('; ') : ''));
process.exit(check.failures ? 1 : 0);
