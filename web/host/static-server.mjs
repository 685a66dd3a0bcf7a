// A static server of one folder on 127.0.0.1, for the scripted host's page
// and the form runner page (the wasm build's web folder).
//
//   import { serveFolder } from './static-server.mjs';
//   const { server, url } = await serveFolder('/path/to/web', 0);  // any free port
//   // more files by their path on the server, and the pages isolated (same
//   // origin only: the page's clock has its fine resolution):
//   await serveFolder(folder, 0, { files: { '/bench.html': '/its/path' }, isolated: true });
//
//   node static-server.mjs FOLDER [PORT [FORM]]   serves until stopped and prints
//                                                 the form runner's address, with
//                                                 FORM (a path in FOLDER) open

import { createServer } from 'node:http';
import { existsSync, readFileSync, statSync } from 'node:fs';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { pathToFileURL } from 'node:url';

const TYPES = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.mjs': 'text/javascript',
  '.wasm': 'application/wasm', '.json': 'application/json', '.png': 'image/png', '.css': 'text/css' };

export async function serveFolder(folder, port = 0, { files = {}, isolated = false } = {}) {
  const root = normalize(resolve(folder) + sep);
  const server = createServer((req, res) => {
    let file;
    try {
      const path = decodeURIComponent(new URL(req.url, 'http://x').pathname);
      file = Object.hasOwn(files, path) ? files[path] : normalize(join(root, path));
    } catch {
      res.writeHead(400).end();
      return;
    }
    if ((!file.startsWith(root) && !Object.values(files).includes(file)) || !existsSync(file) || !statSync(file).isFile()) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, { 'Content-Type': TYPES[extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-store',
      ...(isolated ? { 'Cross-Origin-Opener-Policy': 'same-origin', 'Cross-Origin-Embedder-Policy': 'require-corp' } : {}) });
    res.end(readFileSync(file));
  });
  await new Promise((done, fail) => {
    server.once('error', fail);
    server.listen(port, '127.0.0.1', done);
  });
  return { server, url: `http://127.0.0.1:${server.address().port}/` };
}

if (process.argv[1] && import.meta.url === pathToFileURL(resolve(process.argv[1])).href) {
  const [folder, port, form = 'forms/admision.json'] = process.argv.slice(2);
  if (!folder) {
    console.error('usage: node static-server.mjs FOLDER [PORT [FORM]]');
    process.exit(2);
  }
  const { url } = await serveFolder(folder, Number(port || 0));
  console.log(`${url}form-runner.html?form=${encodeURIComponent(form).replace(/%2F/g, '/')}`);
}
