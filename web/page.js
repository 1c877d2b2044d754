// The page of the game: its loading screen, which downloads the game's files and counts the
// bytes, the game's start, the messages when it cannot run, and what the page gives those who
// play without seeing the screen (the live region and the buttons reachable by Tab, which the
// game keeps up to date). A file of its own, so that the page runs under a strict content
// security policy (script-src 'self' 'wasm-unsafe-eval'): no inline script, no script from a blob.
'use strict';
// The game's script and the GPU's warm-up, as the build names them (tools/finish-site.mjs writes
// them in).
const { gameScript, warmGpuScript } = document.currentScript.dataset;
const loading = document.getElementById('loading');
const failure = (message) => {
  loading.hidden = true;
  const box = document.getElementById('failure');
  box.textContent = message;
  box.hidden = false;
};
const canvas = document.getElementById('canvas');
canvas.addEventListener('contextmenu', (event) => event.preventDefault());
document.addEventListener('gesturestart', (event) => event.preventDefault());

// The progress bar: bytes received of the bytes the build wrote down.
const sizes = JSON.parse(document.getElementById('download-sizes').textContent);
const received = {};
const total = Object.values(sizes).reduce((sum, size) => sum + size, 0);
// Thousands apart by commas, written out by hand: toLocaleString sets up the browser's number
// formatting on its first call, 10 ms of the start.
const kilobytes = (bytes) => String(Math.round(bytes / 1024)).replace(/\B(?=(\d{3})+$)/g, ',');
const progress = (file, bytes) => {
  received[file] = (received[file] ?? 0) + bytes;
  const got = Object.values(received).reduce((sum, size) => sum + size, 0);
  const share = total > 0 ? Math.min(1, got / total) : 0;
  document.getElementById('progress-bar').style.width = `${(share * 100).toFixed(1)}%`;
  document.querySelector('[role=progressbar]').setAttribute('aria-valuenow', Math.round(share * 100));
  document.getElementById('progress-text').textContent =
    `Loading… ${kilobytes(got)} of ${kilobytes(Math.max(total, got))} KB`;
};
// The body of a response, counted as it arrives.
const counted = (file, response) => {
  if (!response.ok) throw new Error(`${file}: ${response.status} ${response.statusText}`);
  const reader = response.body.getReader();
  return new Response(new ReadableStream({
    async pull(controller) {
      const { done, value } = await reader.read();
      if (done) {
        controller.close();
      } else {
        progress(file, value.byteLength);
        controller.enqueue(value);
      }
    },
  }), { headers: { 'Content-Type': response.headers.get('Content-Type') ?? '' } });
};
const download = (file) => downloadUnpacked(file).then((response) => counted(file, response));

// For those who play without seeing the screen. The game tells the page, when it changes, what
// its screen says and which buttons it shows (names and boxes): the live region says the texts
// that appeared and the names of the buttons that came, and each game button has a transparent
// button of the page over it, which Tab reaches and Enter or Space press (through the game, as a
// tap at its centre).
const announcer = document.getElementById('announcer');
const pageButtons = document.getElementById('buttons');
let saidBefore = [];
let buttonsBefore = [];
const showAccessible = ({ say, buttons }) => {
  const labels = buttons.map((button) => button.label);
  const news = [...say.filter((text) => !saidBefore.includes(text)),
                ...labels.filter((label) => !buttonsBefore.includes(label))];
  saidBefore = say;
  buttonsBefore = labels;
  if (news.length > 0) announcer.textContent = news.join('. ');
  const focused = pageButtons.contains(document.activeElement) ? document.activeElement.textContent : null;
  while (pageButtons.children.length > buttons.length) pageButtons.lastChild.remove();
  buttons.forEach((button, index) => {
    let element = pageButtons.children[index];
    if (!element) {
      element = document.createElement('button');
      element.type = 'button';
      element.addEventListener('click', () => Module['_engine_press'](Number(element.dataset.index)));
      // The game's own Space and Enter would tap its first button besides this one.
      element.addEventListener('keydown', (event) => {
        if (event.key === ' ' || event.key === 'Enter') event.stopPropagation();
      });
      pageButtons.appendChild(element);
    }
    element.dataset.index = index;
    element.textContent = button.label;
    Object.assign(element.style, {
      left: `${button.left}px`, top: `${button.top}px`,
      width: `${button.width}px`, height: `${button.height}px`,
    });
  });
  if (focused) [...pageButtons.children].find((element) => element.textContent === focused)?.focus();
};

// The GPU is set up in a worker (warm-gpu.js) while the game loads; the game asks for its WebGL
// context once that is done. `gpuWarmed` says whether it could be: without workers that can
// draw, the game asks once its level is loaded. The worker, and its context, go when the game is
// on the screen.
let warmGpu = null;
const gpuWarmed = new Promise((resolve) => {
  if (typeof OffscreenCanvas !== 'function') return resolve(false);
  warmGpu = new Worker(warmGpuScript);
  warmGpu.onmessage = (event) => resolve(event.data === true);
  warmGpu.onerror = (event) => {
    event.preventDefault();
    resolve(false);
  };
})
  .catch(() => false) // a page that may not start workers
  .then((warmed) => {
    if (warmed) performance.mark('GPU warmed');
    return warmed;
  });

// The canvas at its final size already (as WebFrontEnd.cpp sizes it): a context resized later
// waits for the GPU. The game says whether WebGL 2 is there.
const ratio = Math.min(Math.max(window.devicePixelRatio || 1, 1), 2);
canvas.width = Math.max(1, Math.trunc(canvas.clientWidth * ratio));
canvas.height = Math.max(1, Math.trunc(canvas.clientHeight * ratio));
if (typeof WebAssembly !== 'object' || !window.ReadableStream) {
  failure('This game needs a current browser with WebAssembly. Try updating your browser.');
} else {
  // The code compiles while it arrives, whatever type the host says it is (some send
  // application/octet-stream); the packed data and the script come alongside.
  const code = download('rayrunner.wasm').then((response) => WebAssembly.compileStreaming
    ? WebAssembly.compileStreaming(new Response(response.body, { headers: { 'Content-Type': 'application/wasm' } }))
    : response.arrayBuffer().then((bytes) => WebAssembly.compile(bytes)));
  const data = download('rayrunner.data').then((response) => response.arrayBuffer());
  const stop = (error) => failure(`The game could not be loaded (${error.message ?? error}).`);
  code.catch(stop);
  var Module = {
    canvas,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    locateFile: (file) => file,
    instantiateWasm: (imports, receive) => {
      code.then((module) => {
        performance.mark('code compiled');
        return WebAssembly.instantiate(module, imports).then((instance) => {
          performance.mark('code instantiated');
          receive(instance, module);
        });
      }).catch(stop);
      return {};
    },
    gpuWarmed,
    onGameReady: () => {
      loading.hidden = true;
      warmGpu?.postMessage(null);
      // Keeps the site for playing without a network, once the game is up.
      if ('serviceWorker' in navigator) {
        navigator.serviceWorker.register('sw.js', { updateViaCache: 'none' }).catch((error) => console.warn(
          `playing offline is not available: ${error.message}`));
      }
    },
    onAbort: (what) => failure('The game stopped: ' + what),
    showFailure: failure,
    showPause: (message) => {
      const box = document.getElementById('paused');
      box.textContent = message;
      box.hidden = message === '';
    },
    showAccessible,
  };
  // The game's script runs once the data is there for it, by its address (a strict content
  // security policy allows no script from a blob), named by its content so that no browser's
  // HTTP cache gives an earlier build's; it counts whole when it has come.
  data.then((packed) => {
    performance.mark('data downloaded');
    Module.getPreloadedPackage = () => packed;
    const element = document.createElement('script');
    element.src = gameScript;
    element.onload = () => progress('rayrunner.js', sizes['rayrunner.js'] ?? 0);
    element.onerror = () => stop(new Error('rayrunner.js could not be loaded'));
    document.body.appendChild(element);
  }).catch(stop);
}

// The version, small on the loading screen.
fetch('version.json').then((response) => response.json())
  .then(({ version }) => { document.getElementById('version').textContent = `v${version}`; })
  .catch(() => {});
