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
  // As a finger moves: a step on every frame of the game for the whole time given, each sent as
  // the frame before ends, where the finger is by then, without waiting for the browser to take
  // it (it hands touch moves to the page at its next frame). A game that counts the frames
  // something moved on (stirring) sees it move on every one: the page reads touches in whole CSS
  // pixels, so on a path shorter than its frames the finger wavers by a pixel, as a real one does.
  const slide = async (to, secondsTaken) => {
    const from = finger, begin = game.now(), ms = secondsTaken * 1000, sent = [];
    let last = null;
    for (;;) {
      const f = ms > 0 ? Math.min(1, (game.now() - begin) / ms) : 1;
      let x = Math.round(from.x + (to.x - from.x) * f), y = Math.round(from.y + (to.y - from.y) * f);
      if (f < 1 && last && x === last.x && y === last.y) x += last.wavered ? -1 : 1;
      last = {x, y, wavered: x !== Math.round(from.x + (to.x - from.x) * f)};
      sent.push(page.touchscreen.touchMove(x, y));
      if (f >= 1) break;
      await nextFrame(game);
    }
    await Promise.all(sent);
    finger = to;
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
          // What a touch set off shows a frame or two later; anything else is looked at now. A
          // clip may start a frame after what set it off.
          let answer = asked.get(line);
          if (!answer || (!answer.holds && line.sound)) {
            answer = await check(game, line.condition, {frames: afterAction ? 2 : 0, ms: line.sound ? 1000 : 0});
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
          break;
        }
        case "drag": {
          await closeTestAd(game);
          // What is picked up is pressed once a finger there would reach it, wherever it is going.
          await readyPoint(game, line.from, {still: false});
          const [from, to] = await pointsNow(game, [line.from, line.to]);
          finger = from;
          await page.touchscreen.touchStart(from.x, from.y);
          await slide(to, line.seconds);
          await page.touchscreen.touchEnd();
          finger = null;
          break;
        }
        case "press": {
          if (finger) throw failed("a finger is already down");
          await closeTestAd(game);
          const at = line.pixel ? await canvasPixel(line.pixel) : (await pointsNow(game, [line.name]))[0];
          if (!at) throw failed("that pixel is off the screen");
          finger = at;
          await page.touchscreen.touchStart(at.x, at.y);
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
