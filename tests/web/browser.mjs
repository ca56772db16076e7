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

// Serves `appDir` and launches Chromium with a fresh profile in `outDir`.
export async function start(appDir, outDir) {
  const served = await serve(appDir);
  const profile = path.join(outDir, "profile");
  rmSync(profile, {recursive: true, force: true});
  mkdirSync(profile, {recursive: true});
  const args = [...chromiumArgs];
  // Chromium's sandbox cannot start as root; anyone else keeps it.
  if (process.getuid?.() === 0) args.push("--no-sandbox");
  let browser;
  try {
    browser = await puppeteer.launch({
      executablePath: findChromium(),
      headless: true,
      args,
      userDataDir: profile,
      defaultViewport: landscape,
      protocolTimeout: 120000,
    });
  } catch (e) {
    served.server.close();
    throw e;
  }
  const stop = async () => {
    await browser.close().catch(() => {});
    served.server.close();
    served.server.closeAllConnections?.();
  };
  return {browser, url: served.url, stop};
}

// A page whose log lines, errors, failed requests and bytes on the wire are kept.
export async function openPage(browser) {
  const page = await browser.newPage();
  await page.setViewport(landscape);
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

// The page point of the middle of `name` once it shows and has stopped sliding in: the same
// on two frames running (or the last seen after 2 s of moving).
export async function pointOf(game, name, ms = 15000) {
  const look = () => game.page.evaluate((n) => new Promise((resolve) => {
    const centre = () => {
      const r = window.Module?.platterlyFind ? Module.platterlyFind(n) : null;
      return r && [r.x + r.w / 2, r.y + r.h / 2];
    };
    const before = centre();
    requestAnimationFrame(() => {
      const after = centre();
      const b = document.getElementById("canvas").getBoundingClientRect();
      resolve(after && {x: b.left + after[0], y: b.top + after[1],
                        still: !!before && Math.hypot(before[0] - after[0], before[1] - after[1]) < 1});
    });
  }), name);
  let at = await until(game, `"${name}" did not show on the screen within ${ms / 1000} s`, ms, look);
  for (const end = game.now() + 2000; !at.still && game.now() < end;) {
    const next = await look();
    if (!next) throw new Error(`"${name}" went off the screen before the finger got there`);
    at = next;
  }
  return {x: at.x, y: at.y};
}

export async function tap(game, name, ms) {
  const {x, y} = await pointOf(game, name, ms);
  await game.page.touchscreen.tap(x, y);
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
    window.AudioContext = class extends Real {
      constructor(...args) {
        super(...args);
        this.held = true;
        window.__platterlySoundHeld++;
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

// Loads `url` and waits for the game to announce `scene`; the times are ms from navigation.
export async function openGame(pageState, url, scene, ms) {
  const started = pageState.now();
  const from = pageState.log.length;
  await pageState.page.goto(url, {waitUntil: "load", timeout: ms});
  const first = await pageState.waitFor(/^platterly: scene "/, ms, from);
  const shown = await pageState.waitFor(sceneLine(scene), ms, from);
  return {firstScene: pageState.log[first].t - started, scene: pageState.log[shown].t - started};
}
