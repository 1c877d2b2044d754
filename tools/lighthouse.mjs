// An outside audit of the served web build: Lighthouse in its default mobile mode (a phone's
// screen, simulated slow 4G and a slower processor) against the site on 127.0.0.1, in Debian's
// Chromium. Prints the figures that matter for the game's first impression, as the median and
// range of several runs.
//   node tools/lighthouse.mjs [SITE_DIR] [--runs N]     (default build/web/site, 3 runs)
// Lighthouse is an optional package that the tests do without: `npm install` (not `npm ci
// --omit=optional`, as ./test runs it) brings it.
import path from 'node:path';
import lighthouse from 'lighthouse';
import { launchChromium } from './browser.mjs';
import { startServer } from './serve.mjs';

const args = process.argv.slice(2);
const runsAt = args.indexOf('--runs');
const runs = runsAt >= 0 ? Number(args.splice(runsAt, 2)[1]) : 3;
const site = path.resolve(args[0] ?? 'build/web/site');
const server = await startServer({ root: site, port: 0, host: '127.0.0.1' });
const port = 9300 + Math.floor(Math.random() * 500);
// The driver switches the back/forward cache off for its tests; the audit is of the page's own
// use of it.
const browser = await launchChromium(
  [`--remote-debugging-port=${port}`],
  ['--disable-back-forward-cache'],
);

const figures = {
  'speed index (s)': (lhr) => lhr.audits['speed-index'].numericValue / 1000,
  'first contentful paint (s)': (lhr) => lhr.audits['first-contentful-paint'].numericValue / 1000,
  'total blocking time (ms)': (lhr) => lhr.audits['total-blocking-time'].numericValue,
  // null when an audit it needs has no value (a page drawn on a canvas has no largest paint)
  performance: (lhr) =>
    lhr.categories.performance.score === null ? null : lhr.categories.performance.score * 100,
  accessibility: (lhr) => lhr.categories.accessibility.score * 100,
  'best practices': (lhr) => lhr.categories['best-practices'].score * 100,
  SEO: (lhr) => lhr.categories.seo.score * 100,
};
let version = '';
const values = Object.fromEntries(Object.keys(figures).map((name) => [name, []]));
const failing = new Set();
try {
  for (let run = 0; run < runs; ++run) {
    const { lhr } = await lighthouse(`http://127.0.0.1:${server.address().port}/index.html`, {
      port,
      output: 'json',
      logLevel: 'error',
      onlyCategories: ['performance', 'accessibility', 'best-practices', 'seo'],
    });
    version = lhr.lighthouseVersion;
    for (const [name, read] of Object.entries(figures)) values[name].push(read(lhr));
    for (const audit of Object.values(lhr.audits)) {
      if (audit.score !== null && audit.score < 1 && audit.scoreDisplayMode === 'binary')
        failing.add(audit.title);
    }
  }
} finally {
  await browser.close();
  server.close();
}
const median = (list) => [...list].sort((a, b) => a - b)[Math.floor(list.length / 2)];
const shown = (v) => (Number.isInteger(v) ? String(v) : v.toFixed(2));
console.log(`Lighthouse ${version} mobile, ${runs} runs: median (range)`);
for (const [name, all] of Object.entries(values)) {
  const list = all.filter((v) => typeof v === 'number' && Number.isFinite(v));
  if (list.length === 0) {
    console.log(`${name.padEnd(30)} ${'n/a'.padStart(7)}`);
    continue;
  }
  console.log(
    `${name.padEnd(30)} ${shown(median(list)).padStart(7)}  (${shown(Math.min(...list))}-${shown(Math.max(...list))})`,
  );
}
if (failing.size > 0) console.log(`audits not passed: ${[...failing].join('; ')}`);
