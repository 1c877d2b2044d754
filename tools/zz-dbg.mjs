import { launchBrowser, phone } from '../tests/web/support.mjs';
import { startServer } from './serve.mjs';
const server = await startServer({ root: 'build/web/site', port: 0, host: '127.0.0.1' });
const browser = await launchBrowser();
const ui = (x, fromMiddle) => ({ x: x * phone.width / 1080, y: phone.height / 2 - fromMiddle * phone.width / 1080 });
const pts = { gear: { x: (1080 - 125) * phone.width / 1080, y: 125 * phone.width / 1080 }, sound: ui(540, 125), vibration: ui(540, -65) };
for (let run = 0; run < 8; ++run) {
  const context = await browser.newContext({ viewport: phone, deviceScaleFactor: 1, hasTouch: true, isMobile: true });
  const page = await context.newPage();
  const logs = [];
  page.on('console', (m) => logs.push(m.text()));
  await page.goto(`http://127.0.0.1:${server.address().port}/index.html`);
  await page.waitForFunction(() => window.rayrunner?.state().state === 'MainMenu');
  await page.touchscreen.tap(pts.gear.x, pts.gear.y);
  await page.waitForFunction((element) => {
    const box = JSON.stringify(window.rayrunner.screenBox(element));
    window.stillFor = box !== 'null' && box === window.lastBox ? (window.stillFor ?? 0) + 1 : 0;
    window.lastBox = box; return window.stillFor >= 10; }, 'Canvas/Settings/Panel/Box', { polling: 'raf' });
  const before = await page.evaluate(() => window.rayrunner.state());
  await page.touchscreen.tap(pts.sound.x, pts.sound.y);
  await page.touchscreen.tap(pts.vibration.x, pts.vibration.y);
  await page.waitForTimeout(1500);
  const after = await page.evaluate(() => window.rayrunner.state());
  console.log(run, 'before', before.sound, before.vibration, before.state, 'after', after.sound, after.vibration, JSON.stringify(after.pointer), logs.filter((l) => !l.includes('scene loaded')).slice(-4).join(' | '));
  await context.close();
}
await browser.close(); server.close();
