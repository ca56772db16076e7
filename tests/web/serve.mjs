// A small static server for the page: node serve.mjs FOLDER [PORT]
// Binds 127.0.0.1 only; port 0 (the default) takes a free one, which it prints.
import {createServer} from "node:http";
import {promises as fs} from "node:fs";
import path from "node:path";
import {gzipSync} from "node:zlib";
import {fileURLToPath} from "node:url";

const types = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8",
  ".json": "application/json; charset=utf-8",
  ".webmanifest": "application/manifest+json; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".wasm": "application/wasm",  // streaming compile refuses anything else
  ".data": "application/octet-stream",
  ".svg": "image/svg+xml",
  ".png": "image/png",
  ".jpg": "image/jpeg",
  ".ico": "image/x-icon",
  ".ogg": "audio/ogg",
  ".txt": "text/plain; charset=utf-8",
};
// Already compressed: gzip would only cost time.
const packed = new Set([".png", ".jpg", ".ogg", ".ico"]);

function isInside(root, full) {
  const rel = path.relative(root, full);
  return !(rel === ".." || rel.startsWith(".." + path.sep) || path.isAbsolute(rel));
}

// Whether the browser's copy, by the validators it sent, is the one `etag` and `modified` name.
export function stillFresh(headers, etag, modified) {
  const match = headers["if-none-match"];
  if (match !== undefined) {
    const weak = (tag) => tag.trim().replace(/^W\//, "");
    return match.trim() === "*" || match.split(",").some((tag) => weak(tag) === weak(etag));
  }
  const since = Date.parse(headers["if-modified-since"] || "");
  return Number.isFinite(since) && Math.floor(modified.getTime() / 1000) * 1000 <= since;
}

// The folder's path for a request's, or null when it is not inside the folder.
export function resolveInside(root, urlPath) {
  let decoded;
  try {
    decoded = decodeURIComponent(urlPath);
  } catch {
    return null;
  }
  if (decoded.includes("\0") || decoded.includes("\\")) return null;
  const parts = decoded.split("/");
  if (parts.some((p) => p === "..")) return null;
  const full = path.resolve(root, "." + path.posix.normalize("/" + decoded));
  return isInside(root, full) ? full : null;
}

// Starts serving `root`; resolves to {server, port, url, sent}: `sent` lists every answer
// ({path, status, bytes}) so a test can tell a download from a revalidation.
export function serve(root, port = 0) {
  root = path.resolve(root);
  const sent = [];
  // Gzipped bodies, kept while the file stays the same: the packed assets are large.
  const zipped = new Map();
  const server = createServer(async (req, res) => {
    const urlPath = (req.url || "/").split("?")[0].split("#")[0];
    res.on("finish", () => sent.push({path: urlPath, status: res.statusCode, bytes: Number(res.getHeader("Content-Length") || 0)}));
    const notFound = () => {
      res.writeHead(404, {"Content-Type": "text/plain"});
      res.end("not found\n");
    };
    if (req.method !== "GET" && req.method !== "HEAD") {
      res.writeHead(405, {"Allow": "GET, HEAD"});
      res.end();
      return;
    }
    let file = resolveInside(root, urlPath);
    if (!file) return notFound();
    let stat;
    try {
      stat = await fs.stat(file);
      if (stat.isDirectory()) {
        file = path.join(file, "index.html");
        stat = await fs.stat(file);
      }
      if (!stat.isFile()) return notFound();
      // A link inside the folder may still point out of it.
      const real = await fs.realpath(file);
      const realRoot = await fs.realpath(root);
      if (!isInside(realRoot, real)) return notFound();
    } catch {
      return notFound();
    }
    const ext = path.extname(file).toLowerCase();
    const acceptsGzip = /\bgzip\b/.test(req.headers["accept-encoding"] || "");
    const zip = acceptsGzip && !packed.has(ext) && stat.size > 256;
    // Every visit asks again, and a file that has not changed comes back as a bare 304.
    const headers = {
      "Content-Type": types[ext] || "application/octet-stream",
      "Cache-Control": "no-cache",
      "Vary": "Accept-Encoding",
      "ETag": `"${stat.size.toString(16)}-${Math.floor(stat.mtimeMs).toString(16)}${zip ? "-gz" : ""}"`,
      "Last-Modified": stat.mtime.toUTCString(),
    };
    if (stillFresh(req.headers, headers.ETag, stat.mtime)) {
      delete headers["Content-Type"];
      res.writeHead(304, headers);
      res.end();
      return;
    }
    let body;
    try {
      body = await fs.readFile(file);
    } catch {
      return notFound();
    }
    if (zip) {
      const key = `${file}:${stat.mtimeMs}:${stat.size}`;
      let gz = zipped.get(file);
      if (!gz || gz.key !== key) {
        gz = {key, body: gzipSync(body, {level: 6})};
        zipped.set(file, gz);
      }
      body = gz.body;
      headers["Content-Encoding"] = "gzip";
    }
    headers["Content-Length"] = body.length;
    res.writeHead(200, headers);
    res.end(req.method === "HEAD" ? undefined : body);
  });
  return new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(port, "127.0.0.1", () => {
      const chosen = server.address().port;
      resolve({server, port: chosen, url: `http://127.0.0.1:${chosen}/`, sent});
    });
  });
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const [root, portText] = process.argv.slice(2);
  if (!root) {
    console.error("usage: node serve.mjs FOLDER [PORT]");
    process.exit(2);
  }
  const port = portText === undefined ? 0 : Number(portText);
  if (!Number.isInteger(port) || port < 0 || port > 65535) {
    console.error(`serve: "${portText}" is not a port (0 to 65535)`);
    process.exit(2);
  }
  try {
    const st = await fs.stat(root);
    if (!st.isDirectory()) throw new Error("not a folder");
  } catch {
    console.error(`serve: ${root} is not a folder`);
    process.exit(2);
  }
  const {url} = await serve(root, port);
  console.log(`serving ${path.resolve(root)} at ${url}`);
}
