// Browser tests of what makes the game a web app: the loading progress, a landscape window, and
// the adaptive picture quality. Playing offline is in hosting.test.mjs.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { emulatePhoneNetwork } from '../../tools/browser.mjs';
import { menuShown, openGame, phone, useBrowser } from './support.mjs';

const shared = useBrowser();

test('the progress bar counts the bytes received up to the whole download', async () => {
  const context = await shared.browser.newContext({
    viewport: phone,
    hasTouch: true,
    isMobile: true,
  });
  const page = await context.newPage();
  // A slow phone network, so that the download takes a few seconds.
  const session = await context.newCDPSession(page);
  await emulatePhoneNetwork(session);
  await page.addInitScript(() => {
    window.progressSeen = [];
    new MutationObserver(() => {
      const text = document.getElementById('progress-text')?.textContent;
      if (text && text !== window.progressSeen.at(-1)) window.progressSeen.push(text);
    }).observe(document, { subtree: true, childList: true, characterData: true });
  });
  await page.goto(`${shared.origin}/index.html`);
  await menuShown(page, 60000);
  const seen = await page.evaluate(() => window.progressSeen);
  const readings = seen
    .map((text) => text.match(/([\d,]+) of ([\d,]+) KB/))
    .filter(Boolean)
    .map(([, got, of]) => [Number(got.replace(/,/g, '')), Number(of.replace(/,/g, ''))]);
  assert.ok(readings.length >= 5, `the bar moves while the game downloads: ${seen.join(' | ')}`);
  const total = readings[0][1];
  assert.ok(total > 100, 'the total is the size of the download');
  for (let i = 1; i < readings.length; ++i) {
    assert.ok(readings[i][0] >= readings[i - 1][0], 'the count never goes back');
    assert.equal(readings[i][1], total, 'the total stays');
  }
  assert.equal(readings.at(-1)[0], total, 'it ends at the whole download');
  assert.equal(await page.evaluate(() => document.getElementById('loading').hidden), true);
  await context.close();
});

test('the manifest gives the install sheet its id, language, categories and screenshots', async () => {
  const manifest = await (await fetch(`${shared.origin}/manifest.webmanifest`)).json();
  assert.equal(manifest.id, './');
  assert.equal(manifest.lang, 'en');
  assert.ok(manifest.categories.includes('games'));
  assert.ok(manifest.screenshots.length >= 1);
  for (const screenshot of manifest.screenshots) {
    const response = await fetch(`${shared.origin}/${screenshot.src}`);
    assert.equal(response.status, 200, screenshot.src);
    assert.equal(response.headers.get('content-type'), screenshot.type, screenshot.src);
  }
});

test('in a landscape window the level text and the start button are whole on the screen', async () => {
  for (const viewport of [
    { width: 844, height: 390 },
    { width: 1280, height: 720 },
  ]) {
    const { context, page } = await openGame(shared, { viewport });
    const { screen } = await page.evaluate(() => window.rayrunner.state());
    const where = `${viewport.width}x${viewport.height}`;
    const boxes = {};
    for (const path of ['Canvas/Safe Frame/Level Text', 'Canvas/Safe Frame/Start Hint/Box']) {
      const box = await page.evaluate((p) => window.rayrunner.screenBox(p), path);
      assert.ok(box, `${path} is shown in ${where}`);
      const [left, bottom, right, top] = box;
      assert.ok(
        left >= 0 && bottom >= 0 && right <= screen[0] && top <= screen[1],
        `${path} lies inside the ${screen.join('x')} screen in ${where}: ${box}`,
      );
      boxes[path] = box;
    }
    assert.ok(
      boxes['Canvas/Safe Frame/Level Text'][1] > boxes['Canvas/Safe Frame/Start Hint/Box'][3],
      `the level text stays above the start button in ${where}`,
    );
    await context.close();
  }
});

// The most late frames (a missed refresh: over 25 ms) in any 120 intervals in a row, as the
// quality controller judges them.
const mostLateInAWindow = (times) => {
  const late = times.slice(1).map((t, i) => (t - times[i] > 25 ? 1 : 0));
  let most = 0;
  for (let i = 0, inWindow = 0; i < late.length; ++i) {
    inWindow += late[i] - (i >= 120 ? late[i - 120] : 0);
    most = Math.max(most, inWindow);
  }
  return most;
};

test('the picture quality holds on a fast page and steps down, for good, on a slow one', async () => {
  // At scale factor 1 this machine draws the game at the display's rate with full quality. On
  // a machine too busy for that, a step down is right, and the page's own frame times say so.
  const fast = await openGame(shared, {
    init: () => {
      window.frameTimes = [];
      const tick = (time) => {
        window.frameTimes.push(time);
        requestAnimationFrame(tick);
      };
      requestAnimationFrame(tick);
    },
  });
  await fast.page.touchscreen.tap(phone.width / 2, phone.height * 0.6);
  await fast.page.waitForTimeout(10000);
  const { quality } = await fast.page.evaluate(() => window.rayrunner.state());
  const most = mostLateInAWindow(await fast.page.evaluate(() => window.frameTimes));
  // The game times its frames when its callback runs, the page by the refresh's own clock, so a
  // busy machine's jitter can part the two: only a page that plainly keeps up is judged.
  if (most < 6)
    assert.equal(quality, 0, `full quality on a page that keeps up (${most} late in 120)`);
  await fast.context.close();

  // A page that spends 30 ms of every frame elsewhere misses every other refresh.
  const slow = await openGame(shared, {
    init: () => {
      const burn = () => {
        const until = performance.now() + 30;
        while (performance.now() < until) {
          /* busy */
        }
        requestAnimationFrame(burn);
      };
      requestAnimationFrame(burn);
    },
  });
  await slow.page.waitForFunction(() => window.rayrunner.state().quality > 0, null, {
    timeout: 15000,
  });
  const kept = await slow.page.evaluate(() =>
    Number(localStorage.getItem('rayrunner.PictureQuality')),
  );
  assert.ok(kept > 0, 'the step is kept in the preferences');
  await slow.page.reload();
  await menuShown(slow.page);
  const reloaded = (await slow.page.evaluate(() => window.rayrunner.state())).quality;
  assert.ok(
    reloaded >= kept,
    `the next launch starts at the kept step (${reloaded} after ${kept})`,
  );
  await slow.context.close();
});
