// What the page test and the bench share: the server, Chromium as a phone, and the page's log.
import {accessSync, constants, mkdirSync, rmSync} from "node:fs";
import path from "node:path";
import puppeteer from "puppeteer-core";
import {serve} from "./serve.mjs";

// A phone held sideways; the game is drawn for this shape.
export const landscape = {width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true,
                          isLandscape: true};
export const portrait = {...landscape, width: 390, height: 844, isLandscape: false};

// $CHROMIUM, else the first Chromium on PATH.
export function findChromium() {
  const candidates = process.env.CHROMIUM
    ? [process.env.CHROMIUM]
    : ["chromium", "chromium-browser", "google-chrome"].flatMap((name) =>
        (process.env.PATH || "").split(path.delimiter).filter(Boolean).map((dir) => path.join(dir, name)));
  for (const file of candidates) {
    try {
      accessSync(file, constants.X_OK);
      return file;
    } catch {}
  }
  throw new Error(process.env.CHROMIUM
    ? `CHROMIUM=${process.env.CHROMIUM} is not a program that can be run`
    : "no chromium on PATH: run tools/setup.sh --web (or set CHROMIUM to the browser)");
}

// Headless Chromium has no GPU here: WebGL runs on ANGLE's SwiftShader, a CPU renderer.
export const chromiumArgs = [
  "--use-angle=swiftshader",
  "--enable-unsafe-swiftshader",
  "--no-first-run",
  "--disable-background-networking",
  "--disable-component-update",
  "--disable-sync",
];

// Serves `appDir` and launches Chromium with a fresh profile in `outDir`. With `appWindow` it is
// no headless browser but the page in a window of its own, as an installed app opens, a phone's
// size and pixels (it needs a display: xvfb-run).
export async function start(appDir, outDir, {appWindow = false} = {}) {
  const served = await serve(appDir);
  const profile = path.join(outDir, "profile");
  rmSync(profile, {recursive: true, force: true});
  mkdirSync(profile, {recursive: true});
  const args = [...chromiumArgs];
  // Chromium's sandbox cannot start as root; anyone else keeps it. (An app window would say so
  // in a bar over the game, unless it is told this is a test.)
  if (process.getuid?.() === 0) args.push("--no-sandbox", ...(appWindow ? ["--test-type"] : []));
  if (appWindow) {
    args.push(`--app=${served.url}index.html`, `--window-size=${landscape.width},${landscape.height}`,
              "--window-position=0,0", `--force-device-scale-factor=${landscape.deviceScaleFactor}`);
  }
  let browser;
  try {
    browser = await puppeteer.launch({
      executablePath: findChromium(),
      headless: !appWindow,
      args,
      // No "controlled by automated test software" bar over an app window.
      ignoreDefaultArgs: appWindow ? ["--enable-automation"] : [],
      userDataDir: profile,
      defaultViewport: appWindow ? null : landscape,
      protocolTimeout: 120000,
    });
  } catch (e) {
    served.server.close();
    throw e;
  }
  // The server gone, as when the phone has no network; the browser stays.
  const offline = () => {
    served.server.close();
    served.server.closeAllConnections?.();
  };
  const stop = async () => {
    await browser.close().catch(() => {});
    offline();
  };
  return {browser, url: served.url, sent: served.sent, offline, stop};
}

// A new page as a phone's, whose log lines, errors, failed requests and bytes are kept.
export async function openPage(browser) {
  const page = await browser.newPage();
  await page.setViewport(landscape);
  return watchPage(page);
}

// An open page whose log lines, errors, failed requests and bytes on the wire are kept.
export async function watchPage(page) {
  const log = [];  // {t, type, text}
  const problems = [];
  const waiters = new Set();
  let bytes = 0;
  const now = () => performance.now();
  const add = (type, text) => {
    log.push({t: now(), type, text});
    for (const w of waiters) w.check();
  };
  page.on("console", (m) => add(m.type(), m.text()));
  page.on("pageerror", (e) => {
    problems.push(`page error: ${e.message}`);
    add("pageerror", e.message);
  });
  page.on("requestfailed", (r) => {
    problems.push(`request failed: ${r.url()} (${r.failure()?.errorText})`);
  });
  page.on("response", (r) => {
    if (r.status() >= 400) problems.push(`request ${r.url()} answered ${r.status()}`);
  });
  const cdp = await page.createCDPSession();
  await cdp.send("Network.enable");
  cdp.on("Network.loadingFinished", (e) => { bytes += e.encodedDataLength; });

  // Resolves with the index of the first line from `from` on that matches; rejects after `ms`.
  const waitFor = (pattern, ms, from = 0) => new Promise((resolve, reject) => {
    const w = {
      check() {
        for (let i = from; i < log.length; ++i) {
          if (pattern.test(log[i].text)) {
            clearTimeout(w.timer);
            waiters.delete(w);
            resolve(i);
            return;
          }
        }
      },
    };
    w.timer = setTimeout(() => {
      waiters.delete(w);
      reject(new Error(`no log line like ${pattern} within ${ms / 1000} s`));
    }, ms);
    waiters.add(w);
    w.check();
  });

  return {page, log, problems, waitFor, now, bytes: () => bytes};
}

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Where the game shows `name`, in CSS pixels from the canvas's corner; null when it does not.
export function find(game, name) {
  return game.page.evaluate((n) => (window.Module?.platterlyFind ? Module.platterlyFind(n) : null), name);
}

// Polls `test` until it gives something, or throws `what` after `ms`.
export async function until(game, what, ms, test) {
  const end = game.now() + ms;
  for (;;) {
    const value = await test();
    if (value) return value;
    if (game.now() > end) throw new Error(what);
    await sleep(100);
  }
}

// Where a play's finger touches `name`, in page points (the point the headless driver touches it
// at), once it is ready for a finger: it shows; when `still`, it stands still for a frame (a
// button popping in takes a press only where it still is at the release); and a finger there
// would reach it (nothing over it, its button switched on: Module.platterlyTakes). After 2 s of
// showing without being ready, where it is, with `ready` false; null when it does not show within
// `showMs`. Looked at right after each game frame, inside the page.
export function readyPoint(game, name, {still = true, showMs = 2000} = {}) {
  return game.page.evaluate((n, still, showMs) => new Promise((resolve) => {
    const before = Module.postMainLoop, start = performance.now();
    let last = null, shownAt = 0;
    const where = () => {
      const r = Module.platterlyFind(n), b = document.getElementById("canvas").getBoundingClientRect();
      return r && {x: b.left + r.px, y: b.top + r.py};
    };
    Module.postMainLoop = function () {
      if (before) before();
      const now = where(), t = performance.now();
      if (now && !shownAt) shownAt = t;
      const settled = now && (!still || (last && Math.hypot(now.x - last.x, now.y - last.y) < 1));
      const ready = settled && Module.platterlyTakes(n);
      if (ready || (now && t - shownAt > 2000) || (!now && t - start > showMs)) {
        Module.postMainLoop = before;
        resolve(now && {...now, ready: !!ready});
      }
      last = now;
    };
  }), name, still, showMs);
}

export async function tap(game, name, ms = 15000) {
  const at = await readyPoint(game, name, {showMs: ms});
  if (!at) throw new Error(`"${name}" did not show on the screen within ${ms / 1000} s`);
  await game.page.touchscreen.tap(at.x, at.y);
  return at;
}

// The page keeps the real ads SDK's test ads on; a full-screen one is closed as a player would.
export async function closeTestAd(game) {
  const close = await game.page.evaluate(() => {
    try {
      if (!Module.platterlyCheck('active "Test Fullscreen Ad"').holds) return null;
    } catch {
      return null;
    }
    return Module.platterlyFind("Close Ad");
  });
  if (!close) return false;
  await tap(game, "Close Ad", 2000);
  console.log("web: closed a test ad");
  return true;
}

// The line the game logs once `name` has loaded.
export function sceneLine(name) {
  return new RegExp(`^platterly: scene "${name.replace(/[.*+?^${}()|[\]\\]/g, "\\$&")}"$`);
}

// A phone keeps sound off until the player's first touch; headless Chromium lets it play at once
// (a navigation by the test counts as a gesture). This puts the phone's rule back, beneath the
// page's own scripts: contexts start suspended and resume only after a real touch, key or click.
export function holdSoundUntilTouched(page) {
  return page.evaluateOnNewDocument(() => {
    const Real = window.AudioContext;
    if (typeof Real !== "function") return;
    let touched = false;
    for (const type of ["pointerdown", "touchend", "keydown"]) {
      window.addEventListener(type, (e) => { if (e.isTrusted) touched = true; }, {capture: true});
    }
    window.__platterlySoundHeld = 0;
    window.__platterlyContexts = [];
    window.AudioContext = class extends Real {
      constructor(...args) {
        super(...args);
        this.held = true;
        window.__platterlySoundHeld++;
        window.__platterlyContexts.push(this);
        Real.prototype.suspend.call(this);
      }
      get state() {
        return this.held ? "suspended" : super.state;
      }
      resume() {
        if (!touched) return Promise.reject(new DOMException("no touch yet", "NotAllowedError"));
        this.held = false;
        return super.resume();
      }
    };
  });
}

// The state of every audio context the page made ("running", "suspended"), after
// holdSoundUntilTouched.
export function soundStates(game) {
  return game.page.evaluate(() => (window.__platterlyContexts || []).map((c) => c.state));
}

// Loads `url` and waits for the game to announce `scene`; the times are ms from navigation.
export async function openGame(pageState, url, scene, ms) {
  const started = pageState.now();
  const from = pageState.log.length;
  await pageState.page.goto(url, {waitUntil: "load", timeout: ms});
  const first = await pageState.waitFor(/^platterly: scene "/, ms, from);
  const shown = await pageState.waitFor(sceneLine(scene), ms, from);
  return {firstScene: pageState.log[first].t - started, scene: pageState.log[shown].t - started};
}
