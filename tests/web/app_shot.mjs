// The installed app's picture for the README: the page in a window of its own at a phone's size
// and pixels, as a phone's home screen opens it, on the table after the privacy notice.
// (Chromium here has no way to install a page from the command line; an app window is what an
// installed app opens in, display-mode standalone.)
// xvfb-run -a -s "-screen 0 2532x1170x24" node app_shot.mjs APP_DIR OUT.png
import {execFileSync} from "node:child_process";
import {mkdtempSync} from "node:fs";
import os from "node:os";
import path from "node:path";
import {readyPoint, sceneLine, sleep, start, watchPage} from "./browser.mjs";

const [appDir, out] = process.argv.slice(2);
if (!appDir || !out) {
  console.error('usage: xvfb-run -a -s "-screen 0 2532x1170x24" node app_shot.mjs APP_DIR OUT.png');
  process.exit(2);
}
const session = await start(appDir, mkdtempSync(path.join(os.tmpdir(), "platterly-app-")), {appWindow: true});
try {
  const [page] = await session.browser.pages();
  const game = await watchPage(page);
  await page.reload({waitUntil: "load"});
  await game.waitFor(sceneLine("MainMenuScene"), 120000);
  const standalone = await page.evaluate(() => matchMedia("(display-mode: standalone)").matches);
  if (!standalone) throw new Error("the window is not an app's: display-mode is not standalone");
  // A mouse, since the window is not a phone's touch screen.
  for (const name of ["Accept Button", "Play Button"]) {
    const at = await readyPoint(game, name, {showMs: 15000});
    if (!at) throw new Error(`"${name}" did not show`);
    await page.mouse.click(at.x, at.y);
  }
  await game.waitFor(sceneLine("Selection Scene"), 60000);
  await sleep(2500);
  // The whole screen, so that what shows around the game shows too: nothing. At half its pixels,
  // as the README's other pictures of the page.
  execFileSync("import", ["-window", "root", "-resize", "50%", "-depth", "8", out]);
  console.log(`app_shot: ${out}`);
} finally {
  await session.stop();
}
