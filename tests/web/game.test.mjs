// Browser tests of the web build: Debian's Chromium driven by playwright-core against the build
// served on 127.0.0.1, in a phone-sized touch context.
//   node --test tests/web/      (WEB_SITE points at the built site, default build/web/site)
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { promises as fs } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { gzipSync } from 'node:zlib';
import { sweepRoadByTouch } from '../../tools/browser-replay.mjs';
import { startServer } from '../../tools/serve.mjs';
import {
  centreOf,
  menuShown,
  openGame as openGameIn,
  phone,
  site,
  useBrowser,
} from './support.mjs';

const shared = useBrowser();
const openGame = () => openGameIn(shared);

const gameState = (page) => page.evaluate(() => window.rayrunner.state());

// The canvas shows more than one colour: something was drawn.
async function distinctColours(page) {
  const shot = await page.screenshot();
  const { PNG } = await import('./png.mjs');
  const image = PNG.decode(shot);
  const seen = new Set();
  for (let y = 0; y < image.height; y += 16) {
    for (let x = 0; x < image.width; x += 16) {
      const i = (y * image.width + x) * 4;
      seen.add((image.data[i] << 16) | (image.data[i + 1] << 8) | image.data[i + 2]);
    }
  }
  return seen.size;
}

test('the page loads and draws a frame that is not blank', async () => {
  const { context, page, problems } = await openGame();
  await page.waitForTimeout(500);
  assert.ok((await distinctColours(page)) > 20, 'the first frames show a scene, not one colour');
  assert.deepEqual(problems, []);
  const hidden = await page.evaluate(() => document.getElementById('loading').hidden);
  assert.equal(hidden, true, 'the loading indicator is gone');
  await context.close();
});

// The page warms the GPU up in a worker while the game loads; where it cannot, the game asks for
// its context without it.
test('the game starts and draws where the page cannot warm the GPU up in a worker', async () => {
  const cases = {
    'no canvas in workers': () => {
      delete window.OffscreenCanvas;
    },
    'no workers allowed': () => {
      window.Worker = class {
        constructor() {
          throw new DOMException('no workers here', 'SecurityError');
        }
      };
    },
    'the worker not found': () => {
      const Found = window.Worker;
      window.Worker = class extends Found {
        constructor() {
          super('no-such-worker.js');
        }
      };
    },
  };
  for (const [name, init] of Object.entries(cases)) {
    const { context, page } = await openGameIn(shared, { init });
    await page.waitForTimeout(300);
    assert.ok((await distinctColours(page)) > 20, `${name}: the menu is drawn`);
    await context.close();
  }
});

test('each launch plays from a seed of its own, which the address can name', async () => {
  const seeds = [];
  for (const query of ['', '', '?seed=7']) {
    const { context, messages } = await openGameIn(shared, { query });
    seeds.push(messages.map((line) => /\bseed (\d+)$/.exec(line)?.[1]).find(Boolean));
    await context.close();
  }
  assert.ok(seeds[0] && seeds[1], `the seed is logged: ${seeds}`);
  assert.notEqual(seeds[0], seeds[1], 'two launches, two seeds');
  assert.equal(seeds[2], '7');
});

test('a tap starts the level', async () => {
  const { context, page } = await openGame();
  await page.touchscreen.tap(phone.width / 2, phone.height * 0.6);
  await page.waitForFunction(() => window.rayrunner.state().state === 'Gameplay', null, {
    timeout: 10000,
  });
  await context.close();
});

// The loading screen is all there is until the first frame: a tap on it, or Space, starts
// nothing, however far the start has gone, and the menu takes the player's first tap once seen.
test('taps and keys during loading are ignored, and the menu then takes a tap', async () => {
  const { context, page, problems } = await openGameIn(shared, {
    init: () => {
      window.tapsDuringLoading = 0;
      const tapWhileLoading = () => {
        const loading = document.getElementById('loading');
        if (loading?.hidden) return clearInterval(timer);
        if (!loading) return;
        const target = document.elementFromPoint(innerWidth / 2, innerHeight * 0.6);
        const at = { clientX: innerWidth / 2, clientY: innerHeight * 0.6 };
        for (const type of ['touchstart', 'touchend']) {
          const touch = new Touch({ identifier: 1, target, ...at });
          const touches = type === 'touchstart' ? [touch] : [];
          target.dispatchEvent(
            new TouchEvent(type, { bubbles: true, touches, changedTouches: [touch] }),
          );
        }
        for (const type of ['keydown', 'keyup']) {
          window.dispatchEvent(new KeyboardEvent(type, { key: ' ', bubbles: true }));
        }
        ++window.tapsDuringLoading;
      };
      const timer = setInterval(tapWhileLoading, 5);
    },
  });
  assert.ok((await page.evaluate(() => window.tapsDuringLoading)) > 0);
  await page.waitForTimeout(500);
  assert.equal((await gameState(page)).state, 'MainMenu', 'the level waits for a tap on the menu');
  await page.touchscreen.tap(phone.width / 2, phone.height * 0.6);
  await page.waitForFunction(() => window.rayrunner.state().state === 'Gameplay', null, {
    timeout: 10000,
  });
  assert.deepEqual(problems, []);
  await context.close();
});

// Phones' browsers take a page's WebGL context away, after a long while in the background
// most often, with everything in it.
test('a lost WebGL context pauses the level under a message; given back, the level is drawn on from where it was', async () => {
  const { context, page, problems } = await openGame();
  await page.touchscreen.tap(phone.width / 2, phone.height * 0.6);
  await page.waitForFunction(() => window.rayrunner.state().state === 'Gameplay');
  const road = () => page.evaluate(() => window.rayrunner.position('Road')[2]);
  const start = await road();
  await page.waitForTimeout(1000);
  await page.evaluate(() => {
    window.contextControl = document
      .getElementById('canvas')
      .getContext('webgl2')
      .getExtension('WEBGL_lose_context');
    window.contextControl.loseContext();
  });
  const message = page.locator('#paused');
  await message.waitFor({ state: 'visible', timeout: 5000 });
  const lostAt = await road();
  assert.notEqual(lostAt, start, 'the road had rolled');
  await page.waitForTimeout(700);
  assert.equal(await road(), lostAt, 'the level waits while the picture is gone');

  await page.evaluate(() => window.contextControl.restoreContext());
  await message.waitFor({ state: 'hidden', timeout: 5000 });
  await page.waitForFunction((at) => window.rayrunner.position('Road')[2] !== at, lostAt);
  assert.equal((await gameState(page)).state, 'Gameplay');
  assert.ok(
    Math.abs((await road()) - start) > Math.abs(lostAt - start),
    'the road rolls on from where it stopped',
  );
  assert.ok((await distinctColours(page)) > 20, 'the scene is drawn again');
  assert.deepEqual(problems, []);
  await context.close();
});

test('a touch drag reaches the game as the pointer', async () => {
  const { context, page } = await openGame();
  const session = await context.newCDPSession(page);
  const touch = (type, x, y) =>
    session.send('Input.dispatchTouchEvent', {
      type,
      touchPoints: type === 'touchEnd' ? [] : [{ x, y }],
    });
  await touch('touchStart', 100, 700);
  await page.waitForFunction(() => window.rayrunner.state().pointer.held === true);
  for (let x = 110; x <= 300; x += 20) await touch('touchMove', x, 700);
  await page.waitForFunction(() => window.rayrunner.state().pointer.x > 250);
  const during = await gameState(page);
  assert.ok(Math.abs(during.pointer.y - (phone.height - 700)) < 2, 'y counts from the bottom');
  await touch('touchEnd', 300, 700);
  await page.waitForFunction(() => window.rayrunner.state().pointer.held === false);
  await context.close();
});

// The steering bound, as the first level's machine template sets it.
async function steeringClamp() {
  const template = JSON.parse(await fs.readFile('scenes/templates/machine.json', 'utf8'));
  const machine = template.children.find((child) => child.name === 'Machine');
  return machine.components.find((c) => c.type === 'PlayerMovementController')._horizontalClamp;
}

test('a touch drag steers the machine its way and never past the clamp', async () => {
  const clamp = await steeringClamp();
  const { context, page, problems } = await openGame();
  await page.touchscreen.tap(phone.width / 2, phone.height * 0.6);
  await page.waitForFunction(() => window.rayrunner.state().state === 'Gameplay');
  const session = await context.newCDPSession(page);
  const touch = (type, x) =>
    session.send('Input.dispatchTouchEvent', {
      type,
      touchPoints: type === 'touchEnd' ? [] : [{ x, y: 600 }],
    });
  const machineX = () => page.evaluate(() => window.rayrunner.position('Player/Machine')[0]);
  const centre = phone.width / 2;
  assert.equal(await machineX(), 0, 'the machine starts on the centre line');

  // Past 40 % of the width to the right, in steps as a finger moves, then held.
  await touch('touchStart', centre);
  for (let x = centre; x <= centre + 0.45 * phone.width; x += 12) await touch('touchMove', x);
  await page.waitForFunction(
    (bound) => window.rayrunner.position('Player/Machine')[0] > bound - 0.05,
    clamp,
    { timeout: 10000 },
  );
  await page.waitForTimeout(300);
  assert.ok((await machineX()) <= clamp, 'held at the right bound');

  // Back across to the left of the press, in the same drag.
  for (let x = centre + 0.45 * phone.width; x >= centre - 0.45 * phone.width; x -= 12) {
    await touch('touchMove', x);
  }
  await page.waitForFunction(
    (bound) => window.rayrunner.position('Player/Machine')[0] < -bound + 0.05,
    clamp,
    { timeout: 10000 },
  );
  await page.waitForTimeout(300);
  assert.ok((await machineX()) >= -clamp, 'held at the left bound');
  await touch('touchEnd', centre - 0.45 * phone.width);
  await page.waitForFunction(() => window.rayrunner.state().pointer.held === false);
  await page.waitForTimeout(100); // the step that consumes the last drag
  const released = await machineX();
  await page.waitForTimeout(300);
  assert.equal(await machineX(), released, 'a release leaves the machine where it is');
  assert.equal(await page.evaluate(() => window.rayrunner.position('No Such Object')), null);
  assert.deepEqual(problems, []);
  await context.close();
});

// The in-game restart button sits at the right edge of the 1080-wide reference, 36 units in and
// 244 down from the top (below the duel's bar), 170 units square, once it has slid in.
test('the restart button mid-level reports a restart and reloads the level', async () => {
  const { context, page, problems } = await openGame();
  const reports = [];
  page.on('console', (message) => {
    if (message.text().includes('analytics level_end')) reports.push(message.text());
  });
  await page.touchscreen.tap(phone.width / 2, phone.height * 0.6);
  await page.waitForFunction(() => window.rayrunner.state().state === 'Gameplay');
  await page.waitForTimeout(1500); // it slides in, and a second of play passes
  const unit = phone.width / 1080;
  await page.touchscreen.tap(phone.width - (36 + 85) * unit, (244 + 85) * unit);
  await page.waitForFunction(() => window.rayrunner.state().state === 'MainMenu', null, {
    timeout: 10000,
  });
  assert.equal(reports.length, 1);
  assert.match(reports[0], /level=level_1 result=2 time=[0-9]+ /);
  assert.equal((await gameState(page)).level, 1);
  assert.deepEqual(problems, []);
  await context.close();
});

// A full storage refuses every write but still reads: the stored level plays, the failed save
// is reported once, and play goes on.
test('a full storage still gives the stored level, and a failed save is reported once', async () => {
  const { context, page, problems } = await openGameIn(shared, {
    init: () => {
      window.localStorage.setItem('rayrunner.CurrentLevel', '4');
      Storage.prototype.setItem = () => {
        throw new DOMException('the quota is used up', 'QuotaExceededError');
      };
    },
  });
  assert.equal((await gameState(page)).level, 4);
  await page.touchscreen.tap(phone.width / 2, phone.height * 0.6);
  await page.waitForFunction(() => window.rayrunner.state().state === 'Gameplay');
  assert.ok(problems.filter((problem) => problem.includes('cannot save')).length <= 1, problems);
  assert.deepEqual(
    problems.filter((problem) => !problem.includes('cannot save')),
    [],
  );
  await context.close();
});

test('a reload keeps the stored level', async () => {
  const { context, page } = await openGame();
  assert.equal((await gameState(page)).level, 1, 'a first launch plays level 1');
  await page.evaluate(() => window.localStorage.setItem('rayrunner.CurrentLevel', '3'));
  await page.reload();
  await page.waitForFunction(() => window.rayrunner?.state().state === 'MainMenu');
  assert.equal((await gameState(page)).level, 3);
  await page.reload();
  await page.waitForFunction(() => window.rayrunner?.state().state === 'MainMenu');
  assert.equal((await gameState(page)).level, 3);
  await context.close();
});

// Copies of the site with the level file damaged in the download: the game says which file it
// could not load, on the page. A malformed file is reported by the loader's exceptions, which
// must work in WebAssembly too.
test('a level scene missing from the download or malformed in it is shown on the page', async () => {
  const damages = [
    {
      what: 'missing',
      file: 'rayrunner.js',
      damage: (text) => text.replaceAll('/scenes/level1.json', '/scenes/levelX.json'),
    },
    {
      what: 'malformed',
      file: 'rayrunner.data',
      damage: (data, script) => {
        // The packed files' places are listed in the script (its keys unquoted once minified);
        // the level comes in its packed form, whose first byte starts a CBOR map, and a "break"
        // byte where its first key should be spoils it (the rest of the file is left over).
        const entry = script.match(/"?filename"?:"\/data\/scenes\/level1\.json","?start"?:(\d+)/);
        assert.ok(entry, 'the download lists the level file');
        const start = Number(entry[1]);
        assert.ok(data[start] >= 0xa0 && data[start] < 0xc0, 'the level is packed');
        data[start + 1] = 0xff;
        return data;
      },
    },
  ];
  for (const { what, file, damage } of damages) {
    const copy = await fs.mkdtemp(path.join(os.tmpdir(), 'rayrunner-site-'));
    const broken = await startServer({ root: copy, port: 0, host: '127.0.0.1' });
    try {
      await fs.cp(site, copy, { recursive: true });
      const script = await fs.readFile(path.join(copy, 'rayrunner.js'), 'utf8');
      const target = path.join(copy, file);
      const original = file.endsWith('.js') ? script : await fs.readFile(target);
      const damaged = damage(original, script);
      await fs.writeFile(target, damaged);
      // The compressed copies as the build makes them, else an undamaged one is sent.
      await fs.writeFile(`${target}.gz`, gzipSync(damaged));
      await fs.rm(`${target}.br`);

      const context = await shared.browser.newContext({ viewport: phone, deviceScaleFactor: 1 });
      const page = await context.newPage();
      await page.goto(`http://127.0.0.1:${broken.address().port}/index.html`);
      const message = page.locator('#failure');
      await message.waitFor({ state: 'visible', timeout: 30000 });
      assert.match(await message.textContent(), /scenes\/level1\.json/, what);
      await context.close();
    } finally {
      broken.close();
      await fs.rm(copy, { recursive: true, force: true });
    }
  }
});

// Sound and settings. Points of the 1080-wide interface in CSS pixels of the phone: the canvas
// scales it to the width, and the settings panel sits in the middle of the screen.
const ui = (x, fromMiddle) => ({
  x: (x * phone.width) / 1080,
  y: phone.height / 2 - (fromMiddle * phone.width) / 1080,
});
const settingsPoints = {
  gear: { x: ((1080 - 125) * phone.width) / 1080, y: (125 * phone.width) / 1080 },
  sound: ui(540, 235),
  vibration: ui(540, 45),
  done: ui(540, -355),
};
const tapAt = (page, point) => page.touchscreen.tap(point.x, point.y);
// Waits until an interface element has come to rest: the same place on screen over ten animation
// frames in a row (the game draws one in each). Its animation runs on game time, which a busy
// machine slows, so a look by the clock could see it still between two slow frames.
const settled = (page, path) =>
  page.waitForFunction(
    (element) => {
      const box = JSON.stringify(window.rayrunner.screenBox(element));
      window.stillFor = box !== 'null' && box === window.lastBox ? (window.stillFor ?? 0) + 1 : 0;
      window.lastBox = box;
      return window.stillFor >= 10;
    },
    path,
    { polling: 'raf', timeout: 15000 },
  );
const audioState = (page) => page.evaluate(() => window.rayrunner.audio());

// The page as a hidden tab sees it, or back in view.
const setHidden = (page, hidden) =>
  page.evaluate((hide) => {
    Object.defineProperty(document, 'hidden', { value: hide, configurable: true });
    Object.defineProperty(document, 'visibilityState', {
      value: hide ? 'hidden' : 'visible',
      configurable: true,
    });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);

test('sound starts with the first tap, stops while the page is hidden and comes back with the pause menu', async () => {
  // Counts the sounds started: each is a buffer source of its own.
  const countSounds = () => {
    window.soundsStarted = 0;
    const start = AudioBufferSourceNode.prototype.start;
    AudioBufferSourceNode.prototype.start = function (...args) {
      window.soundsStarted += 1;
      return start.apply(this, args);
    };
  };
  const { context, page, problems } = await openGameIn(shared, { init: countSounds });
  // The audio context is made once the menu has come in, or at the first touch.
  assert.ok(
    ['none', 'waiting'].includes(await audioState(page)),
    'no sound before the player touches the page',
  );
  assert.equal(await page.evaluate(() => window.soundsStarted), 0);
  await page.touchscreen.tap(phone.width / 2, phone.height * 0.6);
  await page.waitForFunction(() => window.rayrunner.audio() === 'running', null, { timeout: 5000 });
  await page.waitForFunction(() => window.soundsStarted > 0, null, { timeout: 5000 });
  await setHidden(page, true);
  await page.waitForFunction(() => window.rayrunner.audio() === 'suspended', null, {
    timeout: 5000,
  });
  // Back in view the level waits in the pause menu until the player resumes.
  await setHidden(page, false);
  const resume = page.getByRole('button', { name: 'Resume', exact: true });
  await resume.waitFor();
  await page.keyboard.press('Escape');
  await resume.waitFor({ state: 'detached' });
  await page.waitForFunction(() => window.rayrunner.audio() === 'running', null, { timeout: 5000 });
  assert.deepEqual(problems, []);
  await context.close();
});

test('a page that loses the focus while in view pauses the level under the pause menu, as the window does', async () => {
  const { context, page, problems } = await openGame();
  await page.touchscreen.tap(phone.width / 2, phone.height * 0.6);
  await page.waitForFunction(() => window.rayrunner.state().state === 'Gameplay');
  const road = () => page.evaluate(() => window.rayrunner.position('Road')[2]);
  await page.waitForTimeout(500);
  // Another window over the page, or the notification shade pulled down: the page stays shown.
  await page.evaluate(() => window.dispatchEvent(new Event('blur')));
  const resume = page.getByRole('button', { name: 'Resume', exact: true });
  await resume.waitFor({ timeout: 5000 });
  const pausedAt = await road();
  await page.waitForTimeout(700);
  assert.equal(await road(), pausedAt, 'the level holds still');
  // The player taps the game's button, which the page's copy for screen readers lies over.
  const box = await resume.boundingBox();
  await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
  await resume.waitFor({ state: 'detached' });
  await page.waitForFunction((at) => window.rayrunner.position('Road')[2] !== at, pausedAt);
  assert.equal((await gameState(page)).state, 'Gameplay');
  assert.deepEqual(problems, []);
  await context.close();
});

test('the sound and vibration switches act at once, buzz when turned on and outlive a reload', async () => {
  const { context, page, problems } = await openGame();
  await page.evaluate(() => {
    window.buzzes = [];
    navigator.vibrate = (pattern) => {
      window.buzzes.push(pattern);
      return true;
    };
  });
  await tapAt(page, settingsPoints.gear);
  await settled(page, 'Canvas/Settings/Panel/Box');
  await tapAt(page, settingsPoints.sound);
  await tapAt(page, settingsPoints.vibration);
  await page.waitForFunction(
    () => !window.rayrunner.state().sound && !window.rayrunner.state().vibration,
  );
  assert.equal(await page.evaluate(() => localStorage.getItem('rayrunner.Sound')), '0');
  await tapAt(page, settingsPoints.vibration);
  await page.waitForFunction(() => window.rayrunner.state().vibration);
  assert.deepEqual(await page.evaluate(() => window.buzzes), [[40]], 'turned on, it buzzes once');
  await tapAt(page, settingsPoints.vibration);
  await tapAt(page, settingsPoints.done);
  await page.waitForTimeout(300);
  assert.equal(
    (await gameState(page)).state,
    'MainMenu',
    "the panel's taps do not start the level",
  );

  await page.reload();
  await page.waitForFunction(() => window.rayrunner?.state().state === 'MainMenu');
  const after = await gameState(page);
  assert.equal(after.sound, false);
  assert.equal(after.vibration, false);
  assert.deepEqual(problems, []);
  await context.close();
});

// Meanwhile another tab of the game reaches level 3: the win here leads this tab to level 2 but
// never takes the stored level back, and the next launch plays level 3.
test("a level played through by touch is won, its next button leads to level 2, and another tab's further level is kept", async () => {
  const { context, page, problems } = await openGame();
  const other = await context.newPage();
  await other.goto(`${shared.origin}/index.html`);
  await menuShown(other);
  // One finger sweeps the machine across the road until the arena takes over.
  await sweepRoadByTouch(context, page);
  await other.evaluate(() => window.localStorage.setItem('rayrunner.CurrentLevel', '3'));

  // The duel: taps as fast as a determined thumb.
  await page.waitForFunction(() => window.rayrunner.state().state === 'BossFight', null, {
    timeout: 30000,
  });
  while ((await gameState(page)).state === 'BossFight') {
    await page.touchscreen.tap(phone.width / 2, phone.height * 0.6);
    await page.waitForTimeout(80);
  }

  const next = await centreOf(page, 'Canvas/Screens/Next Button');
  // A screen reader hears the result and the button that came with it.
  await page.waitForFunction(() =>
    document.getElementById('announcer').textContent.includes('Victory'),
  );
  assert.match(await page.textContent('#announcer'), /^Victory\. Next level/);
  await tapAt(page, next);
  await page.waitForFunction(
    () => {
      const { state, level } = window.rayrunner.state();
      return state === 'MainMenu' && level === 2;
    },
    null,
    { timeout: 30000 },
  );
  assert.equal(await page.evaluate(() => localStorage.getItem('rayrunner.CurrentLevel')), '3');
  await page.reload();
  await menuShown(page);
  assert.equal((await gameState(page)).level, 3, 'the next launch plays the furthest level');
  assert.deepEqual(problems, []);
  await context.close();
});
