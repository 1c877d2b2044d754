// Browser tests of playing without touch or without seeing the screen, and of a page under a
// publisher's strict rules: the keyboard in a desktop browser, what a screen reader hears and
// reaches, the strict content security policy, and the licences in the site.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { menuShown, openGame, useBrowser } from './support.mjs';

const shared = useBrowser();
const desktop = { width: 540, height: 960 };
const machineX = (page) => page.evaluate(() => window.rayrunner.position('Player/Machine')[0]);
const stateIs = (page, state, timeout = 10000) =>
  page.waitForFunction((s) => window.rayrunner.state().state === s, state, { timeout });

test('by keyboard a level starts, steers both ways and is lost, and Enter plays it again, all said aloud', async () => {
  const { context, page, problems } = await openGame(shared, { viewport: desktop, touch: false });
  assert.equal(
    (await page.getAttribute('canvas', 'aria-label')) !== null,
    true,
    'the canvas has a label',
  );
  await page.waitForFunction(() =>
    document.getElementById('announcer').textContent.includes('LEVEL 1'),
  );
  const labels = await page.$$eval('#buttons > button', (buttons) =>
    buttons.map((b) => b.textContent),
  );
  assert.ok(
    labels.includes('Play') && labels.includes('Settings') && !labels.includes('Restart the level'),
    `the menu's buttons, none out of sight: ${labels}`,
  );

  await page.keyboard.press('Space');
  await stateIs(page, 'Gameplay');
  await page.keyboard.down('ArrowRight');
  await page.waitForFunction(() => window.rayrunner.position('Player/Machine')[0] > 1.5, null, {
    timeout: 10000,
  });
  await page.keyboard.up('ArrowRight');
  await page.waitForFunction(() => window.rayrunner.state().pointer.held === false);
  const right = await machineX(page);
  await page.keyboard.down('a');
  await page.waitForFunction(
    (from) => window.rayrunner.position('Player/Machine')[0] < from - 2,
    right,
    { timeout: 10000 },
  );
  await page.keyboard.up('a');
  assert.equal(await page.evaluate(() => window.scrollY), 0, 'the keys do not scroll the page');

  // Nobody taps in the duel, so it is lost.
  await stateIs(page, 'Finish', 90000);
  await page.waitForFunction(
    () => document.getElementById('announcer').textContent.includes('Level failed'),
    null,
    { timeout: 10000 },
  );
  assert.match(await page.textContent('#announcer'), /^Level failed\. Play again/);
  await page.waitForTimeout(500); // the button pops in
  await page.keyboard.press('Enter');
  await menuShown(page);
  assert.deepEqual(problems, []);
  await context.close();
});

test('Tab reaches the settings button, and Enter opens the panel whose switches Tab reaches next', async () => {
  const { context, page, problems } = await openGame(shared, { viewport: desktop, touch: false });
  await page.waitForFunction(() => document.querySelectorAll('#buttons > button').length >= 2);
  let focused = '';
  for (let i = 0; i < 4 && focused !== 'Settings'; ++i) {
    await page.keyboard.press('Tab');
    focused = await page.evaluate(() => document.activeElement.textContent);
  }
  assert.equal(focused, 'Settings');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() =>
    [...document.querySelectorAll('#buttons > button')].some(
      (button) => button.textContent === 'Sound',
    ),
  );
  assert.equal(
    (await page.evaluate(() => window.rayrunner.state())).state,
    'MainMenu',
    'the settings opened without starting the level',
  );
  assert.deepEqual(problems, []);
  await context.close();
});

test('Escape pauses, and the pause menu\'s button is named for what it does, "Resume"', async () => {
  const { context, page, problems } = await openGame(shared, { viewport: desktop, touch: false });
  await page.keyboard.press('Space');
  await stateIs(page, 'Gameplay');
  await page.keyboard.press('Escape');
  const resume = page.getByRole('button', { name: 'Resume', exact: true });
  await resume.waitFor();
  assert.equal(await page.getByRole('button', { name: 'Done', exact: true }).count(), 0);
  await page.keyboard.press('Enter');
  await resume.waitFor({ state: 'detached' });
  assert.equal((await page.evaluate(() => window.rayrunner.state())).state, 'Gameplay');
  assert.deepEqual(problems, []);
  await context.close();
});

test("reduced motion follows the browser's setting until the player switches it", async () => {
  for (const reducedMotion of ['reduce', 'no-preference']) {
    const { context, page, problems } = await openGame(shared, { reducedMotion });
    assert.equal(
      (await page.evaluate(() => window.rayrunner.state())).reducedMotion,
      reducedMotion === 'reduce',
      reducedMotion,
    );
    assert.deepEqual(problems, []);
    await context.close();
  }
});

test('under a strict content security policy the page loads and the level plays', async () => {
  const policy =
    "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self' 'unsafe-inline'";
  const context = await shared.browser.newContext({ viewport: desktop });
  const page = await context.newPage();
  const problems = [];
  page.on('pageerror', (error) => problems.push(String(error)));
  page.on('console', (message) => {
    if (message.type() === 'error') problems.push(message.text());
  });
  await page.route('**/index.html', async (route) => {
    const response = await route.fetch();
    await route.fulfill({
      response,
      headers: { ...response.headers(), 'content-security-policy': policy },
    });
  });
  await page.goto(`${shared.origin}/index.html`);
  await menuShown(page);
  await page.mouse.click(desktop.width / 2, desktop.height * 0.6);
  await stateIs(page, 'Gameplay');
  assert.deepEqual(problems, [], 'nothing was refused');
  await context.close();
});

test("the site carries the licence and the third parties' notices, linked from the page", async () => {
  for (const file of ['THIRD_PARTY_NOTICES.txt', 'LICENSE.txt']) {
    const response = await fetch(`${shared.origin}/${file}`);
    assert.equal(response.status, 200, file);
  }
  const notices = await (await fetch(`${shared.origin}/THIRD_PARTY_NOTICES.txt`)).text();
  for (const name of ['Bullet', 'GLM', 'nlohmann/json', 'stb', 'Emscripten', 'DejaVu']) {
    assert.ok(notices.includes(name), name);
  }
  const page = await (await fetch(`${shared.origin}/index.html`)).text();
  assert.match(page, /href="THIRD_PARTY_NOTICES\.txt"/);
  assert.match(page, /<noscript>/);
  const { version } = await (await fetch(`${shared.origin}/version.json`)).json();
  assert.match(version, /^\d+\.\d+\.\d+$/);
});
