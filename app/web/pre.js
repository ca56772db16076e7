// Runs before the game: the stored settings come back from the browser's storage first.
Module.preRun = Module.preRun || [];
Module.preRun.push(function() {
  const store = "/platterly";  // Browser::kStoreFolder
  FS.mkdir(store);
  FS.mount(IDBFS, {}, store);
  addRunDependency("platterly-store");
  FS.syncfs(true, function(err) {
    if (err) console.error("platterly: error: the stored settings cannot be read back: " + err);
    removeRunDependency("platterly-store");
  });
});

// Where the game shows an object, in CSS pixels from the canvas's top left; null when it
// does not show it. For the page's tests.
Module.platterlyFind = function(name) {
  const text = Module.ccall("platterly_find", "string", ["string"], [name]);
  if (!text) return null;
  const [x, y, w, h] = text.split(" ").map(Number);
  const canvas = Module.canvas;
  const sx = canvas.clientWidth / canvas.width, sy = canvas.clientHeight / canvas.height;
  return {x: x * sx, y: y * sy, w: w * sx, h: h * sy};
};

// One play condition ("active \"Next Button\"") asked of the game: {holds, saw}; throws when
// the text is no condition. For the page's tests.
Module.platterlyCheck = function(condition) {
  const text = Module.ccall("platterly_check", "string", ["string"], [condition]);
  if (text.startsWith("?")) throw new Error("platterly: " + condition + ": " + text.slice(2));
  return {holds: text === "1", saw: text.slice(2)};
};
