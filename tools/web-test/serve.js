// The build folder on localhost, as a static server serves it: every address asked for that
// the folder lacks is noted (server.missing), and a name can be served from memory instead of
// its file (server.overrides[name] = text).
'use strict';

const fs = require('fs');
const http = require('http');
const path = require('path');

function serve(dir) {
  const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                  '.data': 'application/octet-stream', '.webmanifest': 'application/manifest+json',
                  '.png': 'image/png', '.ico': 'image/x-icon' };
  const root = path.resolve(dir);
  const missing = [];
  const overrides = {};  // name: text served in place of the file
  const server = http.createServer((req, res) => {
    const name = path.basename(decodeURIComponent(req.url.split('?')[0])) || 'latchkey.html';
    if (overrides[name] !== undefined) {
      res.writeHead(200, { 'Content-Type': types[path.extname(name)] || 'application/octet-stream' });
      res.end(overrides[name]);
      return;
    }
    const file = path.join(root, name);
    if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      missing.push(req.url);
      res.writeHead(404);
      res.end();
      return;
    }
    res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream',
                         'Content-Length': fs.statSync(file).size });
    fs.createReadStream(file).pipe(res);
  });
  server.missing = missing;
  server.overrides = overrides;
  return new Promise(resolve => server.listen(0, '127.0.0.1', () => resolve(server)));
}

module.exports = { serve };
