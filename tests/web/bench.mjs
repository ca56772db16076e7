// How heavy and how quick the page is in headless Chromium; printed, never judged.
// node bench.mjs APP_DIR [OUT_DIR]
import {existsSync, mkdtempSync, writeFileSync} from "node:fs";
import os from "node:os";
import path from "node:path";
import {openGame, openPage, start} from "./browser.mjs";
import {readPlay, runLines} from "./browser_play.mjs";

const [appDir, outArg] = process.argv.slice(2);
if (!appDir || !existsSync(path.join(appDir, "index.html"))) {
  console.error("usage: node bench.mjs APP_DIR [OUT_DIR]  (APP_DIR holds the built index.html)");
  process.exit(2);
}
const outDir = outArg || mkdtempSync(path.join(os.tmpdir(), "platterly-web-bench-"));
const seconds = (ms) => `${(ms / 1000).toFixed(2)} s`;
const say = (what, text) => console.log(`bench: ${what.padEnd(34)} ${text}`);

// A phone on a 4G network, as Chromium's throttling has it.
const fourG = {offline: false, latency: 40, downloadThroughput: 9e6 / 8, uploadThroughput: 9e6 / 8};

// The busiest stations, each brought to where it is busiest by a few lines of play.
const stations = [
  ["Fries Frying Scene", 'wait 0.6\ndrag Fries to "Deep Fryer Machine" in 0.3\n'],
  ["Ingredients Scene", "wait 1\ndrag Onion to Bowl\n"],
  ["Rice Making Scene", 'wait 0.6\ntap "Power Button"\nwait 1.6\ndrag "Rice Bowl" to Pan\n'],
  ["FriesDressingScene", "wait 1\n"],
];

// The loading bar's width every 100 ms until it goes, so that it can be seen to move.
function watchBar(page) {
  return page.evaluateOnNewDocument(() => {
    window.__bar = [];
    const began = performance.now();
    const look = () => {
      const fill = document.getElementById("fill");
      if (fill) window.__bar.push([performance.now() - began, parseFloat(fill.style.width) || 4]);
      if (!document.getElementById("loading") && window.__bar.length) return;
      setTimeout(look, 100);
    };
    look();
  });
}
async function barText(page) {
  const samples = await page.evaluate(() => window.__bar);
  const marks = [25, 50, 75, 100].map((p) => samples.find(([, w]) => w >= p)).filter(Boolean);
  return marks.map(([t, w]) => `${w.toFixed(0)}% at ${seconds(t)}`).join(", ") || "no bar seen";
}

// Frame times over `ms` from now: median, 95th percentile and longest.
function frameTimes(page, ms) {
  return page.evaluate((ms) => new Promise((resolve) => {
    const times = [];
    const end = performance.now() + ms;
    const tick = (t) => {
      times.push(t);
      if (t >= end) return resolve(times.slice(1).map((time, i) => time - times[i]));
      requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
  }), ms);
}
function frameText(frames) {
  frames.sort((a, b) => a - b);
  const at = (q) => frames[Math.min(frames.length - 1, Math.floor(q * frames.length))].toFixed(1);
  return `${frames.length} frames, median ${at(0.5)} ms, 95th percentile ${at(0.95)} ms, longest ${at(1)} ms`;
}

const session = await start(appDir, outDir);
try {
  // The first visit, then the offline copy the page asks for once it runs.
  const cold = await openPage(session.browser);
  await watchBar(cold.page);
  const menu = await openGame(cold, session.url + "index.html", "MainMenuScene", 180000);
  say("page transfer, first visit", `${(cold.bytes() / 1024).toFixed(0)} KiB (gzip)`);
  say("first scene logged", `${seconds(menu.firstScene)} after navigation`);
  say("main menu logged", `${seconds(menu.scene)} after navigation`);
  say("loading bar", await barText(cold.page));
  await cold.page.waitForFunction(async () => {
    const r = await navigator.serviceWorker.getRegistration();
    return r && r.active && r.active.state === "activated";
  }, {timeout: 60000});
  await cold.page.close();

  // A second launch: the page and every file from the offline copy.
  const sentBefore = session.sent.length;
  const warm = await openPage(session.browser);
  const again = await openGame(warm, session.url + "index.html", "MainMenuScene", 180000);
  say("second launch: first scene", `${seconds(again.firstScene)} after navigation`);
  const fromServer = session.sent.slice(sentBefore).filter((s) => s.status === 200 && s.path !== "/sw.js");
  say("second launch: from the server", fromServer.length ? fromServer.map((s) => s.path).join(", ") : "nothing");
  const times = {};
  for (const s of session.sent) if (s.status === 200 && s.path !== "/sw.js") times[s.path] = (times[s.path] || 0) + 1;
  const twice = Object.entries(times).filter(([, n]) => n > 1);
  say("downloaded more than once", twice.length ? twice.map(([p, n]) => `${p} ${n}×`).join(", ") : "nothing");
  say("revalidated (304)", `${session.sent.filter((s) => s.status === 304).length} answers`);
  await warm.page.close();

  // The first visit of a phone on 4G: a browser with nothing kept.
  const context = await session.browser.createBrowserContext();
  const slow = await openPage(context);
  const cdp = await slow.page.createCDPSession();
  await cdp.send("Network.emulateNetworkConditions", fourG);
  await watchBar(slow.page);
  const onFourG = await openGame(slow, session.url + "index.html", "MainMenuScene", 180000);
  say("4G (9 Mbit/s, 40 ms): first scene", `${seconds(onFourG.firstScene)} after navigation`);
  say("4G: loading bar", await barText(slow.page));
  await context.close();

  // The busiest stations at 844 × 390 × 3, with the page's own choice of pixel ratio.
  for (const [scene, play] of stations) {
    const busy = await openPage(session.browser);
    await openGame(busy, `${session.url}index.html?scene=${encodeURIComponent(scene)}`, scene, 180000);
    const file = path.join(outDir, "busy.play");
    writeFileSync(file, play);
    await runLines(busy, readPlay(file), {url: session.url + "index.html", outDir});
    // The page judges the scene's frames (a settling second, sixty frames) at each ratio it tries.
    await busy.page.waitForFunction(() => !platterlyPage.drawing().judging, {timeout: 60000, polling: 200});
    const frames = await frameTimes(busy.page, 3000);
    const lowered = busy.log.filter((l) => l.text.startsWith(`platterly: "${scene}" is drawn at`)).map((l) => l.text);
    const {ratio} = await busy.page.evaluate(() => platterlyPage.drawing());
    say(scene, `${frameText(frames)} at pixel ratio ${ratio}`);
    for (const line of lowered) say("", line.replace(/^platterly: /, ""));
    await busy.page.close();
  }
} finally {
  await session.stop();
}
