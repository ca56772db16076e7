// How heavy and how quick the page is in headless Chromium; printed, never judged.
// node bench.mjs APP_DIR [OUT_DIR]
import {existsSync, mkdtempSync} from "node:fs";
import os from "node:os";
import path from "node:path";
import {openGame, openPage, start} from "./browser.mjs";

const [appDir, outArg] = process.argv.slice(2);
if (!appDir || !existsSync(path.join(appDir, "index.html"))) {
  console.error("usage: node bench.mjs APP_DIR [OUT_DIR]  (APP_DIR holds the built index.html)");
  process.exit(2);
}
const outDir = outArg || mkdtempSync(path.join(os.tmpdir(), "platterly-web-bench-"));
const busiest = "FriesDressingScene";
const seconds = (ms) => `${(ms / 1000).toFixed(2)} s`;

const session = await start(appDir, outDir);
try {
  const cold = await openPage(session.browser);
  const menu = await openGame(cold, session.url + "index.html", "MainMenuScene", 180000);
  console.log(`bench: page transfer        ${(cold.bytes() / 1024).toFixed(0)} KiB (gzip)`);
  console.log(`bench: first scene logged   ${seconds(menu.firstScene)} after navigation`);
  console.log(`bench: main menu logged     ${seconds(menu.scene)} after navigation`);
  await cold.page.close();

  const busy = await openPage(session.browser);
  const shown = await openGame(busy, `${session.url}index.html?scene=${busiest}`, busiest, 180000);
  console.log(`bench: ${busiest} logged ${seconds(shown.scene)} after navigation`);
  // After a settling second (the first frames make the scene's pictures), the frames of 3 s.
  const frames = await busy.page.evaluate(() => new Promise((resolve) => {
    const times = [];
    const start = performance.now() + 1000, end = start + 3000;
    const tick = (t) => {
      if (t >= start) times.push(t);
      if (t >= end) return resolve(times.slice(1).map((time, i) => time - times[i]));
      requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
  }));
  frames.sort((a, b) => a - b);
  const at = (q) => frames[Math.min(frames.length - 1, Math.floor(q * frames.length))].toFixed(1);
  console.log(`bench: ${busiest} frames    ${frames.length} in 3 s (${(frames.length / 3).toFixed(1)} per second), ` +
              `frame time median ${at(0.5)} ms, 95th percentile ${at(0.95)} ms, longest ${at(1)} ms`);
  const errors = busy.log.filter((l) => /(^|\s)error:|^\[error\]/.test(l.text)).map((l) => l.text);
  if (errors.length) console.log(`bench: the page reported ${errors.length} errors, first: ${errors[0]}`);
} finally {
  await session.stop();
}
