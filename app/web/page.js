// What the page does around the game, set up before the game's script runs: sound that wakes on
// the first touch and sleeps while the page is hidden, full screen and landscape on the first
// touch, no browser gesture under a child's finger, the copy kept for play offline, and a
// drawing resolution each scene can keep up with. What decides (rather than calls the browser)
// is exported too, for the page's tests under node.
(function (exports) {
  "use strict";

  // A scene whose frames, once its pictures are made, take longer than this at the 95th
  // percentile is drawn at a lower pixel ratio: fewer pixels for the phone to fill.
  const kSlowFrameMs = 20;
  const kSettleMs = 1000;
  const kFramesJudged = 60;

  // The ratios below `ratio` a scene may drop to, the next one first.
  function lowerRatios(ratio) {
    return [2, 1.5, 1].filter((r) => r < ratio);
  }

  function percentile(values, q) {
    const sorted = [...values].sort((a, b) => a - b);
    return sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
  }

  // Judges each scene's frames once it has settled and steps its ratio down while they are slow;
  // a scene keeps the ratio it got whenever it shows again. `apply(ratio)` draws at it, `say`
  // logs the step.
  function makeGovernor(deviceRatio, apply, say) {
    const chosen = new Map();
    let scene = null, ratio = deviceRatio, judging = false, settledAt = 0, last = 0, frames = [];
    const settle = (now) => {
      frames = [];
      last = 0;
      settledAt = now + kSettleMs;
    };
    return {
      get ratio() { return ratio; },
      get judging() { return judging; },
      sceneShown(name, now) {
        scene = name;
        ratio = chosen.has(name) ? chosen.get(name) : deviceRatio;
        apply(ratio);
        judging = lowerRatios(ratio).length > 0;
        settle(now);
      },
      frame(now) {
        if (!judging || now < settledAt) return;
        if (last) frames.push(now - last);
        last = now;
        if (frames.length < kFramesJudged) return;
        const slow = percentile(frames, 0.95);
        if (slow <= kSlowFrameMs) {
          judging = false;
          return;
        }
        const next = lowerRatios(ratio)[0];
        say(`platterly: "${scene}" is drawn at pixel ratio ${next}: its frames took ${slow.toFixed(1)} ms ` +
            `(95th percentile) at ${ratio}`);
        ratio = next;
        chosen.set(scene, ratio);
        apply(ratio);
        judging = lowerRatios(ratio).length > 0;
        settle(now);
      },
    };
  }

  exports.lowerRatios = lowerRatios;
  exports.makeGovernor = makeGovernor;
  exports.kSlowFrameMs = kSlowFrameMs;
  if (typeof window === "undefined") return;

  // --- sound: browsers keep it off until the player touches the page ---
  // Every audio context the game makes is remembered, woken on the first touch (or at once when
  // made later) and put to sleep while the page is hidden.
  const contexts = [];
  let touched = false, announced = false, hidden = document.hidden;
  function wake(context) {
    if (hidden || context.state !== "suspended") return;
    context.resume().then(function () {
      if (announced || context.state !== "running") return;
      announced = true;
      console.log("platterly: audio resumed");
    }, function () {});
  }
  for (const name of ["AudioContext", "webkitAudioContext"]) {
    const Original = window[name];
    if (typeof Original !== "function") continue;
    const Remembered = class extends Original {
      constructor(...args) {
        super(...args);
        contexts.push(this);
        if (touched) wake(this);
      }
    };
    Object.defineProperty(Remembered, "name", {value: name});
    window[name] = Remembered;
  }

  // --- full screen and landscape, asked once, on a touch the browser counts as the player's ---
  let askedFullScreen = false;
  function standalone() {
    return matchMedia("(display-mode: fullscreen), (display-mode: standalone)").matches;
  }
  function fullScreen() {
    const root = document.documentElement;
    const ask = root.requestFullscreen || root.webkitRequestFullscreen;
    // Installed, the page is full screen already; iOS Safari on a phone has no way to ask.
    if (standalone() || document.fullscreenElement || !ask) return;
    const lock = () => {
      if (screen.orientation && screen.orientation.lock) screen.orientation.lock("landscape").catch(function () {});
    };
    try {
      Promise.resolve(ask.call(root, {navigationUI: "hide"})).then(lock, function () {});
    } catch (e) {}
  }

  // Touches count as a gesture on touchend, a mouse on pointerdown: listen to all three.
  function onTouch() {
    touched = true;
    contexts.forEach(wake);
    if (!askedFullScreen && (!navigator.userActivation || navigator.userActivation.isActive)) {
      askedFullScreen = true;
      fullScreen();
    }
  }
  for (const type of ["pointerdown", "touchend", "keydown"]) {
    window.addEventListener(type, onTouch, {capture: true, passive: true});
  }

  // --- nothing of the browser's own under a child's finger: no scrolling, pinching, pulling to
  // refresh, double-tap zoom, text selection, dragging of pictures or long-press menu ---
  const refuse = (event) => event.preventDefault();
  document.addEventListener("touchmove", refuse, {passive: false});
  for (const type of ["gesturestart", "dblclick", "selectstart", "dragstart", "contextmenu"]) {
    document.addEventListener(type, refuse);
  }

  // --- hidden: the settings saved, the game and its sound held still; shown: both go on ---
  let running = false;  // the game's code is there to call
  function onHidden() {
    if (hidden) return;
    hidden = true;
    if (running) Module._platterly_hidden(1);
    for (const context of contexts) {
      if (context.state !== "running") continue;
      context.platterlyAsleep = true;
      context.suspend().catch(function () {});
    }
  }
  function onShown() {
    if (!hidden || document.hidden) return;
    hidden = false;
    if (running) Module._platterly_hidden(0);
    for (const context of contexts) {
      if (!context.platterlyAsleep) continue;
      context.platterlyAsleep = false;
      context.resume().catch(function () {});
    }
  }
  document.addEventListener("visibilitychange", () => (document.hidden ? onHidden() : onShown()));
  window.addEventListener("pagehide", onHidden);
  window.addEventListener("pageshow", onShown);

  // --- the drawing's pixel ratio: SDL reads devicePixelRatio as the canvas resizes ---
  const own = Object.getOwnPropertyDescriptor(window, "devicePixelRatio") ||
              Object.getOwnPropertyDescriptor(Window.prototype, "devicePixelRatio");
  const deviceRatio = () => (own && own.get ? own.get.call(window) : 1);
  let cap = Infinity, wanted = Infinity, fingers = 0;
  function drawAt(ratio) {
    wanted = ratio >= deviceRatio() ? Infinity : ratio;
    // Not under a finger: a drag keeps the pixels it started with.
    if (fingers > 0 || wanted === cap) return;
    cap = wanted;
    window.dispatchEvent(new Event("resize"));
  }
  try {
    Object.defineProperty(window, "devicePixelRatio", {
      configurable: true,
      get: () => Math.min(deviceRatio(), cap),
    });
  } catch (e) {}
  const countFingers = (event) => {
    fingers = event.touches.length;
    if (fingers === 0 && wanted !== cap) drawAt(wanted === Infinity ? deviceRatio() : wanted);
  };
  for (const type of ["touchstart", "touchend", "touchcancel"]) {
    window.addEventListener(type, countFingers, {capture: true, passive: true});
  }
  const governor = makeGovernor(deviceRatio(), drawAt, (line) => console.log(line));

  // The pixel ratio the scene is drawn at, and whether its frames are still being judged.
  exports.drawing = () => ({ratio: governor.ratio, judging: governor.judging});

  // The shell hands every line the game prints here; a scene line starts judging that scene.
  exports.line = function (text) {
    const scene = /^platterly: scene "(.*)"$/.exec(text);
    if (scene) governor.sceneShown(scene[1], performance.now());
  };

  // The game runs, and everything it needed has come: only now does the offline copy fetch
  // the same files, so that each answer is a bare "not modified".
  exports.started = function () {
    running = true;
    if (hidden) Module._platterly_hidden(1);
    const tick = (now) => {
      governor.frame(now);
      requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
    if ("serviceWorker" in navigator && window.isSecureContext) {
      navigator.serviceWorker.register("sw.js").catch(function (e) {
        console.warn("platterly: the page cannot be kept for play offline: " + e.message);
      });
    }
    // So that a phone short of space does not throw the settings away.
    if (navigator.storage && navigator.storage.persist) {
      navigator.storage.persisted().then((kept) => kept || navigator.storage.persist()).catch(function () {});
    }
  };
})(typeof module === "object" && module.exports ? module.exports : (window.platterlyPage = {}));
