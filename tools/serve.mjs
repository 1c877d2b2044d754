// Serves the web build over HTTP for playing and for the browser tests.
//   node tools/serve.mjs DIR [--port 8080] [--host 127.0.0.1]
//        [--max-age EXT=SECONDS]... [--no-compression] [--type EXT=MIME]...
// Only regular files inside DIR are served, a symlink only where it leads to one inside DIR;
// anything else is 404, a file that cannot be read 403. A browser that accepts brotli or gzip
// gets the copy the build compressed beside a file (FILE.br, FILE.gz), as a real host would
// send it; every answer carries a validator, so a revalidation costs no new download.
// The options stand in for other hosts in the browser tests: `--max-age .js=86400` lets
// browsers keep the scripts a day without asking, `--no-compression` sends the files as they
// are (a stock static host), `--type .wasm=application/octet-stream` a host that does not know
// a type. With --port 0 a free port is taken; the address is printed either way.
import { createServer } from 'node:http';
import { promises as fs } from 'node:fs';
import path from 'node:path';

const defaultTypes = {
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
  '.gz': 'application/gzip',
  '.br': 'application/octet-stream',
};

// The precompressed copies, best first.
const codings = [
  { name: 'br', suffix: '.br' },
  { name: 'gzip', suffix: '.gz' },
];

function extensionValue(option, text) {
  const match = /^(\.[^=]+)=(.+)$/.exec(text ?? '');
  if (!match) throw new Error(`${option}: expected .EXT=VALUE, got ${text}`);
  return [match[1], match[2]];
}

function parseArgs(argv) {
  const options = {
    root: null,
    port: 8080,
    host: '127.0.0.1',
    maxAge: {},
    compress: true,
    types: {},
  };
  for (let i = 0; i < argv.length; ++i) {
    const arg = argv[i];
    if (arg === '--port') options.port = Number(argv[++i]);
    else if (arg === '--host') options.host = argv[++i];
    else if (arg === '--no-compression') options.compress = false;
    else if (arg === '--max-age') {
      const [extension, seconds] = extensionValue(arg, argv[++i]);
      if (!/^\d+$/.test(seconds)) throw new Error(`--max-age: expected seconds, got ${seconds}`);
      options.maxAge[extension] = Number(seconds);
    } else if (arg === '--type') {
      const [extension, type] = extensionValue(arg, argv[++i]);
      options.types[extension] = type;
    } else if (!options.root && !arg.startsWith('--')) options.root = arg;
    else throw new Error(`unknown argument: ${arg}`);
  }
  if (!options.root) {
    throw new Error(
      'usage: node tools/serve.mjs DIR [--port N] [--host ADDRESS] ' +
        '[--max-age .EXT=SECONDS] [--no-compression] [--type .EXT=MIME]',
    );
  }
  if (!Number.isInteger(options.port) || options.port < 0 || options.port > 65535) {
    throw new Error(`--port: expected a port number, got ${options.port}`);
  }
  return options;
}

function accepted(request) {
  const accepts = new Set();
  for (const coding of (request.headers['accept-encoding'] ?? '').split(',')) {
    const [name, ...parameters] = coding.split(';').map((part) => part.trim());
    const quality = parameters.find((p) => p.startsWith('q='));
    if (!quality || Number(quality.slice(2)) > 0) accepts.add(name);
  }
  return accepts;
}

class NotServed extends Error {
  constructor(status, why) {
    super(why);
    this.status = status;
  }
}

// The file opened, and checked to be a regular file inside the root once every link on its way
// is followed: a handle, so that a file replaced or removed meanwhile is still read whole.
async function openInside(realRoot, file) {
  let real;
  try {
    real = await fs.realpath(file);
  } catch {
    throw new NotServed(404, 'no such file');
  }
  if (!real.startsWith(realRoot + path.sep)) throw new NotServed(404, 'outside the root');
  let handle;
  try {
    handle = await fs.open(real, 'r');
  } catch (error) {
    throw new NotServed(error.code === 'EACCES' ? 403 : 404, error.code);
  }
  const stat = await handle.stat();
  if (!stat.isFile()) {
    await handle.close();
    throw new NotServed(404, 'not a regular file');
  }
  return { handle, stat };
}

async function openCopy(realRoot, file, request, compress) {
  if (compress) {
    const accepts = accepted(request);
    for (const coding of codings) {
      if (!accepts.has(coding.name)) continue;
      const copy = await openInside(realRoot, file + coding.suffix).catch(() => null);
      if (copy) return { ...copy, coding };
    }
  }
  return { ...(await openInside(realRoot, file)), coding: null };
}

export async function startServer({ root, port, host, maxAge = {}, compress = true, types = {} }) {
  const realRoot = await fs.realpath(root);
  const typeOf = { ...defaultTypes, ...types };
  const server = createServer(async (request, response) => {
    let opened = null;
    try {
      const url = new URL(request.url, 'http://localhost');
      let wanted;
      try {
        wanted = decodeURIComponent(
          url.pathname.endsWith('/') ? url.pathname + 'index.html' : url.pathname,
        );
      } catch {
        throw new NotServed(404, 'a malformed path');
      }
      if (wanted.includes('\0')) throw new NotServed(404, 'a malformed path');
      const file = path.resolve(realRoot, '.' + wanted);
      const extension = path.extname(file);
      opened = await openCopy(realRoot, file, request, compress);
      const { stat, coding } = opened;
      const tag = `"${stat.size.toString(36)}-${stat.mtimeMs.toString(36)}${coding ? '-' + coding.name : ''}"`;
      const headers = {
        'Content-Type': typeOf[extension] ?? 'application/octet-stream',
        'Cache-Control': extension in maxAge ? `max-age=${maxAge[extension]}` : 'no-cache',
        ETag: tag,
        'Last-Modified': stat.mtime.toUTCString(),
        Vary: 'Accept-Encoding',
      };
      if (request.headers['if-none-match'] === tag) {
        response.writeHead(304, headers);
        response.end();
        return;
      }
      if (coding) headers['Content-Encoding'] = coding.name;
      response.writeHead(200, { ...headers, 'Content-Length': stat.size });
      if (request.method === 'HEAD') {
        response.end();
        return;
      }
      const stream = opened.handle.createReadStream();
      opened = null; // the stream closes the handle
      // A read that fails midway can only cut the answer short: its length was promised.
      stream.on('error', () => response.destroy());
      response.on('close', () => stream.destroy());
      stream.pipe(response);
    } catch (error) {
      if (response.headersSent) {
        response.destroy();
        return;
      }
      const status = error instanceof NotServed ? error.status : 500;
      response.writeHead(status, { 'Content-Type': 'text/plain' });
      response.end(
        status === 404 ? 'not found\n' : status === 403 ? 'forbidden\n' : 'server error\n',
      );
    } finally {
      await opened?.handle.close().catch(() => {});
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
    const server = await startServer(options);
    const { address, port } = server.address();
    const shown = address.includes(':') ? `[${address}]` : address;
    console.log(`serving ${options.root} at http://${shown}:${port}/`);
  } catch (error) {
    console.error(error.message);
    process.exit(2);
  }
}
