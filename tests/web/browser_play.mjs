// Runs a play file (docs/plays.md) against the page by touch, on the page's real clock.
// node browser_play.mjs APP_DIR PLAY OUT_DIR
import {existsSync, mkdirSync} from "node:fs";
import path from "node:path";
import {fileURLToPath} from "node:url";
import {closeTestAd, openPage, sceneLine, sleep, start} from "./browser.mjs";
import {readPlay} from "./play_file.mjs";

export {readPlay};

// Each condition check waits for a frame, so every frame is looked at once.
function checkNextFrame(game, condition) {
  return game.page.evaluate((c) => new Promise((resolve, reject) => {
    requestAnimationFrame(() => {
      try {
        resolve(Module.platterlyCheck(c));
      } catch (e) {
        reject(e);
      }
    });
  }), condition);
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
        return r && {x: b.left + r.x + r.w / 2, y: b.top + r.y + r.h / 2};
      });
    }, names);
    const missing = names.filter((_, i) => !points[i]);
    if (!missing.length) return points;
    if (game.now() > end) throw new Error(`${missing.map((n) => `"${n}"`).join(" and ")} not on the screen`);
    await sleep(16);
  }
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
  // Ten steps over the time given; each is sent without waiting for the page's answer, which
  // would take a frame each and stretch a quick drag.
  const slide = async (to, secondsTaken) => {
    const steps = 10, sent = [];
    const begin = game.now();
    for (let i = 1; i <= steps; ++i) {
      const due = begin + secondsTaken * 1000 * i / steps;
      if (due > game.now()) await sleep(due - game.now());
      sent.push(page.touchscreen.touchMove(finger.x + (to.x - finger.x) * i / steps,
                                           finger.y + (to.y - finger.y) * i / steps));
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
  for (const line of lines) {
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
          let answer;
          for (;;) {
            answer = await checkNextFrame(game, line.condition);
            if (answer.holds) break;
            if (game.now() > end) throw failed(`did not hold within ${realLimit(line.seconds) / 1000} real seconds`, answer.saw);
            await closeTestAd(game);
          }
          break;
        }
        case "expect": {
          // What an action set off shows a frame or two later; anything else is looked at now.
          if (afterAction) await game.page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => resolve())));
          let answer = await checkNextFrame(game, line.condition);
          // A clip may start a frame after the action that set it off.
          for (const end = game.now() + 1000; line.sound && !answer.holds && game.now() < end;) {
            answer = await checkNextFrame(game, line.condition);
          }
          if (!answer.holds) throw failed("does not hold", answer.saw);
          break;
        }
        case "tap": {
          await closeTestAd(game);
          const [at] = await pointsNow(game, [line.name]);
          await page.touchscreen.tap(at.x, at.y);
          break;
        }
        case "drag": {
          await closeTestAd(game);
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

// A fresh first visit: the page's stored settings and everything else of its origin go first.
export async function forgetSite(game, url) {
  const cdp = await game.page.createCDPSession();
  await cdp.send("Storage.clearDataForOrigin", {origin: new URL(url).origin, storageTypes: "all"});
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
