// The page on a phone in headless Chromium: splash, the privacy notice, Play, the table, the tea's
// first station; the page as an app (installable, kept offline, full screen, quiet when hidden);
// the phone turned upright and back; then, with the server gone, three dishes played by touch in
// one tab, a reload that keeps them, and a new tab that starts afresh. node play.mjs APP_DIR OUT_DIR
import {appendFileSync, cpSync, existsSync, mkdirSync, readFileSync, rmSync, writeFileSync} from "node:fs";
import path from "node:path";
import {fileURLToPath} from "node:url";
import * as web from "./browser.mjs";
import {holdSoundUntilTouched, landscape, openGame, openPage, portrait, sceneLine, sleep, soundStates, start} from "./browser.mjs";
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
const playFile = (name) => fileURLToPath(new URL(name, import.meta.url));
const cream = 0xfff4dc;  // the page's background, behind the icons' art

// A copy is served, so that a next build can be put in its place.
const served = path.join(outDir, "app");
rmSync(served, {recursive: true, force: true});
cpSync(appDir, served, {recursive: true});
const session = await start(served, outDir);
const game = await openPage(session.browser);
const {page, log} = game;
const find = (name) => web.find(game, name);
const until = (what, ms, test) => web.until(game, what, ms, test);
const tap = (name, ms) => web.tap(game, name, ms);
await holdSoundUntilTouched(page);
let current = "start";
let onScreen = page;  // what a failure's screenshot shows
const tabs = [];      // the pages opened after the first, whose logs count too

async function fail(error) {
  console.error(`web: FAILED at step "${current}": ${error.message}`);
  console.error("web: the page's last log lines:");
  const last = tabs.length ? tabs[tabs.length - 1].log : log;
  for (const line of last.slice(-30)) console.error(`  [${line.type}] ${line.text}`);
  const problems = [game, ...tabs].flatMap((t) => t.problems);
  if (problems.length) console.error(`web: problems so far:\n  ${problems.join("\n  ")}`);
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
  const began = performance.now();
  try {
    const result = await Promise.race([body(), late]);
    console.log(`web: ok  ${name} (${((performance.now() - began) / 1000).toFixed(1)} s)`);
    return result;
  } catch (e) {
    await fail(e);
  } finally {
    clearTimeout(timer);
  }
}

// What is wrong with a picture that should show drawn art: empty when several colours show,
// none covering nearly all of it.
function blankness(image, box) {
  const counts = colourCounts(image, box);
  const total = counts.reduce((sum, [, n]) => sum + n, 0);
  const seen = counts.filter(([, n]) => n >= total * 0.0005).length;
  const most = counts[0][1] / total;
  if (seen >= 6 && most <= 0.95) return "";
  return `${seen} colours cover at least 0.05% of it each, and #${counts[0][0].toString(16).padStart(6, "0")} ` +
         `covers ${(100 * most).toFixed(1)}%`;
}

// A screenshot of the whole page, which must show a drawn game.
async function drawnShot(name, on = page) {
  const buffer = await on.screenshot({path: shot(name)});
  const image = decodePng(buffer);
  const box = await on.$eval("#canvas", (c) => {
    const b = c.getBoundingClientRect();
    return {x: b.left, y: b.top, w: b.width, h: b.height};
  });
  const scale = image.width / on.viewport().width;
  const why = blankness(image, {x: box.x * scale, y: box.y * scale, w: box.w * scale, h: box.h * scale});
  if (why) throw new Error(`${name} looks blank: ${why}`);
  return image;
}

// A file of the page as the browser gets it (from the offline copy once there is one).
async function fetched(on, file) {
  const bytes = await on.evaluate(async (f) => {
    const answer = await fetch(f);
    if (!answer.ok) throw new Error(`${f} answered ${answer.status}`);
    return Array.from(new Uint8Array(await answer.arrayBuffer()));
  }, file);
  return Buffer.from(bytes);
}

// A tab of its own with fresh settings, whose log and problems are checked at the end.
async function newTab() {
  const tab = await openPage(session.browser);
  await holdSoundUntilTouched(tab.page);
  tabs.push(tab);
  onScreen = tab.page;
  return tab;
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

await step("the page installs as an app: manifest, icons and a copy kept offline", 60000, async () => {
  const cdp = await page.createCDPSession();
  const {installabilityErrors} = await cdp.send("Page.getInstallabilityErrors");
  if (installabilityErrors.length) {
    throw new Error(`Chromium will not install it: ${installabilityErrors.map((e) => e.errorId).join(", ")}`);
  }
  const {data, errors} = await cdp.send("Page.getAppManifest");
  await cdp.detach();
  if (errors.length) throw new Error(`the manifest: ${errors.map((e) => e.message).join("; ")}`);
  const manifest = JSON.parse(data);
  const wrong = [];
  const relative = (u) => typeof u === "string" && !/^([a-z]+:|\/)/i.test(u);
  if (manifest.display !== "fullscreen" || !(manifest.display_override || []).includes("standalone")) {
    wrong.push("it is not shown full screen, with standalone where full screen is not to be had");
  }
  if (manifest.orientation !== "landscape") wrong.push(`its orientation is ${manifest.orientation}`);
  if (!relative(manifest.start_url) || !relative(manifest.scope)) wrong.push("its start_url or scope is not relative");
  if (!manifest.background_color || !manifest.theme_color) wrong.push("it has no background or theme colour");
  const icons = [
    {size: 192, purpose: "any"},
    {size: 512, purpose: "any"},
    {size: 512, purpose: "maskable"},
  ];
  for (const want of icons) {
    const icon = (manifest.icons || []).find((i) => i.sizes === `${want.size}x${want.size}` &&
                                                    (i.purpose || "any").split(" ").includes(want.purpose));
    if (!icon) {
      wrong.push(`no ${want.purpose} icon of ${want.size} px`);
      continue;
    }
    const image = decodePng(await fetched(page, icon.src));
    if (image.width !== want.size || image.height !== want.size) {
      wrong.push(`${icon.src} is ${image.width}×${image.height}`);
      continue;
    }
    const why = blankness(image);
    if (why) wrong.push(`${icon.src} shows no art: ${why}`);
    if (want.purpose === "maskable") {
      // A phone may cut it to the circle of 80% of its side: all of the art lies inside.
      const {width, pixels} = image, r = 0.4 * width, c = width / 2;
      let outside = 0;
      for (let y = 0; y < width; ++y) {
        for (let x = 0; x < width; ++x) {
          const at = 4 * (y * width + x);
          const colour = (pixels[at] << 16) | (pixels[at + 1] << 8) | pixels[at + 2];
          if (colour !== cream && Math.hypot(x + 0.5 - c, y + 0.5 - c) > r) ++outside;
        }
      }
      if (outside) wrong.push(`${icon.src} has ${outside} pixels of art outside its safe circle`);
    }
  }
  const touchIcon = await page.$eval('link[rel="apple-touch-icon"]', (l) => l.getAttribute("href")).catch(() => null);
  if (!touchIcon) wrong.push("no apple-touch-icon");
  else if (decodePng(await fetched(page, touchIcon)).width !== 180) wrong.push(`${touchIcon} is not 180 px`);
  if (wrong.length) throw new Error(wrong.join("; "));

  // The offline copy: one cache, named by the build, holding every file the page took.
  const kept = await until("the service worker did not take over", 30000, () => page.evaluate(async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    if (!registration || !registration.active || registration.active.state !== "activated") return null;
    const names = (await caches.keys()).filter((n) => n.startsWith("platterly-"));
    const files = names.length === 1 ? (await (await caches.open(names[0])).keys()).map((r) => new URL(r.url).pathname) : [];
    return {names, files};
  }));
  if (kept.names.length !== 1 || !/^platterly-[0-9a-f]{16}$/.test(kept.names[0])) {
    throw new Error(`the offline copy is in ${JSON.stringify(kept.names)}, not one cache named by the build`);
  }
  // The worker itself the browser keeps on its own.
  const needed = [...new Set(session.sent.filter((s) => s.status === 200 && s.path !== "/sw.js").map((s) => s.path))]
    .map((p) => (p === "/" ? "/index.html" : p));
  const missing = needed.filter((p) => !kept.files.includes(p));
  if (missing.length) throw new Error(`the offline copy lacks ${missing.join(", ")}`);
  // The worker asked for what the page had just downloaded: each a bare 304.
  const times = {};
  for (const s of session.sent) if (s.status === 200 && s.path !== "/sw.js") times[s.path] = (times[s.path] || 0) + 1;
  const twice = Object.entries(times).filter(([, n]) => n > 1).map(([p, n]) => `${p} ${n} times`);
  if (twice.length) throw new Error(`downloaded more than once: ${twice.join(", ")}`);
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

await step("the first touch woke the sound and asked for full screen", 15000, async () => {
  const made = await page.evaluate(() => window.__platterlySoundHeld);
  if (!made) throw new Error("the game made no audio context");
  await game.waitFor(/^platterly: audio resumed$/, 10000);
  const lines = log.filter((l) => l.text === "platterly: audio resumed").length;
  if (lines !== 1) throw new Error(`"platterly: audio resumed" was logged ${lines} times, not once`);
  if (!(await page.evaluate(() => document.fullscreenElement === document.documentElement))) {
    throw new Error("the page did not go full screen");
  }
  // However a finger moves, the page itself stays put.
  const still = await page.evaluate(() => {
    const refused = (type, init) => !document.body.dispatchEvent(new Event(type, {bubbles: true, cancelable: true, ...init}));
    return {scrolled: scrollX !== 0 || scrollY !== 0, zoomed: visualViewport.scale !== 1,
            menu: refused("contextmenu"), select: refused("selectstart"), move: refused("touchmove")};
  });
  if (still.scrolled || still.zoomed || !still.menu || !still.select || !still.move) {
    throw new Error(`the page gives way under a finger: ${JSON.stringify(still)}`);
  }
});

await step("another tab in front: the game and its sound hold still, and go on after", 30000, async () => {
  const frames = () => page.evaluate(() => new Promise((resolve) => {
    const before = Module.postMainLoop;
    let n = 0;
    Module.postMainLoop = function () {
      if (before) before();
      ++n;
    };
    setTimeout(() => {
      Module.postMainLoop = before;
      resolve(n);
    }, 1000);
  }));
  if (!(await soundStates(game)).includes("running")) throw new Error("no sound was playing to begin with");
  const other = await session.browser.newPage();
  await other.bringToFront();
  await until("the page did not learn it was hidden", 5000, () => page.evaluate(() => document.hidden));
  await until("the sound went on in the hidden page", 5000,
              async () => (await soundStates(game)).every((s) => s !== "running"));
  const hiddenFrames = await frames();
  if (hiddenFrames > 1) throw new Error(`the hidden page still ran ${hiddenFrames} frames in a second`);
  await page.bringToFront();
  await other.close();
  await until("the sound did not come back", 5000, async () => (await soundStates(game)).includes("running"));
  const shownFrames = await frames();
  if (shownFrames < 10) throw new Error(`the page ran ${shownFrames} frames in its first second back`);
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

await step("the site's stored data cleared mid-game: the next setting is saved all the same", 60000, async () => {
  const cdp = await page.createCDPSession();
  await cdp.send("Storage.clearDataForOrigin", {origin: new URL(session.url).origin, storageTypes: "indexeddb"});
  await cdp.detach();
  await runLines(game, readPlay(playFile("plays/music_off.play")), {url: session.url + "index.html", outDir});
  const stored = () => page.evaluate(() => new Promise((resolve) => {
    const open = indexedDB.open("/platterly");
    open.onerror = () => resolve(null);
    open.onsuccess = () => {
      const db = open.result;
      if (!db.objectStoreNames.contains("FILE_DATA")) return resolve(null);
      const get = db.transaction("FILE_DATA").objectStore("FILE_DATA").get("/platterly/prefs.json");
      get.onsuccess = () => {
        db.close();
        resolve(get.result && get.result.contents ? new TextDecoder().decode(get.result.contents) : null);
      };
      get.onerror = () => resolve(null);
    };
  }));
  const saved = await until("the music setting never reached the browser's storage", 10000, async () => {
    const text = await stored();
    return text && JSON.parse(text).Mfx?.int === 1 ? text : null;
  });
  const refusals = log.filter((l) => /keeps no settings|cannot keep the settings/.test(l.text));
  if (refusals.length) throw new Error(`saving failed on the way: ${refusals[0].text} (stored: ${saved})`);
});

const nextBuild = "// the next build\n";
await step("a new build waits while the game plays, for the next launch", 60000, async () => {
  // Another page.js, so another cache name in sw.js.
  appendFileSync(path.join(served, "page.js"), nextBuild);
  const worker = readFileSync(path.join(served, "sw.js"), "utf8");
  const name = /platterly-[0-9a-f]{16}/.exec(worker)[0];
  writeFileSync(path.join(served, "sw.js"), worker.replace(name, name.slice(0, -1) + (name.endsWith("0") ? "1" : "0")));
  const look = await page.evaluate(async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    await registration.update();
    for (let i = 0; i < 200 && !registration.waiting; ++i) await new Promise((r) => setTimeout(r, 100));
    return {waiting: !!registration.waiting, caches: (await caches.keys()).filter((n) => n.startsWith("platterly-")),
            page: await (await fetch("page.js")).text()};
  });
  if (!look.waiting) throw new Error("the next build did not install beside the running one");
  if (look.page.endsWith(nextBuild)) throw new Error("the page running the game was handed the next build's files");
  if (look.caches.length !== 2) throw new Error(`the caches while both builds are there: ${look.caches.join(", ")}`);
  // The game closes: no page of the old build is left.
  await page.close();
});

// From here on the page has only its own copy: the server is gone, as a phone's network can be.
session.offline();
let dishes;

await step("with the server gone, in a fresh tab: tea, dumplings and rice by touch", 900000, async () => {
  dishes = await newTab();
  await forgetSite(dishes, session.url);
  // Launched again, the page is the next build, and the old one's copy is gone.
  await dishes.page.goto(session.url + "index.html", {waitUntil: "load", timeout: 60000});
  const look = await dishes.page.evaluate(async () => ({
    caches: (await caches.keys()).filter((n) => n.startsWith("platterly-")),
    page: await (await fetch("page.js")).text(),
  }));
  if (!look.page.endsWith(nextBuild) || look.caches.length !== 1) {
    throw new Error(`the next launch did not take the next build (caches: ${look.caches.join(", ")})`);
  }
  const skip = [
    {file: "tea.play", text: 'drag Spoon to "Tea Pot" in 0.05', lines: 2,
     why: "a drag 50 ms before the spoon may be taken, which only the simulated clock can time"},
    {file: "tea.play", text: "expect at Water 0 6", lines: 1,
     why: "how far the water rose on the frame its pour began depends on how long that frame took"},
  ];
  await runLines(dishes, readPlay(playFile("plays/three_dishes.play")),
                 {url: session.url + "index.html", outDir: path.join(outDir, "dishes_play"), skip});
  if (dishes.problems.length) throw new Error(`offline, the page reported:\n  ${dishes.problems.join("\n  ")}`);
});

await step("a reload of that tab keeps its table, the served rice as it was decorated", 240000, async () => {
  await runLines(dishes, readPlay(playFile("plays/after_reload.play")),
                 {url: session.url + "index.html", outDir: path.join(outDir, "dishes_play")});
});

await step("a new tab, where the browser keeps no settings: a fresh table, said once", 240000, async () => {
  const fresh = await newTab();
  await fresh.page.evaluateOnNewDocument(() => {
    IDBFactory.prototype.open = function () {
      throw new DOMException("The user denied permission to access the database.", "SecurityError");
    };
  });
  await runLines(fresh, readPlay(playFile("plays/fresh_table.play")),
                 {url: session.url + "index.html", outDir: path.join(outDir, "fresh_play")});
  const said = fresh.log.filter((l) => /keeps no settings for this page/.test(l.text));
  if (said.length !== 1) throw new Error(`the refused storage was mentioned ${said.length} times, not once`);
});

await step("no errors on the way", 5000, async () => {
  const all = [];
  for (const tab of [game, ...tabs]) {
    all.push(...tab.log.filter((l) => /(^|\s)error:|^\[error\]/.test(l.text)).map((l) => l.text), ...tab.problems);
  }
  if (all.length) throw new Error(`the page reported:\n  ${all.join("\n  ")}`);
});

console.log(`web: page transfer ${(opened.bytes / 1024).toFixed(0)} KiB (gzip), first scene logged ` +
            `${(opened.firstScene / 1000).toFixed(2)} s after navigation, main menu at ${(opened.scene / 1000).toFixed(2)} s`);
console.log(`web: screenshots in ${outDir}: table.png tea_station.png portrait.png landscape_again.png dishes_play/`);
await session.stop();
