// Voicing on the page: the Web Speech API, heard through speech-dispatcher.
//
// Debian's Chromium speaks the Web Speech API through speech-dispatcher when
// started with --enable-speech-dispatcher (without it it has no voices), also
// headless. The test gives it a speech-dispatcher of its own (its own socket
// and configuration), whose generic module writes what it is given to a file:
// "start LANGUAGE TEXT" as an utterance begins and, a second later, "done"
// unless it was cut off (one utterance at a time). Chromium's getVoices()
// stays empty there, but speak() reaches the server.
//
// In English and with ?language=ru: the Speak button is shown, not pressed,
// and nothing is said until it is; pressed, it says the focused slider, then
// the map at once, which cuts the slider off; twenty quick arrows say the
// point once; Enter the twelve months; pressed again, nothing more.
//
// usage: node voicing_test.mjs PAGE-DIR OUT-DIR

import { spawn } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { chromium } from 'playwright-core';
import { checks, serve, settle } from './page.mjs';

const [pageDir, outDir] = process.argv.slice(2);
mkdirSync(outDir, { recursive: true });
const check = checks();
const work = mkdtempSync(join(tmpdir(), 'kestavar-voicing-'));
const said = join(work, 'said.txt');
const conf = join(work, 'conf');
mkdirSync(join(conf, 'modules'), { recursive: true });
writeFileSync(join(conf, 'speechd.conf'), 'AudioOutputMethod "libao"\n' +
  'AddModule "generic" "sd_generic" "generic.conf"\nDefaultModule generic\nDefaultLanguage "en"\n');
writeFileSync(join(conf, 'modules', 'generic.conf'),
  `GenericExecuteSynth "echo start $LANGUAGE \\'$DATA\\' >> ${said}; sleep 1; echo done >> ${said}"\n` +
  'GenericDelimiters "~"\nGenericMaxChunkLength 100000\n' +
  ['en', 'ru'].map((l) => `GenericLanguage "${l}" "${l}" "utf-8"\nAddVoice "${l}" "MALE1" "${l}"\n`).join(''));
const socket = join(work, 'speechd.sock');
// Its pid file of its own too: by default a second server, for another test,
// finds the first one's and does not start.
const server = spawn('speech-dispatcher', ['-s', '-t', '0', '-c', 'unix_socket', '-S', socket, '-C', conf,
                                           '-L', work, '-P', join(work, 'speechd.pid')],
                     { stdio: 'ignore' });

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const lines = () => (existsSync(said) ? readFileSync(said, 'utf8').split('\n').filter((l) => l) : []);
const starts = () => lines().filter((l) => l.startsWith('start '));
const forget = () => rmSync(said, { force: true });
// Until the file has not grown for `ms`.
async function quiet(ms = 1500, timeout = 20000) {
  const end = Date.now() + timeout;
  let seen = lines().length, since = Date.now();
  while (Date.now() < end) {
    await sleep(100);
    const now = lines().length;
    if (now !== seen) { seen = now; since = Date.now(); } else if (Date.now() - since >= ms) return;
  }
}

for (let i = 0; i < 100 && !existsSync(socket); ++i) await sleep(100);
check(existsSync(socket), 'speech-dispatcher listens on its own socket');

const web = await serve(pageDir);
const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true,
  args: ['--no-sandbox', '--disable-gpu', '--no-first-run', '--enable-speech-dispatcher'],
  env: { ...process.env, SPEECHD_ADDRESS: 'unix_socket:' + socket },
});
try {
  for (const [language, query] of [['en', ''], ['ru', '?language=ru']]) {
    forget();
    const context = await browser.newContext({ viewport: { width: 1200, height: 800 } });
    const page = await context.newPage();
    await page.goto(`${web.origin}/${query}`);
    await settle(page);
    const button = await page.evaluate(() => {
      const b = document.getElementById('kestavar-speak');
      return b && { hidden: b.hidden, pressed: b.getAttribute('aria-pressed'), text: b.textContent };
    });
    check(button && !button.hidden && button.pressed === 'false',
          `${language}: the Speak button is shown, not pressed (${JSON.stringify(button)})`);

    // Off: keys make announcements, nothing is said.
    await page.focus('#kestavar-controls [role=slider]');
    await page.keyboard.press('ArrowRight');
    await quiet();
    check(lines().length === 0, `${language}, off: nothing is said (${JSON.stringify(lines())})`);

    // On: the slider, then the map at once, which cuts it off.
    await page.click('#kestavar-speak');
    await page.focus('#kestavar-controls [role=slider]');
    await sleep(200);
    await page.focus('#kestavar-controls [role=application]');
    await quiet();
    const first = lines();
    console.log(`info: ${language}, Speak and the map's focus: ${JSON.stringify(first)}`);
    const pressed = await page.evaluate(() => document.getElementById('kestavar-speak').getAttribute('aria-pressed'));
    check(pressed === 'true', `${language}: pressed, the button says so (${pressed})`);
    const s = first.filter((l) => l.startsWith('start '));
    check(s.length >= 2 && s.every((l) => l.split(' ')[1] === language),
          `${language}: the focused parts are said in ${language} (${JSON.stringify(s)})`);
    check(s.length >= 2 && first[first.length - 1] === 'done' &&
          first.filter((l) => l === 'done').length === 1,
          `${language}: each new utterance cuts off the last, the map's is said to its end`);

    // A run of arrows once it pauses, the press at once.
    forget();
    for (let i = 0; i < 20; ++i) { await page.keyboard.press('ArrowUp'); await sleep(40); }
    await quiet();
    const point = starts();
    console.log(`info: ${language}, 20 arrows: ${JSON.stringify(point)}`);
    check(point.length === 1 && point[0].split(' ')[1] === language,
          `${language}: twenty quick arrows: the point is said once (${JSON.stringify(point)})`);
    forget();
    await page.keyboard.press('Enter');
    await quiet();
    const months = starts();
    console.log(`info: ${language}, Enter: ${JSON.stringify(months)}`);
    check(months.length === 1 && (months[0].match(/°/g) || []).length >= 13,
          `${language}: Enter: the twelve months are said (${JSON.stringify(months)})`);

    // Off again.
    await page.click('#kestavar-speak');
    await quiet();
    forget();
    await page.focus('#kestavar-controls [role=application]');
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('Enter');
    await quiet(2000);
    check(lines().length === 0, `${language}: pressed again: nothing more is said (${JSON.stringify(lines())})`);
    await context.close();
  }
} finally {
  await browser.close();
  await web.close();
  server.kill();
}
console.log(check.failures ? `${check.failures} check(s) failed` : 'all Voicing checks on the page passed');
process.exit(check.failures ? 1 : 0);
