// A local web server for the page's tests and benchmark: serve(files,
// headers) answers on 127.0.0.1 at a free port and logs every request;
// servePage(headers) serves the built page as a web server would.
import fs from 'node:fs';
import http from 'node:http';
import { pagePath } from './paths.mjs';

// Serves `files` ({ '/path': { body, type } }) on 127.0.0.1 at a free port,
// with `headers` on every answer, and keeps the path of every request it
// gets. { url(path), requests, close() }.
export async function serve(files, headers = {}) {
  const requests = [];
  const server = http.createServer((request, response) => {
    requests.push(request.url);
    const file = files[request.url];
    for (const [name, value] of Object.entries(headers)) response.setHeader(name, value);
    if (!file) {
      response.statusCode = 404;
      response.end();
      return;
    }
    response.setHeader('Content-Type', file.type);
    response.end(file.body);
  });
  await new Promise((listening) => server.listen(0, '127.0.0.1', listening));
  const base = `http://127.0.0.1:${server.address().port}`;
  return {
    url: (file) => base + file,
    requests,
    close: () => new Promise((closed) => {
      server.closeAllConnections();
      server.close(closed);
    }),
  };
}

// The page, served as a web server serves it.
export function servePage(headers = {}) {
  return serve({ '/muralis.html': { body: fs.readFileSync(pagePath), type: 'text/html; charset=utf-8' } }, headers);
}
