// Runs before the game: the stored settings come back from the browser's IndexedDB first, and
// Module.platterlyPersist (engine::Browser::Persist) copies them out again after each change.
// Storage the browser clears or refuses never stops the game: a database closed under us is
// opened anew, and where there is none to be had the page says so once and plays on.
(function() {
  const store = "/platterly";  // Browser::kStoreFolder
  let said = false, running = false, again = false;

  function refused(what, err) {
    if (said) return;
    said = true;
    console.warn("platterly: the browser keeps no settings for this page (" + what + ": " + err +
                 "); the game goes on, and its settings last until the page closes");
  }

  // IDBFS keeps its database open; once the browser has closed it (the site's data cleared),
  // every copy fails until it is opened again, which also makes it anew.
  function reopen() {
    for (const name in IDBFS.dbs) delete IDBFS.dbs[name];
  }

  function copyOut(retried) {
    FS.syncfs(false, function(err) {
      if (err && !retried) {
        reopen();
        copyOut(true);
        return;
      }
      running = false;
      if (err) refused("saving", err);
      if (again) {
        again = false;
        Module.platterlyPersist();
      }
    });
  }

  // One copy at a time; changes made while one runs go with the next, so the last one lands.
  Module.platterlyPersist = function() {
    if (running) {
      again = true;
      return;
    }
    running = true;
    copyOut(false);
  };

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function() {
    FS.mkdir(store);
    FS.mount(IDBFS, {}, store);
    addRunDependency("platterly-store");
    FS.syncfs(true, function(err) {
      if (err) refused("reading", err);
      removeRunDependency("platterly-store");
    });
  });
})();

// Where the game shows an object, in CSS pixels from the canvas's top left: its box {x, y, w, h}
// and the point {px, py} a headless play touches it at; null when it does not show it. For the
// page's tests.
Module.platterlyFind = function(name) {
  const text = Module.ccall("platterly_find", "string", ["string"], [name]);
  if (!text) return null;
  const [x, y, w, h, px, py] = text.split(" ").map(Number);
  const canvas = Module.canvas;
  const sx = canvas.clientWidth / canvas.width, sy = canvas.clientHeight / canvas.height;
  return {x: x * sx, y: y * sy, w: w * sx, h: h * sy, px: px * sx, py: py * sy};
};

// Whether a finger on that point would reach the object now. For the page's tests.
Module.platterlyTakes = function(name) {
  return Module.ccall("platterly_takes", "number", ["string"], [name]) === 1;
};

// One play condition ("active \"Next Button\"") asked of the game: {holds, saw}; throws when
// the text is no condition. For the page's tests.
Module.platterlyCheck = function(condition) {
  const text = Module.ccall("platterly_check", "string", ["string"], [condition]);
  if (text.startsWith("?")) throw new Error("platterly: " + condition + ": " + text.slice(2));
  return {holds: text === "1", saw: text.slice(2)};
};
