// The page's three engines behind one small driver each, for tests that run
// the same steps in all of them: Chromium (Debian's, through playwright-core),
// Firefox ESR (Debian's firefox-esr, through WebDriver BiDi, which Firefox
// speaks itself) and WebKitGTK (Debian's WebKitWebDriver and the MiniBrowser
// of libwebkit2gtk, through classic WebDriver, under a private X server).
// playwright-core drives only Chromium here: its Firefox and WebKit are
// builds of their own, which Debian's browsers are not.
//
// Each driver: open(url, viewport) loads a page in a fresh tab, evaluate(fn)
// runs the source of a function of the page's window (awaited, its result
// JSON), key(name), move(x, y),
// down(), up() act as a user's keyboard and mouse (page coordinates), errors()
// gives what reached the console, close() ends the browser. One browser per
// engine serves every test.

import { spawn } from 'node:child_process';
import { createServer } from 'node:net';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { createRequire } from 'node:module';
import { launch } from './page.mjs';

const require = createRequire(import.meta.url);
const WebSocket = require('ws');

const WEBDRIVER_KEYS = { End: '\uE010', Home: '\uE011', ArrowLeft: '\uE012', ArrowUp: '\uE013',
                         ArrowRight: '\uE014', ArrowDown: '\uE015', Tab: '\uE004', Enter: '\uE007' };

// A line from a child process's output that says `pattern`, within `ms`.
function waitForLine(child, pattern, ms, what) {
  return new Promise((resolve, reject) => {
    let seen = '';
    const timer = setTimeout(() => reject(new Error(`${what}: nothing after ${ms} ms:\n${seen}`)), ms);
    const look = (chunk) => {
      seen += chunk.toString();
      const m = seen.match(pattern);
      if (m) {
        clearTimeout(timer);
        resolve(m);
      }
    };
    child.stdout.on('data', look);
    child.stderr.on('data', look);
    child.on('exit', (code) => {
      clearTimeout(timer);
      reject(new Error(`${what} ended (${code}):\n${seen}`));
    });
  });
}

const delay = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// A port no one listens on now, for a driver that must be told one.
function freePort() {
  return new Promise((resolve, reject) => {
    const probe = createServer();
    probe.once('error', reject);
    probe.listen(0, '127.0.0.1', () => {
      const { port } = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

// --- Chromium: playwright-core, as the other page tests.
export async function chromium() {
  const browser = await launch();
  let context = null, page = null, errors = [];
  return {
    name: 'Chromium',
    async open(url, viewport) {
      if (context) await context.close();
      errors = [];
      context = await browser.newContext({ viewport: { width: viewport.width, height: viewport.height },
                                           deviceScaleFactor: viewport.ratio || 1 });
      page = await context.newPage();
      page.on('console', (m) => {
        if (m.type() === 'error' || m.type() === 'warning') errors.push(`console ${m.type()}: ${m.text()}`);
      });
      page.on('pageerror', (e) => errors.push(`page error: ${e.message}`));
      await page.goto(url);
    },
    evaluate: (fn) => page.evaluate(`Promise.resolve((${fn})(window)).then((v) => JSON.stringify(v))`).then(JSON.parse),
    key: (name) => page.keyboard.press(name),
    move: (x, y) => page.mouse.move(x, y),
    down: () => page.mouse.down(),
    up: () => page.mouse.up(),
    errors: () => errors,
    async close() {
      await browser.close();
    },
  };
}

// --- Firefox: WebDriver BiDi over a WebSocket, in a profile of its own.
export async function firefox() {
  const profile = mkdtempSync(join(tmpdir(), 'kestavar-firefox-'));
  // Nothing of Firefox's own reaches out or asks anything while the tests run.
  writeFileSync(join(profile, 'user.js'), [
    'user_pref("browser.shell.checkDefaultBrowser", false);',
    'user_pref("datareporting.policy.dataSubmissionEnabled", false);',
    'user_pref("toolkit.telemetry.reportingpolicy.firstRun", false);',
    'user_pref("app.update.disabledForTesting", true);',
    'user_pref("browser.startup.homepage_override.mstone", "ignore");',
    'user_pref("network.captive-portal-service.enabled", false);',
    'user_pref("services.settings.server", "http://127.0.0.1:9/");',
    'user_pref("browser.safebrowsing.update.enabled", false);',
    'user_pref("extensions.update.enabled", false);',
    'user_pref("network.connectivity-service.enabled", false);',
    '',
  ].join('\n'));
  const child = spawn(process.env.FIREFOX || '/usr/bin/firefox-esr',
                      ['--headless', '--no-remote', '--remote-debugging-port=0', '--profile', profile,
                       'about:blank'], { stdio: ['ignore', 'pipe', 'pipe'] });
  const [, address] = await waitForLine(child, /WebDriver BiDi listening on (ws:\/\/[^\s]+)/, 60000, 'Firefox');
  const socket = new WebSocket(`${address}/session`);
  await new Promise((resolve, reject) => {
    socket.once('open', resolve);
    socket.once('error', reject);
  });
  let next = 0, errors = [], context = null, userContext = null;
  const pending = new Map();
  socket.on('message', (text) => {
    const m = JSON.parse(text);
    if (m.id !== undefined && pending.has(m.id)) {
      const { resolve, reject } = pending.get(m.id);
      pending.delete(m.id);
      if (m.type === 'error') reject(new Error(`${m.error}: ${m.message}`));
      else resolve(m.result);
    } else if (m.method === 'log.entryAdded') {
      const e = m.params;
      if ((e.level === 'error' || e.level === 'warn') && (!context || e.source.context === context))
        errors.push(`console ${e.level}: ${e.text}`);
    }
  });
  const send = (method, params = {}) => new Promise((resolve, reject) => {
    const id = ++next;
    pending.set(id, { resolve, reject });
    socket.send(JSON.stringify({ id, method, params }));
  });
  await send('session.new', { capabilities: {} });
  await send('session.subscribe', { events: ['log.entryAdded'] });
  const pointer = { x: 0, y: 0 };
  const pointerActions = (actions) => send('input.performActions', {
    context, actions: [{ type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' }, actions }],
  });
  return {
    name: 'Firefox',
    // Each page in a user context of its own: no service worker or cache
    // of an earlier page's serves it, as in Chromium's fresh contexts.
    async open(url, viewport) {
      const old = context, oldUser = userContext;
      ({ userContext } = await send('browser.createUserContext', {}));
      ({ context } = await send('browsingContext.create', { type: 'tab', userContext }));
      if (old) await send('browsingContext.close', { context: old });
      if (oldUser) await send('browser.removeUserContext', { userContext: oldUser });
      errors = [];
      await send('browsingContext.setViewport', { context, viewport: { width: viewport.width, height: viewport.height },
                                                  devicePixelRatio: viewport.ratio || 1 });
      await send('browsingContext.navigate', { context, url, wait: 'complete' });
    },
    async evaluate(fn) {
      const r = await send('script.evaluate', {
        expression: `Promise.resolve((${fn})(window)).then((v) => JSON.stringify(v))`,
        target: { context }, awaitPromise: true,
      });
      if (r.type === 'exception') throw new Error(r.exceptionDetails.text);
      return JSON.parse(r.result.value);
    },
    key: (name) => send('input.performActions', {
      context, actions: [{ type: 'key', id: 'keys', actions: [{ type: 'keyDown', value: WEBDRIVER_KEYS[name] || name },
                                                              { type: 'keyUp', value: WEBDRIVER_KEYS[name] || name }] }],
    }),
    move(x, y) {
      pointer.x = x;
      pointer.y = y;
      return pointerActions([{ type: 'pointerMove', x: Math.floor(x), y: Math.floor(y), origin: 'viewport' }]);
    },
    down: () => pointerActions([{ type: 'pointerMove', x: Math.floor(pointer.x), y: Math.floor(pointer.y) },
                                { type: 'pointerDown', button: 0 }]),
    up: () => pointerActions([{ type: 'pointerMove', x: Math.floor(pointer.x), y: Math.floor(pointer.y) },
                              { type: 'pointerUp', button: 0 }]),
    errors: () => errors,
    async close() {
      try {
        await Promise.race([send('browser.close'), delay(5000)]);
      } catch {
        // already going
      }
      socket.close();
      child.kill();
      await new Promise((resolve) => (child.exitCode !== null ? resolve() : child.once('exit', resolve)));
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

// --- WebKitGTK: WebKitWebDriver, which starts the MiniBrowser on a private X server.
const MINIBROWSER = '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';

export async function webkit() {
  const xvfb = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1280x1024x24', '-noreset', '-nolisten', 'tcp'],
                     { stdio: ['ignore', 'ignore', 'ignore', 'pipe'] });
  const display = await new Promise((resolve, reject) => {
    xvfb.stdio[3].once('data', (d) => resolve(d.toString().trim()));
    xvfb.once('exit', () => reject(new Error('Xvfb did not start')));
  });
  const port = await freePort();
  const driver = spawn(process.env.WEBKIT_WEBDRIVER || '/usr/bin/WebKitWebDriver', [`--port=${port}`],
                       { env: { ...process.env, DISPLAY: `:${display}` }, stdio: ['ignore', 'pipe', 'pipe'] });
  let output = '';
  driver.stdout.on('data', (d) => { output += d.toString(); });
  driver.stderr.on('data', (d) => { output += d.toString(); });
  const base = `http://127.0.0.1:${port}`;
  const call = async (method, path, body) => {
    for (let attempt = 0; ; ++attempt) {
      try {
        const r = await fetch(base + path, { method, body: body === undefined ? undefined : JSON.stringify(body),
                                             headers: { 'Content-Type': 'application/json' } });
        const answer = await r.json();
        if (answer.value && answer.value.error) throw new Error(`${answer.value.error}: ${answer.value.message}`);
        return answer.value;
      } catch (e) {
        if (attempt > 50 || !/ECONNREFUSED|fetch failed/.test(String(e.cause || e))) throw e;
        await delay(100);
      }
    }
  };
  const session = await call('POST', '/session', {
    capabilities: { alwaysMatch: { 'webkitgtk:browserOptions': {
      binary: process.env.MINIBROWSER || MINIBROWSER,
      args: ['--automation'] } } },
  });
  const s = `/session/${session.sessionId}`;
  const pointer = { x: 0, y: 0 };
  const pointerActions = (actions) => call('POST', `${s}/actions`, {
    actions: [{ type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' }, actions }],
  });
  // The browser window cannot be made narrower than the MiniBrowser's
  // toolbar (447 pixels): a phone's viewport is a frame of its size at the
  // top-left corner of a page of the test server's (framePage), its window
  // the page's.
  let target = 'window';
  return {
    name: 'WebKit',
    async open(url, viewport) {
      await call('POST', `${s}/window/rect`, { width: 1280, height: 1000 });
      if (viewport.width < 800) {
        const u = new URL(url);
        await call('POST', `${s}/url`, { url: `${u.origin}/${FRAME_PAGE}?width=${viewport.width}` +
                                              `&height=${viewport.height}&src=${encodeURIComponent(u.pathname + u.search)}` });
        target = "document.getElementById('page').contentWindow";
        await this.evaluate(`() => new Promise((done) => { const f = document.getElementById('page');
          if (f.contentDocument && f.contentDocument.readyState === 'complete') done(); else f.onload = () => done(); })`);
        target = "document.getElementById('page').contentWindow";
      } else {
        target = 'window';
        await call('POST', `${s}/url`, { url });
      }
    },
    async evaluate(fn) {
      const v = await call('POST', `${s}/execute/async`, {
        script: `const done = arguments[arguments.length - 1];
                 Promise.resolve((${fn})(${target})).then((v) => done(JSON.stringify(v === undefined ? null : v)),
                                                         (e) => done(JSON.stringify({ thrown: String(e) })));`,
        args: [],
      });
      const value = JSON.parse(v);
      if (value && value.thrown) throw new Error(value.thrown);
      return value;
    },
    key: (name) => call('POST', `${s}/actions`, {
      actions: [{ type: 'key', id: 'keys', actions: [{ type: 'keyDown', value: WEBDRIVER_KEYS[name] || name },
                                                     { type: 'keyUp', value: WEBDRIVER_KEYS[name] || name }] }],
    }),
    move(x, y) {
      pointer.x = x;
      pointer.y = y;
      return pointerActions([{ type: 'pointerMove', x: Math.floor(x), y: Math.floor(y), origin: 'viewport' }]);
    },
    down: () => pointerActions([{ type: 'pointerDown', button: 0 }]),
    up: () => pointerActions([{ type: 'pointerUp', button: 0 }]),
    // Classic WebDriver has no console: the page's errors and warnings as
    // CONSOLE_HOOK (served at the top of the page) kept them. WebKit's own
    // warnings about a page do not reach it.
    errors() {
      return this.evaluate('(win) => win.kestavarConsole || ["the console hook is missing"]');
    },
    async close() {
      try {
        await call('DELETE', s);
      } catch {
        // already gone
      }
      driver.kill();
      xvfb.kill();
      await new Promise((resolve) => (driver.exitCode !== null ? resolve() : driver.once('exit', resolve)));
    },
  };
}

export const ENGINES = { chromium, firefox, webkit };

// What the page reports on its console and what it throws, kept where the
// tests can read it, for a driver without a console of its own: the first
// script of the page, served in its <head> by the test's server.
export const CONSOLE_HOOK = `<script>(function() {
  var seen = window.kestavarConsole = [];
  ['error', 'warn'].forEach(function(level) {
    var original = console[level];
    console[level] = function() {
      seen.push('console ' + level + ': ' + Array.prototype.join.call(arguments, ' '));
      return original.apply(console, arguments);
    };
  });
  window.addEventListener('error', function(e) { seen.push('page error: ' + e.message); });
  window.addEventListener('unhandledrejection', function(e) { seen.push('page error: ' + e.reason); });
})();</script>`;

// The page that holds a phone-sized frame for WebKit (served by the test's
// server beside the page's files): the frame at the top-left corner, no border.
export const FRAME_PAGE = 'viewport-frame.html';
export const FRAME_HTML = `<!DOCTYPE html><html><head><meta charset="utf-8"><title>frame</title>
<style>html, body { margin: 0; } iframe { border: 0; display: block; }</style></head><body>
<iframe id="page"></iframe><script>
  const q = new URLSearchParams(location.search), f = document.getElementById('page');
  f.width = q.get('width'); f.height = q.get('height'); f.src = q.get('src');
</script></body></html>`;
