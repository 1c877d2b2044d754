// Run by the page as a worker while the game downloads and starts. A browser just started sets
// up its GPU before it gives a page its first WebGL context, and whoever asks for one waits,
// doing nothing else, until that is done: a quarter of a second on a cold start. Asked for here,
// the wait is this worker's while the page goes on loading, and the game's own context then
// comes at once. The worker says whether it got one.
'use strict';
let context = null;
try {
  context = new OffscreenCanvas(1, 1).getContext('webgl2');
} catch {
  // No WebGL 2 in a worker: the game asks for its context on its own.
}
postMessage(Boolean(context));
// Once the game draws, the page lets the worker go: its context is let go here, on the worker's
// thread, since ending a worker that holds one stalls the page for as long as that takes.
onmessage = () => {
  context?.getExtension('WEBGL_lose_context')?.loseContext();
  close();
};
