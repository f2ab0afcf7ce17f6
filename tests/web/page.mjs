// What the page test and the timing script share: a static server for the
// page that records every request, Debian's Chromium through playwright-core,
// and reading the canvas.

import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { extname, join, normalize } from 'node:path';
import { createRequire } from 'node:module';

const require = createRequire(import.meta.url);
const { chromium } = require('playwright-core');

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
};

// Serves `dir` on 127.0.0.1 (a free port, or `port`); `requests` lists every path asked for.
// `types`: content types by extension in place of the usual ones; `pages`:
// HTML of the test's own by path ('frame.html'), beside the page's files.
// The page's files are also under /visit-N/ for any number N: each such
// folder a place of its own, which no service worker of another controls.
// `inject`: HTML put at the start of the page's <head> (a test's own hook).
// `cache`: the Cache-Control every answer carries (a revisit that may use the
// browser's cache wants one that lets it keep the files).
export async function serve(dir, port = 0, types = {}, pages = {}, inject = '', cache = 'no-store') {
  const requests = [];
  const server = createServer(async (req, res) => {
    requests.push(req.url);
    const path = new URL(req.url, 'http://localhost').pathname.replace(/^\/visit-\d+\//, '/');
    if (Object.hasOwn(pages, path.slice(1))) {
      res.writeHead(200, { 'Content-Type': TYPES['.html'], 'Cache-Control': 'no-store' }).end(pages[path.slice(1)]);
      return;
    }
    const file = normalize(join(dir, path === '/' ? 'index.html' : path));
    if (!file.startsWith(normalize(dir))) {
      res.writeHead(403).end();
      return;
    }
    try {
      let body = await readFile(file);
      if (inject && extname(file) === '.html') body = body.toString().replace('<head>', '<head>' + inject);
      res.writeHead(200, { 'Content-Type': { ...TYPES, ...types }[extname(file)] || 'application/octet-stream',
                           'Cache-Control': cache });
      res.end(body);
    } catch {
      res.writeHead(404).end();
    }
  });
  await new Promise((resolve) => server.listen(port, '127.0.0.1', resolve));
  const origin = `http://127.0.0.1:${server.address().port}`;
  // close() stops the server at once, open connections too: as a server that is gone.
  const close = () => new Promise((resolve) => {
    server.close(resolve);
    server.closeAllConnections();
  });
  return { origin, requests, close };
}

const CHROMIUM = {
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  headless: true,
  // Chromium's own pages off: each new browser context (one per timed
  // load) would otherwise also load the address bar's suggestion popup, two
  // pages of its own user interface, in renderers that compete with ours.
  // A browser the page is opened in has long done that.
  args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
         '--disable-background-networking', '--disable-component-update', '--disable-sync',
         '--disable-features=Translate,MediaRouter,OptimizationHints,' +
           'WebUIOmniboxPopup,WebUIOmniboxAimPopup,WebUIOmniboxFullPopup'],
};
const VIEWPORT = { width: 1200, height: 800 };

// `env`: the browser's environment, when it is not this process's.
export async function launch(env = undefined) {
  return chromium.launch({ ...CHROMIUM, env });
}

// A browser with a profile in `dir`, as a user's: unlike the contexts of
// launch(), which are private windows, it can install the page as an app.
// `options`: Playwright's for the context (serviceWorkers: 'block', say).
export async function launchWithProfile(dir, options = {}) {
  return chromium.launchPersistentContext(dir, { ...CHROMIUM, viewport: VIEWPORT, ...options });
}

// Opens the page and waits until the program has shown its first frame and
// waits for input. `log` collects console errors, page errors and requests
// that leave the page's origin. With `handsOffMs`, nothing is asked of the
// page for that long after it has loaded: asking means running Playwright's
// own script in the page, hundreds of kilobytes on the page's main thread,
// which a timed start must not share its thread with.
export async function open(browser, origin, query, log, contextOptions = {}, handsOffMs = 0) {
  const context = await browser.newContext({ viewport: VIEWPORT, ...contextOptions });
  return { page: await openIn(context, origin, query, log, handsOffMs), context };
}

// open() in a given browser context.
export async function openIn(context, origin, query, log, handsOffMs = 0) {
  const page = await context.newPage();
  page.on('console', (m) => {
    if (m.type() === 'error' || m.type() === 'warning') log.push(`console ${m.type()}: ${m.text()}`);
  });
  page.on('pageerror', (e) => log.push(`page error: ${e.message}`));
  page.on('request', (r) => {
    const url = r.url();
    if (!url.startsWith(origin + '/') && !url.startsWith('data:')) log.push(`request outside the page: ${url}`);
  });
  await page.goto(`${origin}/${query}`);
  if (handsOffMs > 0) await new Promise((resolve) => setTimeout(resolve, handsOffMs));
  await settle(page);
  return page;
}

// Waits until the program has shown its first frame, handled every event and
// waits for more.
export async function settle(page) {
  // Until the program has started, window.kestavar is the canvas of that id.
  await page.waitForFunction(() => window.kestavar && typeof window.kestavar.idle === 'function' &&
                                   window.kestavar.idle(), null,
                             { timeout: 20000, polling: 5 });
}

// The frame the program put on the page, one pixel to the window pixel, as RGBA bytes: a picture
// as pngjs reads and writes it.
export async function canvasPixels(page) {
  const b64 = await page.evaluate(() => {
    const c = window.kestavar.frame();
    const data = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    let s = '';
    for (let i = 0; i < data.length; i += 0x8000)
      s += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
    return [c.width, c.height, btoa(s)];
  });
  return { width: b64[0], height: b64[1], data: Buffer.from(b64[2], 'base64') };
}

// Page coordinates of the middle of window pixel (x, y), at whatever size the
// page shows the window.
export async function pagePoint(page, x, y) {
  const r = await page.evaluate(() => {
    const c = document.getElementById('kestavar').getBoundingClientRect();
    const b = window.kestavar.box();
    return [c.left, c.top, b.width / 965, b.height / 611];
  });
  return [r[0] + (x + 0.5) * r[2], r[1] + (y + 0.5) * r[3]];
}

// The page tests' tally: one line per check, "ok: ..." or "FAIL: ...", and
// check.failures for the exit status.
// How many times the page itself asked its server for the module, from a
// server's log of one visit. Once the program has shown its first frame the
// page's service worker keeps a copy of every file for offline use, fetched
// past the browser's cache (service-worker.js): that copy is the worker's,
// after the page has started, and the log shows it after the worker's own
// script.
export function moduleDownloadsByPage(requests, folder = '') {
  const paths = requests.map((r) => r.split('?')[0]);
  const worker = paths.indexOf(`${folder}/service-worker.js`);
  return paths.slice(0, worker < 0 ? undefined : worker)
    .filter((path) => path === `${folder}/kestavar.wasm`).length;
}

export function checks() {
  const check = (ok, what) => {
    console.log((ok ? 'ok: ' : 'FAIL: ') + what);
    if (!ok) check.failures++;
    return ok;
  };
  check.failures = 0;
  return check;
}
