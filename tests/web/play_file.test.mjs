// The browser runner reads plays as the headless runner does, and refuses what it cannot play.
import assert from "node:assert/strict";
import {mkdtempSync, mkdirSync, rmSync, writeFileSync} from "node:fs";
import os from "node:os";
import path from "node:path";
import {after, describe, test} from "node:test";
import {readPlay, wordsOf} from "./play_file.mjs";

const top = mkdtempSync(path.join(os.tmpdir(), "platterly-play-file-"));
after(() => rmSync(top, {recursive: true, force: true}));
let count = 0;
function play(text, name = `p${++count}.play`) {
  const file = path.join(top, name);
  mkdirSync(path.dirname(file), {recursive: true});
  writeFileSync(file, text);
  return file;
}

describe("words", () => {
  test("quotes hold spaces, # starts a comment", () => {
    assert.deepEqual(wordsOf('drag "Water Jug" to "Sauce Pan" in 0.2  # pour'), ["drag", "Water Jug", "to", "Sauce Pan", "in", "0.2"]);
    assert.deepEqual(wordsOf('  # only a comment'), []);
    assert.throws(() => wordsOf('tap "Power Button'), /quote is not closed/);
  });
});

describe("lines", () => {
  test("what each command keeps", () => {
    const lines = readPlay(play([
      "start",
      'until scene "Boiling Water Scene" within 3',
      "until flag teaDone",
      'expect field "Power Button" Button.enabled false',
      "expect sound switch",
      'drag Spoon to "Tea Pot"',
      'drag Lid to "Tea Pot" in 0.05',
      "press 10 20",
      "move Cup",
      "release",
      "wait 1.5",
    ].join("\n")));
    const [start, until3, until60, field, sound, drag, quick, press, move, release, wait] = lines;
    assert.equal(start.command, "start");
    assert.deepEqual([until3.condition, until3.seconds], ['scene "Boiling Water Scene"', 3]);
    assert.deepEqual([until60.condition, until60.seconds], ["flag teaDone", 60]);
    assert.deepEqual([field.condition, field.sound], ['field "Power Button" Button.enabled false', false]);
    assert.equal(sound.sound, true);
    assert.deepEqual([drag.from, drag.to, drag.seconds], ["Spoon", "Tea Pot", 0.5]);
    assert.equal(quick.seconds, 0.05);
    assert.deepEqual(press.pixel, [10, 20]);
    assert.equal(move.name, "Cup");
    assert.equal(release.command, "release");
    assert.equal(wait.seconds, 1.5);
    assert.match(wait.where, /:11$/);
  });

  test("an include comes from the including file's folder, and is named in its lines", () => {
    play("tap Tea\n", "parts/inner.play");
    const lines = readPlay(play("start\ninclude parts/inner.play\nwait 1\n", "outer.play"));
    assert.deepEqual(lines.map((l) => l.where), ["outer.play:1", "inner.play:1", "outer.play:3"]);
  });

  test("mistakes name the file and line before anything runs", () => {
    const cases = [
      ["start\nfly away\n", /:2: "fly" is no play command/],
      ["wait soon\n", /:1: "soon" is not a number of seconds/],
      ["wait -1\n", /not a number of seconds/],
      ["until active Cup within nan\n", /"nan" is not a number/],
      ["drag Spoon into Pot\n", /:1: drag takes OBJECT to OBJECT/],
      ["tap\n", /:1: tap takes one name/],
      ["expect\n", /expect takes a condition/],
      ["ads fill on\n", /:1: "ads" is not played in the browser/],
      ["move Spoon with Blade\n", /"move OBJECT with PART" is not played in the browser/],
      ["include missing.play\n", /cannot read the play .*missing\.play/],
      ['tap "Cup\n', /:1: a quote is not closed/],
    ];
    for (const [text, error] of cases) assert.throws(() => readPlay(play(text)), error, text);
  });

  test("a play that includes itself is refused", () => {
    const file = play("include self.play\n", "self.play");
    assert.throws(() => readPlay(file), /includes itself/);
  });
});
