// Reads a play file (docs/plays.md) into the lines the browser runner plays: its includes in
// their place, every line checked before anything runs.
import {readFileSync} from "node:fs";
import path from "node:path";

// The play's words, quotes taken off; `#` starts a comment.
export function wordsOf(text) {
  const words = [];
  for (let i = 0; i < text.length;) {
    if (/\s/.test(text[i])) {
      ++i;
    } else if (text[i] === "#") {
      break;
    } else if (text[i] === '"') {
      const end = text.indexOf('"', i + 1);
      if (end < 0) throw new Error("a quote is not closed");
      words.push(text.slice(i + 1, end));
      i = end + 1;
    } else {
      let end = i;
      while (end < text.length && !/\s/.test(text[end])) ++end;
      words.push(text.slice(i, end));
      i = end;
    }
  }
  return words;
}

const quoted = (w) => (w === "" || /[\s"#]/.test(w) ? `"${w}"` : w);

function seconds(word, where) {
  const value = Number(word);
  if (word === undefined || word === "" || !Number.isFinite(value) || value < 0 || value > 86400) {
    throw new Error(`${where}: "${word ?? ""}" is not a number of seconds (0 to 86400)`);
  }
  return value;
}

// What a line asks, checked before anything runs so a mistake in the play costs no game time.
function parseLine(words, where) {
  const [command, ...rest] = words;
  const need = (ok, form) => {
    if (!ok) throw new Error(`${where}: ${command} takes ${form}`);
  };
  switch (command) {
    case "start":
    case "release":
      need(rest.length === 0, "nothing more");
      return {command};
    case "scene":
    case "tap":
    case "shot":
      need(rest.length === 1, "one name");
      return {command, name: rest[0]};
    case "log":
      return {command, text: rest.join(" ")};
    case "wait":
      need(rest.length === 1, "SECONDS");
      return {command, seconds: seconds(rest[0], where)};
    case "until": {
      const within = rest.length >= 3 && rest[rest.length - 2] === "within";
      const condition = within ? rest.slice(0, -2) : rest;
      need(condition.length > 0, "a condition");
      return {command, condition: condition.map(quoted).join(" "),
              seconds: within ? seconds(rest[rest.length - 1], where) : 60};
    }
    case "expect":
      need(rest.length > 0, "a condition");
      return {command, condition: rest.map(quoted).join(" "), sound: rest[0] === "sound"};
    case "drag": {
      need((rest.length === 3 || rest.length === 5) && rest[1] === "to" && (rest.length === 3 || rest[3] === "in"),
           "OBJECT to OBJECT [in SECONDS]");
      return {command, from: rest[0], to: rest[2], seconds: rest.length === 5 ? seconds(rest[4], where) : 0.5};
    }
    case "press":
    case "move": {
      if (rest.length === 2 && rest.every((w) => Number.isFinite(Number(w)))) {
        return {command, pixel: rest.map(Number)};
      }
      if (command === "move" && rest.length === 3 && rest[1] === "with") {
        throw new Error(`${where}: "move OBJECT with PART" is not played in the browser`);
      }
      need(rest.length === 1, "OBJECT, or X Y");
      return {command, name: rest[0]};
    }
    case "ads":
    case "internet":
    case "pause":
    case "resume":
    case "dump":
      throw new Error(`${where}: "${command}" is not played in the browser: the page runs the real game`);
    default:
      throw new Error(`${where}: "${command}" is no play command`);
  }
}

// The play's lines, its includes (from the including file's folder) put in their place.
export function readPlay(file, seen = []) {
  const full = path.resolve(file);
  if (seen.includes(full)) throw new Error(`${full} includes itself`);
  let text;
  try {
    text = readFileSync(full, "utf8");
  } catch (e) {
    throw new Error(`cannot read the play ${full} (${e.code || e.message})`);
  }
  const lines = [];
  text.split("\n").forEach((raw, i) => {
    const where = `${path.basename(full)}:${i + 1}`;
    let words;
    try {
      words = wordsOf(raw);
    } catch (e) {
      throw new Error(`${where}: ${e.message}`);
    }
    if (!words.length) return;
    if (words[0] === "include") {
      if (words.length !== 2) throw new Error(`${where}: include takes one file`);
      lines.push(...readPlay(path.join(path.dirname(full), words[1]), [...seen, full]));
      return;
    }
    lines.push({where, text: raw.trim(), ...parseLine(words, where)});
  });
  return lines;
}
