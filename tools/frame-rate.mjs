// Frames per second of the web build in headless Chromium (SwiftShader), in the 390x844 phone
// context with touch at device scale factors 1, 2 and 3: 15 s of play from a tap on the main
// menu, beside a trivial WebGL 2 page (a full-screen canvas, 4x multisampled, a few triangles a
// frame) in the same run. Prints a table: frames per second, the share of frame intervals over
// 17.5 ms, the game's rate as a share of the trivial page's, the game's rate over the last 5 s
// (once its picture quality has adapted), and its quality step at the end. Run it on a quiet machine; several runs give the spread.
//   node tools/frame-rate.mjs [SITE_DIR] [--seconds S] [--scales 1,2,3]
import path from 'node:path';
import { launchChromium } from './browser.mjs';
import { startServer } from './serve.mjs';

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const at = args.indexOf(name);
  return at >= 0 ? args.splice(at, 2)[1] : fallback;
};
const seconds = Number(option('--seconds', '15'));
const scales = option('--scales', '1,2,3').split(',').map(Number);
const site = path.resolve(args[0] ?? 'build/web/site');
const phone = { width: 390, height: 844 };

const trivialPage = `<!doctype html><html><head><meta name="viewport" content="width=device-width">
<style>html,body{margin:0;height:100%;overflow:hidden}canvas{width:100%;height:100%;display:block}</style>
</head><body><canvas></canvas><script>
const canvas = document.querySelector('canvas');
canvas.width = canvas.clientWidth * devicePixelRatio;
canvas.height = canvas.clientHeight * devicePixelRatio;
const gl = canvas.getContext('webgl2', { antialias: true, alpha: false });
const shader = (type, text) => { const s = gl.createShader(type); gl.shaderSource(s, text); gl.compileShader(s); return s; };
const program = gl.createProgram();
gl.attachShader(program, shader(gl.VERTEX_SHADER, '#version 300 es\\nin vec2 p; uniform float t; void main() { gl_Position = vec4(p.x * cos(t) - p.y * sin(t), p.x * sin(t) + p.y * cos(t), 0, 1); }'));
gl.attachShader(program, shader(gl.FRAGMENT_SHADER, '#version 300 es\\nprecision mediump float; out vec4 c; void main() { c = vec4(1, 0.6, 0.1, 1); }'));
gl.linkProgram(program);
gl.useProgram(program);
gl.bindBuffer(gl.ARRAY_BUFFER, gl.createBuffer());
gl.bufferData(gl.ARRAY_BUFFER, new Float32Array([-0.8, -0.6, 0.8, -0.6, 0, 0.9]), gl.STATIC_DRAW);
gl.enableVertexAttribArray(0);
gl.vertexAttribPointer(0, 2, gl.FLOAT, false, 0, 0);
const where = gl.getUniformLocation(program, 't');
const frame = (time) => {
  gl.clearColor(0.43, 0.78, 1, 1);
  gl.clear(gl.COLOR_BUFFER_BIT);
  gl.uniform1f(where, time / 1000);
  gl.drawArrays(gl.TRIANGLES, 0, 3);
  requestAnimationFrame(frame);
};
requestAnimationFrame(frame);
</script></body></html>`;

// Records the time of every animation frame the page gets, from before any of its scripts.
const recorder = () => {
  window.frameTimes = [];
  const tick = (time) => {
    window.frameTimes.push(time);
    requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);
};

function summary(times) {
  const intervals = times.slice(1).map((t, i) => t - times[i]);
  const span = (times.at(-1) - times[0]) / 1000;
  return {
    fps: intervals.length / span,
    late: intervals.filter((i) => i > 17.5).length / intervals.length,
  };
}

const server = await startServer({ root: site, port: 0, host: '127.0.0.1' });
const origin = `http://127.0.0.1:${server.address().port}`;
const browser = await launchChromium();

async function measure(scale, game) {
  const context = await browser.newContext({
    viewport: phone,
    deviceScaleFactor: scale,
    hasTouch: true,
    isMobile: true,
  });
  try {
    const page = await context.newPage();
    await page.addInitScript(recorder);
    let quality = '';
    if (game) {
      await page.goto(`${origin}/index.html`);
      await page.waitForFunction(() => window.rayrunner?.state().state === 'MainMenu', null, {
        timeout: 60000,
      });
      await page.touchscreen.tap(phone.width / 2, phone.height * 0.6);
      await page.waitForFunction(() => window.rayrunner.state().state === 'Gameplay');
    } else {
      await page.route(`${origin}/trivial.html`, (route) =>
        route.fulfill({ contentType: 'text/html', body: trivialPage }),
      );
      await page.goto(`${origin}/trivial.html`);
      await page.waitForTimeout(1000);
    }
    const start = await page.evaluate(() => window.frameTimes.length);
    await page.waitForTimeout(seconds * 1000);
    const times = await page.evaluate((from) => window.frameTimes.slice(from), start);
    if (game) quality = String(await page.evaluate(() => window.rayrunner.state().quality));
    const settled = summary(times.filter((t) => t >= times.at(-1) - 5000));
    return { ...summary(times), settledFps: settled.fps, quality };
  } finally {
    await context.close();
  }
}

try {
  const percent = (share) => `${(share * 100).toFixed(1)} %`;
  console.log(
    `${seconds} s of play, ${phone.width}x${phone.height} touch context, headless Chromium (SwiftShader)`,
  );
  console.log(
    'scale   game fps   over 17.5 ms   trivial fps   over 17.5 ms   game/trivial   last 5 s   quality step',
  );
  for (const scale of scales) {
    const game = await measure(scale, true);
    const trivial = await measure(scale, false);
    console.log(
      `${String(scale).padStart(5)}   ${game.fps.toFixed(1).padStart(8)}   ${percent(game.late).padStart(12)}` +
        `   ${trivial.fps.toFixed(1).padStart(11)}   ${percent(trivial.late).padStart(12)}` +
        `   ${percent(game.fps / trivial.fps).padStart(12)}   ${game.settledFps.toFixed(1).padStart(8)}` +
        `   ${game.quality.padStart(12)}`,
    );
  }
} finally {
  await browser.close();
  server.close();
}
