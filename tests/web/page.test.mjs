// The page's drawing resolution: a scene whose frames cannot keep up is drawn at fewer pixels,
// one step at a time, and keeps what it got; a scene that keeps up is left alone.
import assert from "node:assert/strict";
import {createRequire} from "node:module";
import {describe, test} from "node:test";

const require = createRequire(import.meta.url);
const {kSlowFrameMs, lowerRatios, makeGovernor} = require("../../app/web/page.js");

// A governor on a device of `device` pixels per point, and what it asked for.
function watch(device) {
  const applied = [], said = [];
  const governor = makeGovernor(device, (r) => applied.push(r), (line) => said.push(line));
  let now = 0;
  return {
    governor, applied, said,
    show(scene) { governor.sceneShown(scene, now); },
    // `count` frames `ms` apart.
    frames(count, ms) {
      for (let i = 0; i < count; ++i) governor.frame(now += ms);
    },
  };
}

describe("the page's pixel ratio", () => {
  test("the ratios below a device's, the next one first", () => {
    assert.deepEqual(lowerRatios(3), [2, 1.5, 1]);
    assert.deepEqual(lowerRatios(2), [1.5, 1]);
    assert.deepEqual(lowerRatios(1), []);
  });

  test("a slow scene steps down until it keeps up, and keeps that whenever it shows again", () => {
    const w = watch(3);
    w.show("Fries Frying Scene");
    // A second to settle, sixty frames judged, and the next second settling at the new ratio.
    w.frames(100, 50);
    assert.equal(w.governor.ratio, 2);
    w.frames(93, 30);
    assert.equal(w.governor.ratio, 1.5);
    w.frames(500, 16.7);
    assert.equal(w.governor.ratio, 1.5, "it keeps up at 1.5: no further step");
    assert.equal(w.said.length, 2);
    assert.match(w.said[0], /"Fries Frying Scene" is drawn at pixel ratio 2: its frames took 50\.0 ms/);

    w.show("Selection Scene");
    w.frames(200, 16.7);
    assert.equal(w.governor.ratio, 3, "another scene draws at the device's own ratio");
    w.show("Fries Frying Scene");
    assert.equal(w.governor.ratio, 1.5);
    assert.deepEqual(w.applied, [3, 2, 1.5, 3, 1.5]);
  });

  test("what counts is the 95th percentile of frames after the scene has settled", () => {
    const cases = [
      // [what, frames as [count, ms]..., the ratio after]
      ["the first second's slow frames are the scene's pictures being made", [[16, 60], [200, 16.7]], 3],
      ["a slow frame in every forty is a hiccup", [[60, 16.7], [1, 80], [39, 16.7], [1, 80], [100, 16.7]], 3],
      ["one frame in ten over the limit is slow", [[60, 16.7], ...Array(8).fill([[9, 16.7], [1, kSlowFrameMs + 5]]).flat()], 2],
    ];
    for (const [what, runs, ratio] of cases) {
      const w = watch(3);
      w.show("Ingredients Scene");
      for (const [count, ms] of runs) w.frames(count, ms);
      assert.equal(w.governor.ratio, ratio, what);
    }
  });

  test("a device drawing one pixel a point, or a scene at the lowest ratio, is left as it is", () => {
    const w = watch(1);
    w.show("Fries Frying Scene");
    w.frames(300, 80);
    assert.equal(w.governor.ratio, 1);
    assert.deepEqual(w.said, []);
    const low = watch(3);
    low.show("Fries Frying Scene");
    low.frames(1000, 80);
    assert.equal(low.governor.ratio, 1);
    assert.equal(low.said.length, 3);
  });
});
