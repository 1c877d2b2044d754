// The development server against requests a real browser would not make: it serves regular
// files under its root only, and lives through every request. It runs as a process of its own,
// so that a crash shows as its exit; as a user who cannot read a file withheld from it.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { once } from 'node:events';
import { chmodSync, mkdtempSync, rmSync, symlinkSync, unlinkSync, writeFileSync } from 'node:fs';
import { request } from 'node:http';
import { tmpdir } from 'node:os';
import path from 'node:path';

// Root reads every file whatever its mode: the server then runs as nobody.
const asNobody = process.getuid?.() === 0 ? { uid: 65534, gid: 65534 } : {};

async function startServing(root) {
  const server = spawn(process.execPath, [path.resolve('tools/serve.mjs'), root, '--port', '0'], {
    ...asNobody,
    stdio: ['ignore', 'pipe', 'inherit'],
  });
  const [line] = await once(server.stdout, 'data');
  const port = Number(String(line).match(/:(\d+)\//)[1]);
  return { server, port };
}

// The status and body of a GET of a raw path (no normalising by a URL parser on the way).
function get(port, rawPath, { onFirstBytes } = {}) {
  return new Promise((resolve, reject) => {
    const asked = request({ host: '127.0.0.1', port, path: rawPath }, (response) => {
      const chunks = [];
      let first = true;
      response.on('data', (chunk) => {
        chunks.push(chunk);
        if (first) onFirstBytes?.();
        first = false;
      });
      response.on('end', () =>
        resolve({ status: response.statusCode, body: Buffer.concat(chunks) }),
      );
      response.on('error', reject);
    });
    asked.on('error', reject);
    asked.end();
  });
}

test('the server answers only with regular files under its root and lives through every request', async () => {
  const root = mkdtempSync(path.join(tmpdir(), 'serve-'));
  chmodSync(root, 0o755);
  writeFileSync(path.join(root, 'index.html'), 'the page\n');
  writeFileSync(path.join(root, 'withheld.txt'), 'secret\n', { mode: 0o000 });
  const large = Buffer.alloc(8 << 20, 7);
  writeFileSync(path.join(root, 'large.data'), large, { mode: 0o644 });
  symlinkSync('/etc/passwd', path.join(root, 'passwd'));
  symlinkSync('..', path.join(root, 'up'));
  symlinkSync('index.html', path.join(root, 'page.html'));
  const { server, port } = await startServing(root);
  let exited = false;
  server.on('exit', () => {
    exited = true;
  });
  try {
    const cases = [
      ['/', 200, 'the page\n'],
      ['/page.html', 200, 'the page\n'], // a link that stays inside
      ['/withheld.txt', 403],
      ['/passwd', 404],
      ['/up/etc/passwd', 404],
      ['/../../etc/passwd', 404],
      ['/%2e%2e/%2e%2e/etc/passwd', 404],
      ['/..%2f..%2fetc%2fpasswd', 404],
      ['/%E0%A4%A', 404],
      ['/index.html%00', 404],
      ['/nothing.js', 404],
      ['/up', 404], // a folder
    ];
    for (const [asked, status, body] of cases) {
      const answer = await get(port, asked);
      assert.equal(answer.status, status, `GET ${asked}`);
      if (body) assert.equal(String(answer.body), body, `GET ${asked}`);
    }
    // Removed while it is sent (a rebuild): the answer still comes whole.
    const answer = await get(port, '/large.data', {
      onFirstBytes: () => unlinkSync(path.join(root, 'large.data')),
    });
    assert.equal(answer.status, 200);
    assert.equal(answer.body.length, large.length, 'the whole file');
    assert.equal((await get(port, '/large.data')).status, 404, 'and then it is gone');
    assert.equal((await get(port, '/')).status, 200, 'the server still answers');
    assert.equal(exited, false);
  } finally {
    server.kill();
    rmSync(root, { recursive: true, force: true });
  }
});
