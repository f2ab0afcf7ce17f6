// Lighthouse's scores of the page, on its phone setting (a mid-range phone on
// a slow network, simulated) and its desktop one, against Debian's Chromium:
// performance, accessibility, best practices and SEO, and the measures under
// performance (first contentful and largest paint, layout shift, blocking time,
// speed index). Each setting is run ROUNDS times, the runs taking turns, and
// the medians printed; with several page folders, each round runs them one
// after another, so that before and after are measured side by side. The
// files are served as a real server serves them, gzipped and kept by the
// browser: the phone setting's slow network otherwise takes the module's
// uncompressed size.
// The goals:
//   performance >= 95 on the phone setting, 100 on the desktop one
//   layout shift 0 on both
//   accessibility, best practices and SEO 100
//
// usage: node bench/lighthouse.mjs [PAGE-DIR ...]   (default build/web)

import { execFile } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { dirname, extname, join, normalize } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';

const here = dirname(fileURLToPath(import.meta.url));
const CLI = join(here, '..', 'node_modules', 'lighthouse', 'cli', 'index.js');
const dirs = process.argv.slice(2).length ? process.argv.slice(2) : ['build/web'];
const ROUNDS = Number(process.env.LIGHTHOUSE_ROUNDS || 3);
const QUERY = '?month=3&lang=en-US';
const CATEGORIES = ['performance', 'accessibility', 'best-practices', 'seo'];
const MEASURES = [['first-contentful-paint', 'first contentful paint', 'ms'],
                  ['largest-contentful-paint', 'largest contentful paint', 'ms'],
                  ['cumulative-layout-shift', 'layout shift', ''],
                  ['total-blocking-time', 'blocking time', 'ms'],
                  ['speed-index', 'speed index', 'ms']];

const TYPES = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
                '.wasm': 'application/wasm', '.webmanifest': 'application/manifest+json',
                '.png': 'image/png' };

// Serves `dir` on 127.0.0.1, each file gzipped (level 9) when the browser takes it so.
async function serve(dir) {
  const server = createServer((req, res) => {
    const path = new URL(req.url, 'http://localhost').pathname;
    const file = normalize(join(dir, path === '/' ? 'index.html' : path));
    let body;
    try {
      if (!file.startsWith(normalize(dir))) throw new Error('outside');
      body = readFileSync(file);
    } catch {
      res.writeHead(404).end();
      return;
    }
    const headers = { 'Content-Type': TYPES[extname(file)] || 'application/octet-stream',
                      'Cache-Control': 'max-age=3600', 'Vary': 'Accept-Encoding' };
    if (/\bgzip\b/.test(req.headers['accept-encoding'] || '')) {
      body = gzipSync(body, { level: 9 });
      headers['Content-Encoding'] = 'gzip';
    }
    res.writeHead(200, headers).end(body);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return { origin: `http://127.0.0.1:${server.address().port}`,
           close: () => new Promise((resolve) => { server.close(resolve); server.closeAllConnections(); }) };
}

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

function run(url, preset) {
  const out = mkdtempSync(join(tmpdir(), 'kestavar-lighthouse-'));
  const report = join(out, 'report.json');
  const args = [CLI, url, '--quiet', '--output=json', `--output-path=${report}`,
                `--only-categories=${CATEGORIES.join(',')}`,
                '--chrome-flags=--headless=new --no-sandbox --disable-gpu --no-first-run'];
  if (preset === 'desktop') args.push('--preset=desktop');
  return new Promise((resolve, reject) => {
    execFile(process.execPath, args, {
      env: { ...process.env, CHROME_PATH: process.env.CHROMIUM || '/usr/bin/chromium' },
      maxBuffer: 1 << 26,
    }, (error, stdout, stderr) => {
      try {
        if (error) throw new Error(`lighthouse ${preset}: ${stderr.slice(-2000) || error.message}`);
        const lhr = JSON.parse(readFileSync(report, 'utf8'));
        const result = {};
        for (const c of CATEGORIES) result[c] = Math.round(100 * (lhr.categories[c]?.score ?? 0));
        for (const [id] of MEASURES) result[id] = lhr.audits[id]?.numericValue ?? NaN;
        result.failed = Object.values(lhr.audits)
          .filter((a) => a.score !== null && a.score < 1 && ['binary', 'numeric'].includes(a.scoreDisplayMode) &&
                         !MEASURES.some(([id]) => id === a.id))
          .map((a) => a.id);
        resolve(result);
      } catch (e) {
        reject(e);
      } finally {
        rmSync(out, { recursive: true, force: true });
      }
    });
  });
}

const servers = [];
try {
  for (const dir of dirs) servers.push(await serve(dir));
  const results = dirs.map(() => ({ mobile: [], desktop: [] }));
  for (let round = 0; round < ROUNDS; ++round)
    for (const preset of ['mobile', 'desktop'])
      for (let d = 0; d < dirs.length; ++d)
        results[d][preset].push(await run(`${servers[d].origin}/${QUERY}`, preset));
  for (const preset of ['mobile', 'desktop']) {
    console.log(`Lighthouse 12.2.3, ${preset} (medians of ${ROUNDS} runs): ${dirs.join(' | ')}`);
    const row = (label, values) => console.log(`  ${label.padEnd(28)} ${values.join(' | ')}`);
    for (const c of CATEGORIES)
      row(c, results.map((r) => String(median(r[preset].map((x) => x[c])))));
    for (const [id, label, unit] of MEASURES)
      row(label, results.map((r) => {
        const v = median(r[preset].map((x) => x[id]));
        return unit ? `${v.toFixed(0)} ${unit}` : v.toFixed(3);
      }));
    row('audits not passed', results.map((r) => [...new Set(r[preset].flatMap((x) => x.failed))].join(' ') || '-'));
  }
} finally {
  for (const s of servers) await s.close();
}
