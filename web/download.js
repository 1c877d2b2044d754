// How the game's large files are fetched, by the page and by its service worker alike.
//
// A host that compresses sends FILE brotli- or gzip-encoded and the browser unpacks it. A stock
// static host sends FILE as it is, three and a half times the bytes: then the gzip copy the
// build keeps beside it (FILE.gz) is fetched instead and unpacked here. The service worker keeps
// whichever of the two arrived and answers FILE with it.
//
// Every fetch asks the host (`no-cache`: a revalidation, no download where nothing changed):
// the files carry no build in their names, and a copy the browser's HTTP cache kept from an
// earlier build must never join the files of this one.
'use strict';
/* exported downloadUnpacked */

const gzipMagic = [0x1f, 0x8b];

// The response with its first two bytes looked at: whether it is gzip to unpack, and the
// response whole again.
async function lookAtFirstBytes(response) {
  const reader = response.body.getReader();
  const first = [];
  let length = 0;
  let done = false;
  while (length < gzipMagic.length && !done) {
    const chunk = await reader.read();
    done = chunk.done;
    if (!done) {
      first.push(chunk.value);
      length += chunk.value.byteLength;
    }
  }
  const firstTwo = [];
  for (const chunk of first) firstTwo.push(...chunk.subarray(0, gzipMagic.length - firstTwo.length));
  const gzipped = firstTwo[0] === gzipMagic[0] && firstTwo[1] === gzipMagic[1];
  const body = new ReadableStream({
    start(controller) {
      for (const chunk of first) controller.enqueue(chunk);
      if (done) controller.close();
    },
    async pull(controller) {
      const chunk = await reader.read();
      if (chunk.done) controller.close();
      else controller.enqueue(chunk.value);
    },
    cancel(reason) {
      return reader.cancel(reason);
    },
  });
  return {
    gzipped,
    response: new Response(body, { status: response.status, statusText: response.statusText, headers: response.headers }),
  };
}

// The smallest copy of one of the game's files the host sends, as { response, gzipped }:
// `gzipped` when the body is the gzip copy still to be unpacked (downloadUnpacked does). The
// host's answers are judged by their headers alone, so that a file sent as it is stops at once;
// a service worker's answer is what it kept of one of them, and its bytes tell which.
async function downloadSmallest(file, init = {}) {
  const options = { cache: 'no-cache', ...init };
  const response = await fetch(file, options);
  if (!response.ok) throw new Error(`${file}: ${response.status} ${response.statusText}`);
  const fromWorker = typeof document === 'object' && Boolean(navigator.serviceWorker?.controller);
  if (fromWorker) return lookAtFirstBytes(response);
  if (response.headers.has('Content-Encoding') || typeof DecompressionStream !== 'function') {
    return { response, gzipped: false };
  }
  await response.body.cancel();
  const copy = await fetch(`${file}.gz`, options);
  if (!copy.ok) throw new Error(`${file}.gz: ${copy.status} ${copy.statusText}`);
  // A host may have decoded the copy itself on the way.
  return lookAtFirstBytes(copy);
}

// One of the game's files as it was built, unpacked where it came as its gzip copy.
async function downloadUnpacked(file, init) {
  const { response, gzipped } = await downloadSmallest(file, init);
  if (!gzipped) return response;
  return new Response(response.body.pipeThrough(new DecompressionStream('gzip')), { headers: response.headers });
}
