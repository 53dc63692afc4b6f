// A small static file server for the web build: serves one folder on a
// loopback port with the MIME types the page needs, and serves a file's
// precompressed copy (X.br, X.gz) with its Content-Encoding when the client
// accepts it. Used by the browser tests and to try the build by hand:
//   node tools/web/serve.mjs FOLDER [--port N] [--host ADDRESS]
import { createReadStream } from 'node:fs';
import { stat } from 'node:fs/promises';
import { createServer } from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const MIME_TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.json': 'application/json',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.ico': 'image/x-icon',
  '.ogg': 'audio/ogg',
  '.wav': 'audio/wav',
  '.ttf': 'font/ttf',
  '.txt': 'text/plain; charset=utf-8',
  '.webmanifest': 'application/manifest+json',
};

// Precompressed copies, best first.
const ENCODINGS = [
  { name: 'br', suffix: '.br' },
  { name: 'gzip', suffix: '.gz' },
];

async function fileSize(file) {
  try {
    const info = await stat(file);
    return info.isFile() ? info.size : -1;
  } catch {
    return -1;
  }
}

function accepted(header, encoding) {
  return String(header || '')
    .split(',')
    .some((part) => {
      const [name, ...params] = part.trim().split(';');
      const q = params.find((p) => p.trim().startsWith('q='));
      return name.trim() === encoding && !(q && Number(q.trim().slice(2)) === 0);
    });
}

async function respond(root, request, response) {
  if (request.method !== 'GET' && request.method !== 'HEAD') {
    response.writeHead(405, { Allow: 'GET, HEAD' }).end();
    return;
  }
  let pathname;
  try {
    pathname = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
  } catch {
    response.writeHead(400).end();
    return;
  }
  if (pathname.endsWith('/')) pathname += 'index.html';
  const file = path.join(root, path.normalize(pathname));
  if (file !== root && !file.startsWith(root + path.sep)) {
    response.writeHead(403).end();
    return;
  }

  const headers = {
    'Content-Type': MIME_TYPES[path.extname(file).toLowerCase()] || 'application/octet-stream',
    'Cache-Control': 'no-cache',
    Vary: 'Accept-Encoding',
  };
  let served = file;
  let size = -1;
  for (const encoding of ENCODINGS) {
    if (!accepted(request.headers['accept-encoding'], encoding.name)) continue;
    size = await fileSize(file + encoding.suffix);
    if (size >= 0) {
      served = file + encoding.suffix;
      headers['Content-Encoding'] = encoding.name;
      break;
    }
  }
  if (size < 0) size = await fileSize(file);
  if (size < 0) {
    response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
    return;
  }
  headers['Content-Length'] = size;
  response.writeHead(200, headers);
  if (request.method === 'HEAD') {
    response.end();
    return;
  }
  createReadStream(served)
    .on('error', () => response.destroy())
    .pipe(response);
}

// Serves `folder` on `host` (loopback by default) and a free port unless one
// is given. Resolves to { url, port, close() }.
export async function serveFolder(folder, { host = '127.0.0.1', port = 0 } = {}) {
  const root = path.resolve(folder);
  const server = createServer((request, response) => {
    respond(root, request, response).catch(() => {
      if (!response.headersSent) response.writeHead(500);
      response.end();
    });
  });
  await new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, resolve);
  });
  const bound = server.address().port;
  const shownHost = host.includes(':') ? `[${host}]` : host;
  return {
    url: `http://${shownHost}:${bound}/`,
    port: bound,
    close: () =>
      new Promise((resolve) => {
        server.closeAllConnections?.();
        server.close(() => resolve());
      }),
  };
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const args = process.argv.slice(2);
  const option = (name, fallback) => {
    const at = args.indexOf(name);
    if (at < 0) return fallback;
    const value = args[at + 1];
    args.splice(at, 2);
    return value;
  };
  const port = Number(option('--port', '0'));
  const host = option('--host', '127.0.0.1');
  if (args.length !== 1) {
    console.error('usage: node tools/web/serve.mjs FOLDER [--port N] [--host ADDRESS]');
    process.exit(2);
  }
  const served = await serveFolder(args[0], { host, port });
  console.log(`serving ${path.resolve(args[0])} at ${served.url}`);
  // On every address, say where a phone on the same network finds it.
  if (host === '0.0.0.0' || host === '::') {
    console.log(`open http://localhost:${served.port}/ here, or from a phone on this network:`);
    for (const addresses of Object.values(os.networkInterfaces())) {
      for (const a of addresses || []) {
        if (a.family === 'IPv4' && !a.internal) console.log(`  http://${a.address}:${served.port}/`);
      }
    }
    console.log('(Ctrl+C stops it)');
  }
}
