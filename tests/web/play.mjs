// The page on a phone in headless Chromium: splash, the privacy notice, Play, the table, the tea's
// first station, then the phone turned upright and back. node play.mjs APP_DIR OUT_DIR
import {existsSync, mkdirSync} from "node:fs";
import path from "node:path";
import {fileURLToPath} from "node:url";
import * as web from "./browser.mjs";
import {holdSoundUntilTouched, landscape, openGame, openPage, portrait, sceneLine, sleep, start} from "./browser.mjs";
import {forgetSite, readPlay, runLines} from "./browser_play.mjs";
import {colourCounts, decodePng} from "./png.mjs";

const [appDir, outDir] = process.argv.slice(2);
if (!appDir || !outDir) {
  console.error("usage: node play.mjs APP_DIR OUT_DIR");
  process.exit(2);
}
if (!existsSync(path.join(appDir, "index.html"))) {
  console.error(`web: ${path.join(appDir, "index.html")} is missing: build the web preset first`);
  process.exit(2);
}
mkdirSync(outDir, {recursive: true});

const shot = (name) => path.join(outDir, name);

const session = await start(appDir, outDir);
const game = await openPage(session.browser);
const {page, log} = game;
const find = (name) => web.find(game, name);
const until = (what, ms, test) => web.until(game, what, ms, test);
const tap = (name, ms) => web.tap(game, name, ms);
await holdSoundUntilTouched(page);
let current = "start";
let onScreen = page;  // what a failure's screenshot shows

async function fail(error) {
  console.error(`web: FAILED at step "${current}": ${error.message}`);
  console.error("web: the page's last log lines:");
  for (const line of log.slice(-30)) console.error(`  [${line.type}] ${line.text}`);
  if (game.problems.length) console.error(`web: problems so far:\n  ${game.problems.join("\n  ")}`);
  const file = shot(`failed_${current.replace(/[^a-z0-9]+/gi, "_")}.png`);
  try {
    await onScreen.screenshot({path: file});
    console.error(`web: the screen then: ${file}`);
  } catch (e) {
    console.error(`web: no screenshot (${e.message})`);
  }
  await session.stop();
  process.exit(1);
}

// Runs one step against its own clock; whatever goes wrong is reported under its name.
async function step(name, ms, body) {
  current = name;
  let timer;
  const late = new Promise((_, reject) => {
    timer = setTimeout(() => reject(new Error(`took longer than ${ms / 1000} s`)), ms);
  });
  try {
    const result = await Promise.race([body(), late]);
    console.log(`web: ok  ${name}`);
    return result;
  } catch (e) {
    await fail(e);
  } finally {
    clearTimeout(timer);
  }
}

// A screenshot of the whole page, which must show a drawn game: several colours, none covering it all.
async function drawnShot(name) {
  const buffer = await page.screenshot({path: shot(name)});
  const image = decodePng(buffer);
  const box = await page.$eval("#canvas", (c) => {
    const b = c.getBoundingClientRect();
    return {x: b.left, y: b.top, w: b.width, h: b.height};
  });
  const scale = image.width / page.viewport().width;
  const counts = colourCounts(image, {x: box.x * scale, y: box.y * scale, w: box.w * scale, h: box.h * scale});
  const total = counts.reduce((sum, [, n]) => sum + n, 0);
  const seen = counts.filter(([, n]) => n >= total * 0.0005).length;
  const most = counts[0][1] / total;
  if (seen < 6 || most > 0.95) {
    throw new Error(`${name} looks blank: ${seen} colours cover at least 0.05% of the canvas each, ` +
                    `and #${counts[0][0].toString(16).padStart(6, "0")} covers ${(100 * most).toFixed(1)}%`);
  }
  return image;
}

const opened = await step("open the page: the splash, then the main menu", 180000, async () => {
  const times = await openGame(game, session.url + "index.html", "MainMenuScene", 170000);
  const splash = log.findIndex((l) => sceneLine("Splash Scene").test(l.text));
  const menu = log.findIndex((l) => sceneLine("MainMenuScene").test(l.text));
  if (splash < 0 || splash > menu) throw new Error('the main menu came without "Splash Scene" before it');
  await until("the loading bar stayed over the running game", 3000,
              () => page.evaluate(() => document.getElementById("loading") === null));
  return {...times, bytes: game.bytes()};
});

await step("accept the privacy notice", 30000, async () => {
  if (log.some((l) => l.text === "platterly: audio resumed")) throw new Error("sound was woken before any touch");
  await until("the privacy notice did not show on a fresh start", 10000, () => find("Privacy Policy Dialog"));
  await tap("Accept Button");
  await until("the privacy notice stayed on the screen after Accept", 10000,
              async () => (await find("Privacy Policy Dialog")) === null);
});

await step("tap Play: the table", 60000, async () => {
  const from = log.length;
  await tap("Play Button");
  await game.waitFor(sceneLine("Selection Scene"), 40000, from);
  await until('the table shows no "Tea"', 10000, () => find("Tea"));
  await sleep(1000);
  await drawnShot("table.png");
});

await step("tap the tea: its first station", 60000, async () => {
  const from = log.length;
  await tap("Tea");
  const station = game.waitFor(sceneLine("Boiling Water Scene"), 40000, from);
  let there = false;
  station.then(() => { there = true; }, () => {});
  // On the way, through the loading scene, the test interstitial may hold it.
  while (!there && !(await web.closeTestAd(game))) await sleep(200);
  await station;
  await sleep(1500);
  await drawnShot("tea_station.png");
});

await step("sound woke on the first touch", 15000, async () => {
  const made = await page.evaluate(() => window.__platterlySoundHeld);
  if (!made) throw new Error("the game made no audio context");
  await game.waitFor(/^platterly: audio resumed$/, 10000);
  const lines = log.filter((l) => l.text === "platterly: audio resumed").length;
  if (lines !== 1) throw new Error(`"platterly: audio resumed" was logged ${lines} times, not once`);
});

await step("turn the phone upright: the picture over the game", 30000, async () => {
  await page.setViewport(portrait);
  await sleep(800);
  const look = await page.evaluate(() => {
    const turn = document.getElementById("turn"), picture = turn.querySelector("img");
    const canvas = document.getElementById("canvas"), style = getComputedStyle(canvas);
    const box = turn.getBoundingClientRect();
    return {
      shown: getComputedStyle(turn).display !== "none",
      covers: box.left <= 0 && box.top <= 0 && box.right >= innerWidth && box.bottom >= innerHeight,
      onTop: turn.contains(document.elementFromPoint(innerWidth / 2, innerHeight / 2)),
      drawn: picture.complete && picture.naturalWidth > 0,
      canvasHidden: style.visibility === "hidden" || style.display === "none",
      canvasSize: [canvas.width, canvas.height],
    };
  });
  const wrong = [];
  if (!look.shown || !look.covers || !look.onTop) wrong.push("the turn picture does not cover the screen");
  if (!look.drawn) wrong.push("turn_phone.svg did not load");
  if (!look.canvasHidden) wrong.push("the game's canvas is still visible");
  if (look.canvasSize[0] <= look.canvasSize[1]) {
    wrong.push(`the game was laid out upright (${look.canvasSize.join("×")}) instead of waiting sideways`);
  }
  if (wrong.length) throw new Error(wrong.join("; "));
  const image = decodePng(await page.screenshot({path: shot("portrait.png")}));
  // The arrow's orange shows that the picture was drawn, not only loaded.
  const orange = colourCounts(image).filter(([c]) => {
    const [r, g, b] = [c >> 16, (c >> 8) & 0xff, c & 0xff];
    return Math.abs(r - 0xff) + Math.abs(g - 0x9f) + Math.abs(b - 0x1c) < 30;
  }).reduce((sum, [, n]) => sum + n, 0);
  if (orange < image.width * image.height * 0.005) throw new Error("portrait.png does not show the turn picture");
});

await step("turn it back: the game again", 30000, async () => {
  await page.setViewport(landscape);
  await sleep(800);
  const look = await page.evaluate(() => {
    const canvas = document.getElementById("canvas");
    return {turn: getComputedStyle(document.getElementById("turn")).display, seen: getComputedStyle(canvas).visibility,
            size: [canvas.width, canvas.height], css: [canvas.clientWidth, canvas.clientHeight]};
  });
  if (look.turn !== "none" || look.seen !== "visible") throw new Error("the turn picture stayed over the game");
  if (look.css[0] !== landscape.width || look.css[1] !== landscape.height) {
    throw new Error(`the canvas is ${look.css.join("×")} CSS pixels, not the whole ${landscape.width}×${landscape.height}`);
  }
  await drawnShot("landscape_again.png");
});

await step("a scene and a language from the address, nothing else", 180000, async () => {
  const asked = "Tea Making Scene";
  const from = log.length;
  const query = `?scene=${encodeURIComponent(asked)}&locale=es&volume=0&scene2=x`;
  await page.goto(session.url + "index.html" + query, {waitUntil: "load", timeout: 60000});
  const first = await game.waitFor(/^platterly: scene "/, 170000, from);
  if (!sceneLine(asked).test(log[first].text)) throw new Error(`${query} started at ${log[first].text}`);
  const args = await page.evaluate(() => Module.arguments);
  const wanted = ["--scene", asked, "--locale", "es"];
  if (JSON.stringify(args) !== JSON.stringify(wanted)) {
    throw new Error(`${query} gave the game ${JSON.stringify(args)}, not ${JSON.stringify(wanted)}`);
  }
});

await step("the tea from the splash back to the table, by its play", 400000, async () => {
  const lines = readPlay(fileURLToPath(new URL("../plays/tea.play", import.meta.url)));
  await page.close();
  const fresh = await openPage(session.browser);
  onScreen = fresh.page;
  await forgetSite(fresh, session.url);
  const skip = [
    {file: "tea.play", text: 'drag Spoon to "Tea Pot" in 0.05', lines: 2,
     why: "a drag 50 ms before the spoon may be taken, which only the simulated clock can time"},
    {file: "tea.play", text: "expect at Water 0 6", lines: 1,
     why: "how far the water rose on the frame its pour began depends on how long that frame took"},
  ];
  try {
    await runLines(fresh, lines, {url: session.url + "index.html", outDir: path.join(outDir, "tea_play"), skip});
  } finally {
    log.push(...fresh.log);
    game.problems.push(...fresh.problems);
  }
});

await step("no errors on the way", 5000, async () => {
  const errors = log.filter((l) => /(^|\s)error:|^\[error\]/.test(l.text)).map((l) => l.text);
  const all = [...errors, ...game.problems];
  if (all.length) throw new Error(`the page reported:\n  ${all.join("\n  ")}`);
});

console.log(`web: page transfer ${(opened.bytes / 1024).toFixed(0)} KiB (gzip), first scene logged ` +
            `${(opened.firstScene / 1000).toFixed(2)} s after navigation, main menu at ${(opened.scene / 1000).toFixed(2)} s`);
console.log(`web: screenshots in ${outDir}: table.png tea_station.png portrait.png landscape_again.png`);
await session.stop();
