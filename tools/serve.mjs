// Serves the web build over HTTP for playing and for the browser tests.
//   node tools/serve.mjs DIR [--port 8080] [--host 127.0.0.1]
// Only files inside DIR are served; anything else is 404. A browser that accepts gzip gets the
// copy the build compressed beside a file (FILE.gz), as a real host would send it; every answer
// carries a validator, so a revalidation (the service worker's install) costs no new download.
import { createServer } from 'node:http';
import { createReadStream, promises as fs } from 'node:fs';
import path from 'node:path';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.json': 'application/json; charset=utf-8',
  '.webmanifest': 'application/manifest+json; charset=utf-8',
  '.png': 'image/png',
  '.jpg': 'image/jpeg',
  '.svg': 'image/svg+xml',
  '.css': 'text/css; charset=utf-8',
  '.txt': 'text/plain; charset=utf-8',
};

function parseArgs(argv) {
  const options = { root: null, port: 8080, host: '127.0.0.1' };
  for (let i = 0; i < argv.length; ++i) {
    const arg = argv[i];
    if (arg === '--port') options.port = Number(argv[++i]);
    else if (arg === '--host') options.host = argv[++i];
    else if (!options.root) options.root = arg;
    else throw new Error(`unknown argument: ${arg}`);
  }
  if (!options.root) throw new Error('usage: node tools/serve.mjs DIR [--port N] [--host ADDRESS]');
  if (!Number.isInteger(options.port) || options.port < 1 || options.port > 65535) {
    throw new Error(`--port: expected a port number, got ${options.port}`);
  }
  return options;
}

function acceptsGzip(request) {
  return (request.headers['accept-encoding'] ?? '').split(',')
    .some((coding) => /^\s*gzip\s*(;\s*q=(?!0(\.0*)?\s*$)|$)/.test(coding));
}

export function startServer({ root, port, host }) {
  const base = path.resolve(root);
  const server = createServer(async (request, response) => {
    try {
      const url = new URL(request.url, 'http://localhost');
      const wanted = decodeURIComponent(url.pathname === '/' ? '/index.html' : url.pathname);
      const file = path.resolve(base, '.' + wanted);
      if (file !== base && !file.startsWith(base + path.sep)) throw new Error('outside');
      const stat = await fs.stat(file);
      if (!stat.isFile()) throw new Error('not a file');
      const zipped = acceptsGzip(request) ? await fs.stat(`${file}.gz`).catch(() => null) : null;
      const sent = zipped?.isFile() ? zipped : stat;
      const tag = `"${sent.size.toString(36)}-${sent.mtimeMs.toString(36)}${sent === stat ? '' : '-gz'}"`;
      const headers = {
        'Content-Type': types[path.extname(file)] ?? 'application/octet-stream',
        'Cache-Control': 'no-cache',
        'ETag': tag,
        'Vary': 'Accept-Encoding',
      };
      if (request.headers['if-none-match'] === tag) {
        response.writeHead(304, headers);
        response.end();
        return;
      }
      if (sent !== stat) headers['Content-Encoding'] = 'gzip';
      response.writeHead(200, { ...headers, 'Content-Length': sent.size });
      if (request.method === 'HEAD') {
        response.end();
        return;
      }
      createReadStream(sent === stat ? file : `${file}.gz`).pipe(response);
    } catch {
      response.writeHead(404, { 'Content-Type': 'text/plain' });
      response.end('not found\n');
    }
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => resolve(server));
  });
}

if (import.meta.url === `file://${process.argv[1]}`) {
  try {
    const options = parseArgs(process.argv.slice(2));
    await startServer(options);
    const shown = options.host.includes(':') ? `[${options.host}]` : options.host;
    console.log(`serving ${options.root} at http://${shown}:${options.port}/`);
  } catch (error) {
    console.error(error.message);
    process.exit(2);
  }
}
