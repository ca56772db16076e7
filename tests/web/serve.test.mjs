// The page's server: what it hands out, how, and that nothing outside its folder leaks.
import assert from "node:assert/strict";
import {mkdtempSync, mkdirSync, rmSync, symlinkSync, utimesSync, writeFileSync} from "node:fs";
import {request} from "node:http";
import os from "node:os";
import path from "node:path";
import {after, before, describe, test} from "node:test";
import {gunzipSync} from "node:zlib";
import {serve} from "./serve.mjs";

// A raw path, sent as written: the client must not tidy the dots away first.
function get(port, rawPath, {method = "GET", gzip = false, headers = {}} = {}) {
  return new Promise((resolve, reject) => {
    const req = request({host: "127.0.0.1", port, path: rawPath, method,
                         headers: {...(gzip ? {"Accept-Encoding": "gzip, deflate"} : {}), ...headers}}, (res) => {
      const chunks = [];
      res.on("data", (c) => chunks.push(c));
      res.on("end", () => resolve({status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks)}));
    });
    req.on("error", reject);
    req.end();
  });
}

describe("serve", () => {
  let top, app, server, port;
  const wasm = Buffer.concat([Buffer.from([0, 0x61, 0x73, 0x6d, 1, 0, 0, 0]), Buffer.alloc(4000, 7)]);

  before(async () => {
    top = mkdtempSync(path.join(os.tmpdir(), "platterly-serve-"));
    app = path.join(top, "app");
    mkdirSync(path.join(app, "sub"), {recursive: true});
    writeFileSync(path.join(app, "index.html"), "<!doctype html><title>page</title>\n".repeat(20));
    writeFileSync(path.join(app, "index.wasm"), wasm);
    writeFileSync(path.join(app, "sub", "a..b.txt"), "dots inside a name are fine");
    writeFileSync(path.join(top, "secret.txt"), "outside the folder");
    symlinkSync(path.join(top, "secret.txt"), path.join(app, "link.txt"));
    ({server, port} = await serve(app, 0));
  });
  after(() => {
    server.close();
    rmSync(top, {recursive: true, force: true});
  });

  test("a free port was chosen", () => assert.ok(port > 0));

  test("the page, and the folder's index for /", async () => {
    for (const p of ["/index.html", "/", "/index.html?scene=Tea"]) {
      const r = await get(port, p);
      assert.equal(r.status, 200, p);
      assert.match(r.headers["content-type"], /^text\/html/, p);
      assert.match(r.body.toString(), /<title>page<\/title>/, p);
    }
  });

  test("wasm as application/wasm, gzipped only when asked", async () => {
    const plain = await get(port, "/index.wasm");
    assert.equal(plain.headers["content-type"], "application/wasm");
    assert.equal(plain.headers["content-encoding"], undefined);
    assert.deepEqual(plain.body, wasm);
    const zipped = await get(port, "/index.wasm", {gzip: true});
    assert.equal(zipped.headers["content-encoding"], "gzip");
    assert.ok(zipped.body.length < wasm.length);
    assert.equal(Number(zipped.headers["content-length"]), zipped.body.length);
    assert.deepEqual(gunzipSync(zipped.body), wasm);
  });

  test("nothing outside the folder, however the path is written", async () => {
    const tries = [
      "/../secret.txt",
      "/%2e%2e/secret.txt",
      "/%2E%2E%2Fsecret.txt",
      "/..%2fsecret.txt",
      "/sub/..%2f..%2fsecret.txt",
      "/sub/%2e%2e/%2e%2e/secret.txt",
      "/..%5csecret.txt",
      "/link.txt",
      "/index.html%00.txt",
      "/%zz",
      "/missing.txt",
      "/sub",
    ];
    for (const p of tries) {
      const r = await get(port, p);
      assert.equal(r.status, 404, p);
      assert.doesNotMatch(r.body.toString(), /outside the folder/, p);
    }
  });

  test("a name with dots in it is still served", async () => {
    const r = await get(port, "/sub/a..b.txt");
    assert.equal(r.status, 200);
    assert.equal(r.body.toString(), "dots inside a name are fine");
  });

  test("a copy the browser already has comes back as a bare 304, until the file changes", async () => {
    const file = path.join(app, "sub", "page.js");
    writeFileSync(file, "first;".repeat(100));
    const first = await get(port, "/sub/page.js", {gzip: true});
    const plain = await get(port, "/sub/page.js");
    assert.equal(first.status, 200);
    assert.match(first.headers["cache-control"], /no-cache/);
    assert.notEqual(first.headers.etag, plain.headers.etag, "a gzipped body is another representation");
    const {etag, "last-modified": modified} = first.headers;
    const asks = [
      {headers: {"If-None-Match": etag}, status: 304},
      {headers: {"If-None-Match": `"other", W/${etag}`}, status: 304},
      {headers: {"If-None-Match": plain.headers.etag}, status: 200},
      {headers: {"If-Modified-Since": modified}, status: 304},
      {headers: {"If-Modified-Since": new Date(Date.parse(modified) - 1000).toUTCString()}, status: 200},
      {headers: {"If-None-Match": '"other"', "If-Modified-Since": modified}, status: 200},
    ];
    for (const ask of asks) {
      const r = await get(port, "/sub/page.js", {gzip: true, headers: ask.headers});
      assert.equal(r.status, ask.status, JSON.stringify(ask.headers));
      if (ask.status === 304) {
        assert.equal(r.body.length, 0);
        assert.equal(r.headers.etag, etag);
      }
    }
    writeFileSync(file, "second;".repeat(100));
    utimesSync(file, new Date(), new Date(Date.now() + 5000));
    const changed = await get(port, "/sub/page.js", {gzip: true, headers: {"If-None-Match": etag, "If-Modified-Since": modified}});
    assert.equal(changed.status, 200);
    assert.notEqual(changed.headers.etag, etag);
    assert.match(gunzipSync(changed.body).toString(), /^second;/);
  });

  test("only GET and HEAD", async () => {
    assert.equal((await get(port, "/index.html", {method: "POST"})).status, 405);
    const head = await get(port, "/index.html", {method: "HEAD"});
    assert.equal(head.status, 200);
    assert.equal(head.body.length, 0);
  });
});
