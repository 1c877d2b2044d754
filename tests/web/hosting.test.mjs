// Browser tests of the site on the hosts it meets: a new build deployed behind a host that lets
// browsers keep scripts for a day, two copies of the game on one host played without it, and a
// stock static host that neither compresses nor knows the code's type.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { promises as fs } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { startServer } from '../../tools/serve.mjs';
import { menuShown, phone, site, useBrowser } from './support.mjs';

const shared = useBrowser();

// A host that can be stopped, as a network gone stops it: every connection is cut.
async function host(root, options = {}) {
  const server = await startServer({ root, port: 0, host: '127.0.0.1', ...options });
  return {
    origin: `http://127.0.0.1:${server.address().port}`,
    stop: () => {
      server.close();
      server.closeAllConnections();
    },
  };
}

async function scratch(t) {
  const dir = await fs.mkdtemp(path.join(os.tmpdir(), 'rayrunner-host-'));
  t.after(() => fs.rm(dir, { recursive: true, force: true }));
  return dir;
}

async function until(condition, what, timeout = 30000) {
  for (const end = Date.now() + timeout; !(await condition());) {
    if (Date.now() > end) throw new Error(`${what}: not within ${timeout / 1000} s`);
    await new Promise((resolve) => setTimeout(resolve, 200));
  }
}

const newContext = () =>
  shared.browser.newContext({ viewport: phone, hasTouch: true, isMobile: true });

async function launch(context, url) {
  const page = await context.newPage();
  await page.goto(url);
  await menuShown(page);
  return page;
}

// The page once its service worker has kept the site and answers its requests.
const controlled = (page) =>
  page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 30000 });

// The built site marked as build `id` in its script and in its code (a custom section, which
// the code's loading ignores), finished again as the build finishes it.
async function markedBuild(dir, id) {
  await fs.cp(site, dir, { recursive: true, filter: (file) => !/\.(gz|br)$/.test(file) });
  await fs.appendFile(path.join(dir, 'rayrunner.js'), `\nwindow.scriptBuild = '${id}';\n`);
  const name = Buffer.from('build');
  const payload = Buffer.concat([Buffer.from([name.length]), name, Buffer.from(id)]);
  await fs.appendFile(
    path.join(dir, 'rayrunner.wasm'),
    Buffer.concat([Buffer.from([0, payload.length]), payload]),
  );
  execFileSync(process.execPath, ['tools/finish-site.mjs', dir, 'web']);
}

// Which build each part of a launch came from: the script, and the code as it was instantiated.
const recordCodeBuild = () => {
  const instantiate = WebAssembly.instantiate;
  WebAssembly.instantiate = function (module, ...rest) {
    if (module instanceof WebAssembly.Module) {
      const [section] = WebAssembly.Module.customSections(module, 'build');
      window.codeBuild = section ? new TextDecoder().decode(section) : 'unmarked';
    }
    return instantiate.call(this, module, ...rest);
  };
};
const builds = (page) =>
  page.evaluate(() => ({ script: window.scriptBuild, code: window.codeBuild }));

test('after a new build is deployed every launch runs one build whole, then the new one', async (t) => {
  const dir = await scratch(t);
  const live = path.join(dir, 'live');
  await Promise.all(['A', 'B'].map((id) => markedBuild(path.join(dir, id), id)));
  await fs.cp(path.join(dir, 'A'), live, { recursive: true });
  // Scripts kept a day without asking, everything else revalidated: a browser's HTTP cache then
  // holds an earlier build's script beside a later build's code.
  const served = await host(live, { maxAge: { '.js': 86400 } });
  t.after(served.stop);
  const context = await newContext();
  t.after(() => context.close());
  await context.addInitScript(recordCodeBuild);

  const first = await launch(context, `${served.origin}/`);
  assert.deepEqual(await builds(first), { script: 'A', code: 'A' });
  await controlled(first);
  const [cacheA] = await first.evaluate(() => caches.keys());
  await first.close();

  await fs.cp(path.join(dir, 'B'), live, { recursive: true });
  const seen = [];
  for (let run = 0; run < 4 && seen.at(-1)?.script !== 'B'; ++run) {
    const page = await launch(context, `${served.origin}/`);
    seen.push(await builds(page));
    // The new build's worker installs in the background, and takes over once the page is closed.
    await until(
      () =>
        page.evaluate(
          (old) => caches.keys().then((names) => names.some((name) => name !== old)),
          cacheA,
        ),
      'the new build is kept',
    );
    await page.close();
  }
  for (const launched of seen)
    assert.equal(launched.script, launched.code, `one build whole: ${JSON.stringify(seen)}`);
  assert.equal(seen.at(-1).script, 'B', `the new build comes: ${JSON.stringify(seen)}`);
  const last = await launch(context, `${served.origin}/`);
  assert.equal((await last.evaluate(() => caches.keys())).length, 1, 'the old build is deleted');
});

test('two copies of the game on one host each open without the host', async (t) => {
  const dir = await scratch(t);
  for (const copy of ['first', 'second'])
    await fs.cp(site, path.join(dir, copy), { recursive: true });
  const served = await host(dir);
  const context = await newContext();
  t.after(() => context.close());
  const pages = [];
  for (const copy of ['first', 'second']) {
    const page = await launch(context, `${served.origin}/${copy}/`);
    await controlled(page);
    pages.push(page);
  }
  const caches = await pages[0].evaluate(() => caches.keys());
  assert.equal(caches.length, 2, `a cache for each copy: ${caches}`);
  served.stop();
  for (const page of pages) {
    const problems = [];
    page.on('pageerror', (error) => problems.push(String(error)));
    await page.reload();
    await menuShown(page);
    assert.deepEqual(problems, [], page.url());
  }
});

test('from a stock host the page fetches the gzip copies, unpacks them and runs the code sent as octet-stream', async (t) => {
  const served = await host(site, {
    compress: false,
    types: { '.wasm': 'application/octet-stream' },
  });
  t.after(served.stop);
  const context = await newContext();
  t.after(() => context.close());
  const page = await context.newPage();
  const session = await context.newCDPSession(page);
  await session.send('Network.enable');
  // A network slower than the machine, as every real one is: a file the page turns from
  // stops arriving.
  await session.send('Network.emulateNetworkConditions', {
    offline: false,
    latency: 20,
    downloadThroughput: 4e6,
    uploadThroughput: 1e6,
  });
  // Every byte that arrives, of cancelled answers too.
  let received = 0;
  session.on('Network.dataReceived', ({ encodedDataLength }) => {
    received += encodedDataLength;
  });
  await page.goto(`${served.origin}/`);
  await menuShown(page);

  const size = async (file) => (await fs.stat(path.join(site, file))).size;
  let packed = (await size('index.html')) + (await size('download.js'));
  let raw = packed;
  for (const file of ['rayrunner.wasm', 'rayrunner.data', 'rayrunner.js']) {
    packed += await size(`${file}.gz`);
    raw += await size(file);
  }
  // A little of each file as it is arrives before the page turns to its copy.
  assert.ok(
    received < packed + 64 * 1024,
    `about the gzip copies' ${packed} bytes come, not the files' ${raw}: ${received}`,
  );

  // What the service worker keeps from this host is what the page unpacks.
  await controlled(page);
  served.stop();
  await page.reload();
  await menuShown(page);
});
