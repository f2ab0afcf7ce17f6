// The page as an installable app that opens with no network, in headless
// Chromium: its icons are the program's, pixel for pixel in whole blocks;
// Chromium's own installability check finds nothing missing; after
// the first load the service worker controls the page; with the browser
// offline and the server gone, a reload opens the page and its first frame
// equals the snapshot tool's, the program's files answered from the kept set
// by the browser itself. Then what a web server's updates do: a new
// version of the page replaces the kept one whole, and a half-updated server
// (new service worker, old files) leaves the kept version as it was.
//
// usage: node offline_test.mjs PAGE-DIR SNAPSHOT-TOOL INSTALLABLE.py SERVICE-WORKER.js.in ICON.png OUT-DIR

import { execFileSync } from 'node:child_process';
import { copyFileSync, cpSync, mkdirSync, mkdtempSync, readFileSync,
         writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { canvasPixels, checks, launchWithProfile, openIn, serve, settle } from './page.mjs';
import { PNG } from 'pngjs';

const [pageDir, snapshotTool, installable, workerTemplate, icon, outDir] = process.argv.slice(2);
mkdirSync(outDir, { recursive: true });

const check = checks();

const QUERY = '?month=3&lang=en-US';
const env = { ...process.env, KESTAVAR_MONTH: '3', LANG: 'en_US.UTF-8' };
for (const v of ['LC_ALL', 'LC_TIME', 'LC_NUMERIC', 'LANGUAGE']) delete env[v];
execFileSync(snapshotTool, [join(outDir, 'offline.expected.png')], { env, stdio: 'inherit' });
const expected = PNG.sync.read(readFileSync(join(outDir, 'offline.expected.png')));

// A copy of the page as a later version: index.html changed, the app's files
// made again from it (as the build makes them).
function laterVersion(from, mark) {
  const dir = mkdtempSync(join(tmpdir(), 'kestavar-page-'));
  cpSync(from, dir, { recursive: true });
  const index = join(dir, 'index.html');
  writeFileSync(index, readFileSync(index, 'utf8').replace('</body>', `<!-- ${mark} -->\n</body>`));
  execFileSync(installable, [dir, icon, workerTemplate], { stdio: 'inherit' });
  return dir;
}

const cacheName = (dir) => /const CACHE = '([^']+)'/.exec(readFileSync(join(dir, 'service-worker.js'), 'utf8'))[1];

// The caches the page's origin holds, and the files in each.
const kept = (page) => page.evaluate(async () => {
  const out = {};
  for (const name of await caches.keys())
    out[name] = (await (await caches.open(name)).keys()).map((r) => new URL(r.url).pathname).sort();
  return out;
});

// The worker has finished with whatever the server now has: installed and
// active, or failed and thrown away.
const updated = (page) => page.evaluate(async () => {
  const registration = await navigator.serviceWorker.getRegistration();
  await registration.update().catch(() => {});
  while (registration.installing || registration.waiting) await new Promise((r) => setTimeout(r, 50));
});

let server = await serve(pageDir);
const port = Number(new URL(server.origin).port);
const context = await launchWithProfile(mkdtempSync(join(tmpdir(), 'kestavar-profile-')));
const log = [];
try {
  const page = await openIn(context, server.origin, QUERY, log);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 20000 });
  check(true, 'after the first load a service worker controls the page');

  const cdp = await context.newCDPSession(page);
  const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
  check(installabilityErrors.length === 0, 'Chromium finds the page installable' +
        (installabilityErrors.length ? ': ' + JSON.stringify(installabilityErrors) : ''));
  const { url: manifestUrl, errors: manifestErrors } = await cdp.send('Page.getAppManifest');
  check(manifestUrl.endsWith('/manifest.webmanifest') && manifestErrors.length === 0,
        `the manifest is read without errors (${JSON.stringify(manifestErrors)})`);

  // The app's icons are the program's 32 x 32 icon with each pixel a block.
  const small = PNG.sync.read(readFileSync(icon));
  for (const size of [192, 512]) {
    const big = PNG.sync.read(readFileSync(join(pageDir, `icon-${size}.png`)));
    const factor = size / small.width;
    let differ = big.width === size && big.height === size ? 0 : -1;
    for (let y = 0; differ >= 0 && y < size; ++y)
      for (let x = 0; x < size; ++x)
        if (big.data.readUInt32BE((y * size + x) * 4) !==
            small.data.readUInt32BE((Math.floor(y / factor) * small.width + Math.floor(x / factor)) * 4)) differ++;
    check(differ === 0, `icon-${size}.png is the program's icon, each pixel ${factor} x ${factor} ` +
          `(${differ < 0 ? 'size differs' : differ + ' pixels differ'})`);
  }

  const first = await kept(page);
  const files = ['/icon-192.png', '/icon-512.png', '/index.html', '/kestavar.js', '/kestavar.wasm',
                 '/manifest.webmanifest'];
  check(JSON.stringify(first) === JSON.stringify({ [cacheName(pageDir)]: files }),
        `the page's files are kept under the name of their contents: ${JSON.stringify(first)}`);

  // No network and no server: the page comes from what the worker kept.
  await server.close();
  await context.setOffline(true);
  await page.reload();
  await settle(page);
  const frame = await canvasPixels(page);
  let differ = frame.width === expected.width && frame.height === expected.height ? 0 : -1;
  for (let i = 0; differ >= 0 && i < frame.data.length; i += 4)
    if (frame.data[i] !== expected.data[i] || frame.data[i + 1] !== expected.data[i + 1] ||
        frame.data[i + 2] !== expected.data[i + 2]) differ++;
  await page.screenshot({ path: join(outDir, 'offline.page.png') });
  if (differ) writeFileSync(join(outDir, 'offline.canvas.png'), PNG.sync.write(frame));
  check(differ === 0, `offline, with the server stopped, a reload shows the first frame of the ` +
        `snapshot (${differ < 0 ? 'size differs' : differ + ' pixels differ'})`);

  // The program's files came from the kept set through the browser's own
  // routing (Chromium's resource timing names the source), not through the
  // worker's fetch handler.
  const sources = await page.evaluate(() => performance.getEntriesByType('resource')
    .filter((e) => /\/kestavar\.(js|wasm)$/.test(e.name))
    .map((e) => `${e.name.split('/').pop()} from ${e.workerFinalSourceType || 'the worker or the network'}`));
  check(sources.length === 2 && sources.every((s) => s.endsWith(' from cache')),
        `the browser answers the program's files from the kept set itself (${sources.join(', ')})`);

  // A new version on the same server replaces the kept one whole.
  const second = laterVersion(pageDir, 'the second version');
  server = await serve(second, port);
  await context.setOffline(false);
  await updated(page);
  await page.reload();
  await settle(page);
  const afterUpdate = await kept(page);
  check(JSON.stringify(afterUpdate) === JSON.stringify({ [cacheName(second)]: files }) &&
        cacheName(second) !== cacheName(pageDir),
        `a new version replaces the kept files, under a new name: ${JSON.stringify(Object.keys(afterUpdate))}`);
  check((await page.content()).includes('the second version'), 'the page is the new version');

  // A half-updated server: a service worker for a third version beside the
  // second version's index.html. Its files do not match their hashes, so it
  // is not installed and the second version stays kept, whole.
  const third = laterVersion(second, 'the third version');
  copyFileSync(join(second, 'index.html'), join(third, 'index.html'));
  await server.close();
  server = await serve(third, port);
  await updated(page);
  const afterHalf = await kept(page);
  check(server.requests.includes('/service-worker.js') && server.requests.includes('/index.html') &&
        JSON.stringify(afterHalf) === JSON.stringify(afterUpdate),
        `a half-updated server: the new worker tried its files, and nothing kept changed: ` +
        `${JSON.stringify(Object.keys(afterHalf))}`);
} finally {
  await context.close();
  await server.close();
}
check(log.every((line) => !line.startsWith('request outside')), 'no request leaves the page\'s origin' +
      (log.length ? ':\n  ' + log.join('\n  ') : ''));
process.exit(check.failures ? 1 : 0);
