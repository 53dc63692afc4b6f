// The static file server sends the types a page needs, a precompressed copy
// only to a client that accepts it, and nothing outside its folder.
//   node --test tests/web/server.test.mjs
import assert from 'node:assert/strict';
import { mkdtempSync, mkdirSync, rmSync, writeFileSync } from 'node:fs';
import { request } from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { gzipSync } from 'node:zlib';
import { serveFolder } from '../../tools/web/serve.mjs';

let folder;
let server;

before(async () => {
  const parent = mkdtempSync(path.join(os.tmpdir(), 'acehigh-serve-'));
  folder = path.join(parent, 'site');
  mkdirSync(folder);
  writeFileSync(path.join(parent, 'secret.txt'), 'outside');
  writeFileSync(path.join(folder, 'index.html'), '<!doctype html>');
  writeFileSync(path.join(folder, 'game.wasm'), Buffer.from([0, 97, 115, 109]));
  writeFileSync(path.join(folder, 'game.js'), 'plain();');
  writeFileSync(path.join(folder, 'game.js.gz'), gzipSync('compressed();'));
  writeFileSync(path.join(folder, 'game.data.gz'), gzipSync('only compressed'));
  server = await serveFolder(folder);
});

after(async () => {
  await server.close();
  rmSync(path.dirname(folder), { recursive: true, force: true });
});

// A raw GET (no automatic decompression), resolving to status, headers, body.
function get(pathname, headers = {}) {
  return new Promise((resolve, reject) => {
    const req = request({ host: '127.0.0.1', port: server.port, path: pathname, headers }, (res) => {
      const chunks = [];
      res.on('data', (chunk) => chunks.push(chunk));
      res.on('end', () => resolve({ status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks) }));
    });
    req.on('error', reject);
    req.end();
  });
}

test('content types and the index page', async () => {
  const cases = [
    ['/', 'text/html; charset=utf-8'],
    ['/game.wasm', 'application/wasm'],
    ['/game.js', 'text/javascript; charset=utf-8'],
  ];
  for (const [pathname, type] of cases) {
    const response = await get(pathname);
    assert.equal(response.status, 200, pathname);
    assert.equal(response.headers['content-type'], type, pathname);
  }
});

test('the gzip copy goes only to a client that accepts gzip', async () => {
  const accepting = await get('/game.js', { 'Accept-Encoding': 'br, gzip' });
  assert.equal(accepting.headers['content-encoding'], 'gzip');
  assert.deepEqual(accepting.body, gzipSync('compressed();'));
  assert.equal(accepting.headers.vary, 'Accept-Encoding');

  const refusing = await get('/game.js', { 'Accept-Encoding': 'gzip;q=0' });
  assert.equal(refusing.headers['content-encoding'], undefined);
  assert.equal(refusing.body.toString(), 'plain();');

  const data = await get('/game.data', { 'Accept-Encoding': 'gzip' });
  assert.equal(data.headers['content-type'], 'application/octet-stream');
  assert.equal(data.headers['content-encoding'], 'gzip');
});

test('missing files and paths outside the folder are refused', async () => {
  assert.equal((await get('/missing.js')).status, 404);
  for (const pathname of ['/../secret.txt', '/%2e%2e/secret.txt', '/..%2fsecret.txt']) {
    const response = await get(pathname);
    assert.notEqual(response.status, 200, pathname);
    assert.ok(!response.body.toString().includes('outside'), pathname);
  }
});
