// Runs a play file (docs/plays.md) against the page by touch, on the page's real clock.
// node browser_play.mjs APP_DIR PLAY OUT_DIR
import {existsSync, mkdirSync} from "node:fs";
import path from "node:path";
import {fileURLToPath} from "node:url";
import {closeTestAd, openPage, readyPoint, sceneLine, sleep, start} from "./browser.mjs";
import {readPlay} from "./play_file.mjs";

export {readPlay};

// Asks `condition` right after a game frame: after `frames` more frames (none: the last one),
// then after each frame until it holds or `ms` pass, all inside the page, since a round trip to
// the test between frames would see the game frames late. Once it holds the conditions in `also`
// are asked of the same frame, as the headless runner asks the lines after an `until`.
function check(game, condition, {frames = 0, ms = 0, also = []} = {}) {
  return game.page.evaluate((c, frames, ms, also) => new Promise((resolve, reject) => {
    let end, hooked = false;
    const before = Module.postMainLoop;
    const finish = (value, error) => {
      if (hooked) Module.postMainLoop = before;
      if (error) reject(error);
      else resolve(value);
    };
    // True once answered.
    const look = () => {
      end ??= performance.now() + ms;
      try {
        const answer = Module.platterlyCheck(c);
        if (!answer.holds && performance.now() < end) return false;
        finish({...answer, also: answer.holds ? also.map((a) => Module.platterlyCheck(a)) : []});
      } catch (e) {
        finish(null, e);
      }
      return true;
    };
    if (frames === 0 && look()) return;
    hooked = true;
    Module.postMainLoop = function () {
      if (before) before();
      if (frames > 0) --frames;
      else look();
    };
  }), condition, frames, ms, also);
}

// Where the objects are now, in page points, as the headless runner taps them: no waiting for them
// to settle, only for them to show (a frame may pass between the line before and this one).
async function pointsNow(game, names) {
  const end = game.now() + 2000;
  for (;;) {
    const points = await game.page.evaluate((wanted) => {
      const b = document.getElementById("canvas").getBoundingClientRect();
      return wanted.map((n) => {
        const r = Module.platterlyFind(n);
        return r && {x: b.left + r.px, y: b.top + r.py};
      });
    }, names);
    const missing = names.filter((_, i) => !points[i]);
    if (!missing.length) return points;
    if (game.now() > end) throw new Error(`${missing.map((n) => `"${n}"`).join(" and ")} not on the screen`);
    await sleep(16);
  }
}

// Resolves once the game has run a frame.
function nextFrame(game) {
  return game.page.evaluate(() => new Promise((resolve) => {
    const before = Module.postMainLoop;
    Module.postMainLoop = function () {
      if (before) before();
      Module.postMainLoop = before;
      resolve();
    };
  }));
}

// Where a moving finger wavers about its path, in CSS pixels: sixteen places a pixel apart, one
// each frame in turn, so that a path slower than a pixel a frame still moves on every frame.
const kWaver = [0, 1, 2, 3].flatMap((y) => [0, 1, 2, 3].map((x) => [y % 2 ? 3 - x : x, y]))
  .map(([x, y]) => [x - 1, y - 1]);

// The finger that is down (press) moved from `from` to `to` over `ms`, a touch move on every
// frame of the game, sent by the page right after each frame so that the next one takes it, as a
// finger's moves reach a phone's game. The browser's own touch input, on a busy machine, comes
// in bunches: two moves before one frame and none before the next, which a game counting the
// frames something moved on (stirring) would miss.
function movesEachFrame(game, from, to, ms) {
  return game.page.evaluate((from, to, ms, waver) => new Promise((resolve) => {
    const finger = window.__platterlyFinger, before = Module.postMainLoop, start = performance.now();
    let k = 0;
    Module.postMainLoop = function () {
      if (before) before();
      const f = ms > 0 ? Math.min(1, (performance.now() - start) / ms) : 1;
      if (f >= 1 || !finger) {
        Module.postMainLoop = before;
        resolve();
        return;
      }
      const [dx, dy] = waver[k++ % waver.length];
      const x = Math.round(from.x + (to.x - from.x) * f) + dx, y = Math.round(from.y + (to.y - from.y) * f) + dy;
      const touch = new Touch({identifier: finger.identifier, target: finger.target, clientX: x, clientY: y,
                               pageX: x, pageY: y, screenX: x, screenY: y, radiusX: 1, radiusY: 1, force: 1});
      finger.target.dispatchEvent(new TouchEvent("touchmove", {touches: [touch], targetTouches: [touch],
                                                               changedTouches: [touch], bubbles: true, cancelable: true}));
    };
  }), from, to, ms, kWaver);
}

// The play's seconds are the simulated clock's; the page's real frames come late on a busy machine.
const realLimit = (s) => (s * 3 + 2) * 1000;

// Runs `lines` on `game` (a page from openPage); throws naming the line that failed.
// `skip` lists runs of lines that only the simulated clock can hold ({file, text, lines, why}):
// each is passed over, and one that no longer matches a line fails the play.
export async function runLines(game, lines, {url, outDir, skip = []}) {
  const unused = new Set(skip);
  let skipping = 0;
  const {page} = game;
  let finger = null;
  const canvasPixel = ([x, y]) => page.$eval("#canvas", (c, [px, py]) => {
    const b = c.getBoundingClientRect();
    if (px < 0 || py < 0 || px > c.width || py > c.height) return null;
    return {x: b.left + px * b.width / c.width, y: b.top + (c.height - py) * b.height / c.height};
  }, [x, y]);
  // As a finger moves: on its way for the whole time given, a move on every frame of the game
  // (movesEachFrame), then the browser's own move onto the target.
  const slide = async (to, secondsTaken) => {
    await movesEachFrame(game, finger, to, secondsTaken * 1000);
    await page.touchscreen.touchMove(to.x, to.y);
    finger = to;
  };
  const press = async (at) => {
    await page.evaluate(() => window.addEventListener("touchstart", (e) => {
      const t = e.changedTouches[0];
      window.__platterlyFinger = {identifier: t.identifier, target: t.target};
    }, {capture: true, once: true}));
    await page.touchscreen.touchStart(at.x, at.y);
    await nextFrame(game);
    finger = at;
  };
  const open = async (address, scene) => {
    const from = game.log.length;
    await page.goto(address, {waitUntil: "load", timeout: 120000});
    await game.waitFor(scene ? sceneLine(scene) : /^platterly: scene "/, 170000, from);
  };

  let afterAction = false;
  const asked = new Map();  // expect lines already asked on their until's frame
  const startsPassOver = (l) => skip.some((s) => l.where.startsWith(`${s.file}:`) && l.text === s.text);
  for (const [index, line] of lines.entries()) {
    const passOver = skip.find((s) => line.where.startsWith(`${s.file}:`) && line.text === s.text);
    if (passOver) {
      unused.delete(passOver);
      skipping = passOver.lines;
      console.log(`play: ${line.where}  passing over ${passOver.lines} lines: ${passOver.why}`);
    }
    if (skipping > 0) {
      --skipping;
      console.log(`play: ${line.where}  (passed over) ${line.text}`);
      continue;
    }
    console.log(`play: ${line.where}  ${line.text}`);
    const failed = (why, saw) => {
      const error = new Error(`${line.where}: ${line.text}\n  ${why}${saw ? `\n  the game showed: ${saw}` : ""}`);
      error.playLine = line;
      return error;
    };
    try {
      switch (line.command) {
        case "start":
          await open(url);
          break;
        case "scene":
          await open(`${url}?scene=${encodeURIComponent(line.name)}`, line.name);
          break;
        case "wait":
          await sleep(line.seconds * 1000);
          break;
        case "log":
          console.log(`play: ${line.text}`);
          break;
        case "shot":
          mkdirSync(path.dirname(path.join(outDir, line.name)), {recursive: true});
          await page.screenshot({path: path.join(outDir, line.name)});
          break;
        case "until": {
          const end = game.now() + realLimit(line.seconds);
          const following = [];
          for (let i = index + 1; i < lines.length && lines[i].command === "expect" && !startsPassOver(lines[i]); ++i) {
            following.push(lines[i]);
          }
          let answer;
          for (;;) {
            // In short stretches, to close a test ad between them.
            answer = await check(game, line.condition, {ms: 250, also: following.map((l) => l.condition)});
            if (answer.holds) break;
            if (game.now() > end) throw failed(`did not hold within ${realLimit(line.seconds) / 1000} real seconds`, answer.saw);
            await closeTestAd(game);
          }
          following.forEach((l, i) => asked.set(l, answer.also[i]));
          break;
        }
        case "expect": {
          // The game has taken a touch in the frame after it (the runner waits for that frame, as
          // the headless one steps it); what it set off shows a frame later. Anything else is
          // looked at now. A clip may start a frame after what set it off.
          let answer = asked.get(line);
          if (!answer || (!answer.holds && line.sound)) {
            answer = await check(game, line.condition, {frames: afterAction ? 1 : 0, ms: line.sound ? 1000 : 0});
          }
          if (!answer.holds) throw failed("does not hold", answer.saw);
          break;
        }
        case "tap": {
          await closeTestAd(game);
          const at = await readyPoint(game, line.name);
          if (!at) throw failed(`"${line.name}" is not on the screen`);
          if (!at.ready) console.log(`play: ${line.where}  "${line.name}" took no touch for 2 s; tapped all the same`);
          await page.touchscreen.tap(at.x, at.y);
          await nextFrame(game);
          break;
        }
        case "drag": {
          await closeTestAd(game);
          // What is picked up is pressed once a finger there would reach it, wherever it is going.
          await readyPoint(game, line.from, {still: false});
          const [from, to] = await pointsNow(game, [line.from, line.to]);
          await press(from);
          await slide(to, line.seconds);
          await page.touchscreen.touchEnd();
          await nextFrame(game);
          finger = null;
          break;
        }
        case "press": {
          if (finger) throw failed("a finger is already down");
          await closeTestAd(game);
          const at = line.pixel ? await canvasPixel(line.pixel) : (await pointsNow(game, [line.name]))[0];
          if (!at) throw failed("that pixel is off the screen");
          await press(at);
          break;
        }
        case "move": {
          if (!finger) throw failed("no finger is down: press first");
          const at = line.pixel ? await canvasPixel(line.pixel) : (await pointsNow(game, [line.name]))[0];
          if (!at) throw failed("that pixel is off the screen");
          await slide(at, 0.25);
          break;
        }
        case "release":
          if (!finger) throw failed("no finger is down");
          await page.touchscreen.touchEnd();
          await nextFrame(game);
          finger = null;
          break;
      }
    } catch (e) {
      if (e.playLine) throw e;
      throw failed(e.message);
    }
    afterAction = ["tap", "drag", "press", "move", "release"].includes(line.command);
  }
  for (const s of unused) throw new Error(`${s.file} has no line "${s.text}" to pass over any more: update the list`);
}

// A fresh first visit for the game: its stored settings go; the page's offline copy stays.
export async function forgetSite(game, url) {
  const cdp = await game.page.createCDPSession();
  await cdp.send("Storage.clearDataForOrigin", {origin: new URL(url).origin, storageTypes: "indexeddb,local_storage"});
  await cdp.detach();
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const [appDir, play, outDir] = process.argv.slice(2);
  if (!appDir || !play || !outDir) {
    console.error("usage: node browser_play.mjs APP_DIR PLAY OUT_DIR");
    process.exit(2);
  }
  let lines;
  try {
    lines = readPlay(play);
  } catch (e) {
    console.error(`play: ${e.message}`);
    process.exit(2);
  }
  if (!existsSync(path.join(appDir, "index.html"))) {
    console.error(`play: ${path.join(appDir, "index.html")} is missing: build the web preset first`);
    process.exit(2);
  }
  mkdirSync(outDir, {recursive: true});
  const session = await start(appDir, outDir);
  const game = await openPage(session.browser);
  let code = 0;
  try {
    await runLines(game, lines, {url: session.url + "index.html", outDir});
    console.log(`play: ${path.basename(play)} held, ${lines.length} lines`);
  } catch (e) {
    console.error(`play: FAILED ${e.message}`);
    for (const l of game.log.slice(-20)) console.error(`  [${l.type}] ${l.text}`);
    await game.page.screenshot({path: path.join(outDir, "failed_play.png")}).catch(() => {});
    code = 1;
  }
  await session.stop();
  process.exit(code);
}
