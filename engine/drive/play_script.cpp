/*
 * Turns a play script into a list of checked lines and runs them against a Driver. Load reads the
 * file, ParseInto splits each line into words, CheckLine rejects what makes no sense, and included
 * files are spliced in where they are named, so mistakes in wording surface before the first
 * frame. Run then walks the lines, turns each into Driver calls and reads its words by position
 * without checking them again, so it depends on CheckLine having accepted them. Unanswerable
 * questions travel as a ScriptWrong exception, which stops a run, while a plain failed expectation
 * is counted and the run goes on.
 */
#include "engine/drive/play_script.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/web.h"
#include "engine/services/mobile_ads.h"
#include "engine/drive/driver.h"
#include "engine/platform/screen.h"

namespace engine {

namespace {

// Simulated seconds that an "until" without "within" waits before it fails.
constexpr double kDefaultUntil = 60;
// Seconds for a drag that names no time; at the driver's 60 steps a second that is 30 moves.
constexpr double kDefaultDrag = 0.5;

// A question about the game; `not` wraps another.
struct Condition {
    // The word as the script writes it; Evaluate picks the question by comparing it again.
    std::string kind;
    // The words after the kind, numbers included, still as text.
    std::vector<std::string> args;
    // Parsed from args for the numeric kinds; "turned" and "scaled" keep their one number in x and
    // leave y unused.
    float x = 0, y = 0, tolerance = 0.5f;
    // Set only for "not", and owned here, so nested conditions form a chain.
    std::unique_ptr<Condition> inner;
};

// Thrown out of a run when the script asks something that cannot be answered.
struct ScriptWrong {
    std::string why;
};

// The number of words a condition takes after its kind, not counting the optional tolerance.
struct Arity {
    const char* kind;
    size_t args;
};
// A kind needs an entry here to be accepted and a branch in Evaluate to be answered; with the
// entry alone it would never hold. "not" is absent because ParseCondition handles it before it
// looks here.
constexpr Arity kConditions[] = {{"active", 1}, {"inactive", 1}, {"exists", 1}, {"missing", 1},
                                 {"scene", 1},  {"sound", 1},    {"silent", 0}, {"prefs", 2},
                                 {"flag", 1},   {"field", 3},    {"sprite", 2}, {"at", 3},
                                 {"onscreen", 1}, {"offscreen", 1}, {"inreach", 0}, {"overlaps", 2},
                                 {"notice", 1}, {"turned", 2},   {"scaled", 2}};

// Conditions that end in numbers, and take one more for the tolerance.
bool Numeric(const std::string& kind) {
    return kind == "at" || kind == "turned" || kind == "scaled";
}

// The longest stretch of simulated time one line may ask for: a day. Past it (or at inf, or
// nan) a wait would overflow its frame count and an `until` would never come back.
constexpr double kMostSeconds = 24 * 60 * 60;

// A finite number; nan and inf are never what a script means.
bool ParseNumber(const std::string& word, double& out) {
    if (word.empty()) return false;
    // strtod stops at the first character it cannot use, so "5s" leaves end on the "s" and is
    // refused. A number too large, such as 1e999, becomes infinity and fails the finite test. out
    // may be written even when the answer is false.
    char* end = nullptr;
    out = std::strtod(word.c_str(), &end);
    return end && *end == '\0' && std::isfinite(out);
}

// Both ends are allowed. The longest wait, 86400 s, comes to 5,184,000 frames, which fits the
// driver's frame count.
bool ParseSeconds(const std::string& word, double& out) {
    return ParseNumber(word, out) && out >= 0 && out <= kMostSeconds;
}

std::string SecondsWanted(const char* what, const std::string& got) {
    return Str("\"", what, "\" needs a number of seconds from 0 to ", kMostSeconds, ", got ", got);
}

// Cuts a line at blanks: tap "Power Button" # open it gives "tap" and "Power Button". Quotes are
// dropped and may enclose blanks, a # or nothing at all, but there is no escape for a quote inside
// them. A # or a quote counts only at the start of a word, so a#b is one word. Words are added to
// what the vector already holds.
bool Split(const std::string& text, std::vector<std::string>& words, std::string& why) {
    size_t i = 0;
    while (i < text.size()) {
        char ch = text[i];
        // Carriage return counts as a blank because scripts are read in binary, where Windows line
        // ends keep it.
        if (ch == ' ' || ch == '\t' || ch == '\r') {
            ++i;
        } else if (ch == '#') {
            break;
        } else if (ch == '"') {
            size_t close = text.find('"', i + 1);
            if (close == std::string::npos) {
                why = "a quote is not closed";
                return false;
            }
            words.push_back(text.substr(i + 1, close - i - 1));
            i = close + 1;
        } else {
            size_t end = text.find_first_of(" \t\r", i);
            if (end == std::string::npos) end = text.size();
            words.push_back(text.substr(i, end - i));
            i = end;
        }
    }
    return true;
}

// Reads a condition from words[at, end); false with the reason when it is not one.
bool ParseCondition(const std::vector<std::string>& words, size_t at, size_t end, Condition& c,
                    std::string& why) {
    // Also reached by a bare "not", whose recursive call starts at the end.
    if (at >= end) {
        why = "a condition is missing";
        return false;
    }
    c.kind = words[at];
    // The rest of the words belong to the inner condition, so "not not active Door" is accepted
    // and nests twice.
    if (c.kind == "not") {
        c.inner = std::make_unique<Condition>();
        return ParseCondition(words, at + 1, end, *c.inner, why);
    }
    for (const Arity& a : kConditions) {
        if (c.kind != a.kind) continue;
        // Words after the kind: "at Knob 10 20" gives 3, and one more is allowed for the
        // tolerance, so 3 or 4 pass.
        size_t given = end - at - 1;
        size_t most = Numeric(c.kind) ? a.args + 1 : a.args;
        if (given < a.args || given > most) {
            why = Str("\"", c.kind, "\" takes ", a.args, a.args == most ? "" : Str(" or ", most), " word",
                      a.args == 1 ? "" : "s", ", got ", given);
            return false;
        }
        c.args.assign(words.begin() + static_cast<long>(at) + 1, words.begin() + static_cast<long>(end));
        if (c.kind == "at") {
            // The tolerance is 0.5 when left out, in the units of the anchored position.
            double x, y, tol = 0.5;
            if (!ParseNumber(c.args[1], x) || !ParseNumber(c.args[2], y) ||
                (c.args.size() == 4 && !ParseNumber(c.args[3], tol))) {
                why = Str("\"at\" needs numbers, got ", c.args[1], " ", c.args[2],
                          c.args.size() == 4 ? " " + c.args[3] : "");
                return false;
            }
            c.x = static_cast<float>(x);
            c.y = static_cast<float>(y);
            c.tolerance = static_cast<float>(tol);
        } else if (Numeric(c.kind)) {
            // Scales are small numbers, so their default tolerance is 0.01, where 0.5 would let a
            // scale of 1 pass for 1.5; turns use 0.5 degrees.
            double v, tol = c.kind == "scaled" ? 0.01 : 0.5;
            if (!ParseNumber(c.args[1], v) || (c.args.size() == 3 && !ParseNumber(c.args[2], tol))) {
                why = Str("\"", c.kind, "\" needs numbers, got ", c.args[1], c.args.size() == 3 ? " " + c.args[2] : "");
                return false;
            }
            c.x = static_cast<float>(v);
            c.tolerance = static_cast<float>(tol);
        }
        return true;
    }
    why = Str("unknown condition \"", c.kind, "\"");
    return false;
}

// Puts one parsed condition to the driver, relying on ParseCondition for the number of args.
// consume matters to the sound questions alone and is handed down through "not".
Check Evaluate(Driver& d, const Condition& c, bool consume) {
    std::string wrong;
    Check r;
    const auto& a = c.args;
    if (c.kind == "not") {
        r = Evaluate(d, *c.inner, consume);
        // Only the verdict flips; saw still describes what the game showed, which is what a
        // failure message needs.
        r.holds = !r.holds;
    } else if (c.kind == "active") {
        r = d.Active(a[0]);
    } else if (c.kind == "inactive") {
        r = d.Active(a[0]);
        // Active does not hold for a missing object either, so the second question keeps a
        // misspelt name from passing as inactive.
        r.holds = !r.holds && d.Exists(a[0]).holds;
    } else if (c.kind == "exists") {
        r = d.Exists(a[0]);
    } else if (c.kind == "missing") {
        r = d.Exists(a[0]);
        r.holds = !r.holds;
    } else if (c.kind == "scene") {
        r = d.SceneIs(a[0]);
    } else if (c.kind == "sound") {
        r = d.SoundStarted(a[0], consume);
    } else if (c.kind == "silent") {
        r = d.Silent(consume);
    } else if (c.kind == "prefs") {
        r = d.PrefsReads(a[0], a[1]);
    } else if (c.kind == "flag") {
        r = d.Flag(a[0], wrong);
    } else if (c.kind == "field") {
        r = d.FieldReads(a[0], a[1], a[2], wrong);
    } else if (c.kind == "at") {
        r = d.AnchoredAt(a[0], c.x, c.y, c.tolerance);
    } else if (c.kind == "sprite") {
        r = d.SpriteShows(a[0], a[1]);
    } else if (c.kind == "onscreen") {
        r = d.WhollyOnScreen(a[0]);
    } else if (c.kind == "offscreen") {
        r = d.WhollyOffScreen(a[0]);
    } else if (c.kind == "inreach") {
        r = d.InReach();
    } else if (c.kind == "overlaps") {
        r = d.Overlap(a[0], a[1]);
    } else if (c.kind == "notice") {
        r = d.NoticeShows(a[0]);
    } else if (c.kind == "turned") {
        r = d.TurnedBy(a[0], c.x, c.tolerance);
    } else if (c.kind == "scaled") {
        r = d.ScaledBy(a[0], c.x, c.tolerance);
    }
    // Under "not" the inner call throws before its verdict is flipped, so a question that cannot
    // be answered never turns into a pass.
    if (!wrong.empty()) throw ScriptWrong{wrong};
    return r;
}

// Splits "COND within S" into the condition's end and the time limit.
bool ParseUntil(const std::vector<std::string>& w, size_t& end, double& within, std::string& why) {
    // "until active Door within 5" has five words, so end becomes 3 and the condition is words 1
    // and 2. Quotes are gone by now, so an argument "within" in the last place but one is read as
    // the limit as well.
    end = w.size();
    within = kDefaultUntil;
    if (w.size() >= 3 && w[w.size() - 2] == "within") {
        if (!ParseSeconds(w.back(), within)) {
            why = SecondsWanted("within", w.back());
            return false;
        }
        end = w.size() - 2;
    }
    return true;
}

// on is set to false for any word that is not "on", so it means something only when the result is
// true.
bool OnOff(const std::string& word, bool& on) {
    on = word == "on";
    return word == "on" || word == "off";
}

// "ads fill on|off", "ads load SECONDS", "ads video SECONDS", "ads fail FORMAT on|off":
// how the ads SDK stand-in answers from now on. Checked alone, or checked and applied.
bool AdsLine(const std::vector<std::string>& w, bool apply, std::string& why) {
    // One parser serves both passes: CheckLine calls it with apply false while loading, and Run
    // with apply true, so the check and the effect cannot drift apart.
    const std::string usage =
        "\"ads\" reads: ads fill on|off, ads load SECONDS, ads video SECONDS, or ads fail FORMAT on|off";
    bool on = false;
    double seconds = 0;
    if (w.size() == 3 && w[1] == "fill" && OnOff(w[2], on)) {
        if (apply) MobileAds::SetFill(on);
        return true;
    }
    // The day's limit of ParseSeconds does not apply here; any finite number from 0 up is taken.
    if (w.size() == 3 && (w[1] == "load" || w[1] == "video") && ParseNumber(w[2], seconds) && seconds >= 0) {
        if (apply) w[1] == "load" ? MobileAds::SetLoadSeconds(float(seconds)) : MobileAds::SetVideoSeconds(float(seconds));
        return true;
    }
    if (w.size() == 4 && w[1] == "fail" && OnOff(w[3], on)) {
        // The shape of the line is already right, so an unknown format gets its own reason instead
        // of the general usage text.
        if (!MobileAds::IsFormat(w[2])) {
            why = Str("\"ads fail\": \"", w[2],
                      "\" is no ad format (banner, interstitial, rewarded, rewardedInterstitial, native)");
            return false;
        }
        if (apply) MobileAds::SetFailing(w[2], on);
        return true;
    }
    why = usage;
    return false;
}

// Judges the wording alone: whether a scene or an object exists is found out only when the line
// runs. The line must have at least one word, since the first is read as the command.
bool CheckLine(const PlayLine& line, std::string& why) {
    const auto& w = line.words;
    const std::string& cmd = w[0];
    // Counts the words after the command and fills in the reason itself, so callers can return its
    // result directly.
    auto count = [&](size_t least, size_t most) {
        if (w.size() - 1 >= least && w.size() - 1 <= most) return true;
        why = Str("\"", cmd, "\" takes ", least == most ? Str(least) : Str(least, " to ", most), " word",
                  most == 1 ? "" : "s", ", got ", w.size() - 1);
        return false;
    };
    double number = 0;
    if (cmd == "start" || cmd == "pause" || cmd == "resume" || cmd == "release") return count(0, 0);
    if (cmd == "scene" || cmd == "tap" || cmd == "shot" || cmd == "include") return count(1, 1);
    if (cmd == "dump") return count(0, 1);
    // Takes any number of words, though they still went through Split, so a quote left open in a
    // log line is an error.
    if (cmd == "log") return true;
    if (cmd == "ads") return AdsLine(w, false, why);
    if (cmd == "internet") {
        bool on = false;
        if (w.size() == 2 && OnOff(w[1], on)) return true;
        why = "\"internet\" reads: internet on|off";
        return false;
    }
    if (cmd == "wait") {
        if (!count(1, 1)) return false;
        if (!ParseSeconds(w[1], number)) {
            why = SecondsWanted("wait", w[1]);
            return false;
        }
        return true;
    }
    if (cmd == "press" || cmd == "move") {
        // By object: "press OBJECT", "move OBJECT", "move OBJECT with OBJECT".
        if (w.size() == 2 && !ParseNumber(w[1], number)) return true;
        if (cmd == "move" && w.size() == 4 && w[2] == "with") return true;
        // "press 5" also ends here: a lone number is not taken for an object's name.
        if (w.size() != 3) {
            why = cmd == "press" ? "\"press\" reads: press OBJECT, or press X Y"
                                 : "\"move\" reads: move OBJECT [with OBJECT], or move X Y";
            return false;
        }
        double y = 0;
        // An unquoted name of two words, as in press Power Button, has the shape of two
        // coordinates and is refused here.
        if (!ParseNumber(w[1], number) || !ParseNumber(w[2], y)) {
            why = Str("\"", cmd, "\" needs two numbers, got ", w[1], " ", w[2]);
            return false;
        }
        return true;
    }
    if (cmd == "drag") {
        // Six words with a time and four without: in "drag Knife to Board in 2", words 1, 3 and 5
        // are the two objects and the seconds, and Run reads the same places.
        if (w.size() != 4 && w.size() != 6) {
            why = "\"drag\" reads: drag OBJECT to OBJECT [in SECONDS]";
            return false;
        }
        if (w[2] != "to" || (w.size() == 6 && w[4] != "in")) {
            why = "\"drag\" reads: drag OBJECT to OBJECT [in SECONDS]";
            return false;
        }
        if (w.size() == 6 && !ParseSeconds(w[5], number)) {
            why = SecondsWanted("drag ... in", w[5]);
            return false;
        }
        return true;
    }
    // Filled in only to see whether it parses, then dropped; a PlayLine keeps the words, and Run
    // parses them again.
    Condition c;
    if (cmd == "expect") return ParseCondition(w, 1, w.size(), c, why);
    if (cmd == "until") {
        size_t end = 0;
        double within = 0;
        // ParseUntil goes first because it decides where the condition ends; otherwise "within 5"
        // would be counted among its words.
        return ParseUntil(w, end, within, why) && ParseCondition(w, 1, end, c, why);
    }
    why = Str("unknown command \"", cmd, "\"");
    return false;
}

// Pads to eight places so that lines align: 1.5 becomes "[   1.500] ".
std::string Stamp(double t) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "[%8.3f] ", t);
    return buf;
}

}  // namespace

namespace {

bool ReadScript(const std::string& path, std::string& text, std::string& why) {
    // A folder opens and reads as nothing, which would pass as an empty script.
    std::error_code ec;
    // With the error code a path that does not exist gives false instead of throwing, and the open
    // below then reports it.
    if (std::filesystem::is_directory(path, ec)) {
        why = Str(path, ": is a folder, not a play script");
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        why = Str(path, ": cannot be read");
        return false;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    // Only a real read error counts. An empty file copies nothing and marks buffer as failed, not
    // in, so it passes as an empty script.
    if (in.bad()) {
        why = Str(path, ": cannot be read to the end");
        return false;
    }
    text = buffer.str();
    return true;
}

}  // namespace

// Asks one condition at this moment, without stepping a frame. The return value says whether it
// could be answered, and holds carries the answer; on false only why is meaningful. Sound
// questions consume what they looked at, as an "expect" line does.
bool PlayScript::Ask(Driver& driver, const std::string& condition, bool& holds, std::string& saw,
                     std::string& why) {
    std::vector<std::string> words;
    Condition c;
    if (!Split(condition, words, why) || !ParseCondition(words, 0, words.size(), c, why)) return false;
    try {
        const Check r = Evaluate(driver, c, true);
        holds = r.holds;
        saw = r.saw;
        return true;
    } catch (const ScriptWrong& e) {
        why = e.why;
        return false;
    }
}

// The path doubles as the script's name, so messages show it and includes are resolved from its
// folder.
bool PlayScript::Load(const std::string& path, std::string& why) {
    std::string text;
    return ReadScript(path, text, why) && Parse(path, text, why);
}

// Starts from an empty list each time. On false, lines_ keeps the lines read before the bad one,
// so the result has to be checked before Run.
bool PlayScript::Parse(const std::string& name, const std::string& text, std::string& why) {
    name_ = name;
    lines_.clear();
    std::vector<std::string> open;
    return ParseInto(name, text, open, why);
}

// Calls itself for each include, so the included lines land in lines_ at the place of the include
// and Run never meets that command. open is the stack of files now being read, from the outermost
// to this one.
bool PlayScript::ParseInto(const std::string& name, const std::string& text, std::vector<std::string>& open,
                           std::string& why) {
    open.push_back(name);
    std::istringstream in(text);
    std::string raw;
    // Blank and comment lines are counted too, so the number matches what an editor shows.
    for (int number = 1; std::getline(in, raw); ++number) {
        PlayLine line{name, number, raw, {}};
        std::string reason;
        // CheckLine reads the first word, so a line without words must not reach it.
        if (!Split(raw, line.words, reason) || (!line.words.empty() && !CheckLine(line, reason))) {
            why = Str(name, ":", number, ": ", reason);
            return false;
        }
        if (line.words.empty()) continue;
        if (line.words[0] == "include") {
            // Includes are relative to the file that names them. The normal form lets one file
            // written two ways compare equal: from "main.play", "parts/../main.play" becomes
            // "main.play" and is found in open.
            const std::string path =
                (std::filesystem::path(name).parent_path() / line.words[1]).lexically_normal().string();
            if (std::find(open.begin(), open.end(), path) != open.end()) {
                why = Str(name, ":", number, ": ", path, " includes itself");
                return false;
            }
            std::string included;
            if (!ReadScript(path, included, reason)) {
                why = Str(name, ":", number, ": ", reason);
                return false;
            }
            // The inner call has already put its own file and line into why, so nothing is added
            // here.
            if (!ParseInto(path, included, open, why)) return false;
            continue;
        }
        // The echoed text is the raw line without the blanks around it, quotes and trailing
        // comment included. The line has at least one word, so both searches find something.
        size_t first = raw.find_first_not_of(" \t");
        line.text = raw.substr(first);
        size_t last = line.text.find_last_not_of(" \t\r");
        line.text.erase(last + 1);
        lines_.push_back(std::move(line));
    }
    // Once closed, a file may be included again further on; only including it from within itself
    // is refused.
    open.pop_back();
    return true;
}

// Returns 0 when all went well, 1 when a line failed or the game logged errors it did not expect,
// and 2 when the script asked for something impossible and the run stopped there.
int PlayScript::Run(Driver& d, std::ostream& out) {
    int passed = 0, failed = 0;
    auto where = [&](const PlayLine& l) { return Str(l.file, ":", l.number, ": "); };
    auto finish = [&](int code) {
        out << passed << " passed, " << failed << " failed\n";
        out.flush();
        return code;
    };
    for (const PlayLine& line : lines_) {
        const auto& w = line.words;
        const std::string& cmd = w[0];
        // Echoed without a line end and before the command runs, so that "ok" or "FAILED" can
        // follow on the same line; each branch ends the line itself.
        out << Stamp(d.now()) << line.text;
        try {
            std::string why;
            if (cmd == "start" || cmd == "scene") {
                if (!(cmd == "start" ? d.Start(why) : d.LoadScene(w[1], why))) throw ScriptWrong{why};
                out << "\n";
            } else if (cmd == "wait") {
                out << "\n";
                d.Advance(std::strtod(w[1].c_str(), nullptr));
            } else if (cmd == "pause" || cmd == "resume") {
                cmd == "pause" ? d.Pause() : d.Resume();
                out << "\n";
            } else if (cmd == "log") {
                // The echo above has already printed the message, so only the line end remains.
                out << "\n";
            } else if (cmd == "ads") {
                out << "\n";
                // The result can be ignored: CheckLine accepted these same words when the script
                // was loaded.
                AdsLine(w, true, why);
            } else if (cmd == "internet") {
                out << "\n";
                Web::SetProbeAnswer(w[1] == "on");
            } else if (cmd == "dump") {
                std::string json;
                // Only a dump of a named object can fail, so w[1] exists whenever the message uses
                // it.
                if (!d.Dump(w.size() > 1 ? w[1] : "", json))
                    throw ScriptWrong{Str("no object \"", w[1], "\"")};
                out << "\n" << json << "\n";
            } else if (cmd == "expect" || cmd == "until") {
                Condition c;
                size_t end = w.size();
                double within = 0;
                // Both parses passed at load time, so they are run here for their results alone.
                if (cmd == "until") ParseUntil(w, end, within, why);
                ParseCondition(w, 1, end, c, why);
                Check r;
                if (cmd == "expect") {
                    r = Evaluate(d, c, true);
                } else {
                    const double began = d.now();
                    // Each look overwrites r, so after a timeout r.saw tells what the game showed
                    // at the last one. consume stays false, so every look covers all the clips
                    // since the previous sound check, not just those of the latest frame.
                    bool held = d.AdvanceUntil([&] { return (r = Evaluate(d, c, false)).holds; }, within);
                    // Ends the sound check once the wait is over, whether it held or not; the
                    // answer itself is dropped. No frame has passed since the last look, so it
                    // consumes just the clips that look saw.
                    Evaluate(d, c, true);
                    if (held) {
                        char took[32];
                        // Reads 0.000 when the condition held before any frame was stepped.
                        std::snprintf(took, sizeof took, "  (after %.3f s)", d.now() - began);
                        out << took;
                    } else {
                        r.saw = Str("not within ", within, " s: ", r.saw);
                    }
                }
                if (r.holds) {
                    ++passed;
                    out << "  ok\n";
                } else {
                    // A failed expectation does not stop the script, so one run can report
                    // several.
                    ++failed;
                    out << "  FAILED\n" << where(line) << "saw " << r.saw << "\n";
                }
            } else if (cmd == "tap" || cmd == "drag") {
                // Naming nothing is the script's fault; an object out of a finger's reach is the game's.
                for (size_t i : cmd == "tap" ? std::vector<size_t>{1} : std::vector<size_t>{1, 3})
                    if (!Driver::Find(w[i])) throw ScriptWrong{Str("no object \"", w[i], "\"")};
                // For a tap this is computed but plays no part.
                const double seconds = w.size() == 6 ? std::strtod(w[5].c_str(), nullptr) : kDefaultDrag;
                // Missing objects were thrown out above, so false here means that a centre lies
                // off the screen.
                if (cmd == "tap" ? d.Tap(w[1], why) : d.Drag(w[1], w[3], seconds, why)) {
                    out << "\n";
                } else {
                    ++failed;
                    out << "  FAILED\n" << where(line) << why << "\n";
                }
            } else if ((cmd == "press" || cmd == "move") && w.size() != 3) {
                // Naming nothing is the script's fault; a point out of a finger's reach is the game's.
                for (size_t i : w.size() == 4 ? std::vector<size_t>{1, 3} : std::vector<size_t>{1})
                    if (!Driver::Find(w[i])) throw ScriptWrong{Str("no object \"", w[i], "\"")};
                // Three words are the form with coordinates, handled in the next branch; two or
                // four name objects, with the carried part at w[3].
                if (cmd == "press" ? d.PressOn(w[1], why) : d.MoveTo(w[1], w.size() == 4 ? w[3] : "", why)) {
                    out << "\n";
                } else {
                    ++failed;
                    out << "  FAILED\n" << where(line) << why << "\n";
                }
            } else if (cmd == "press" || cmd == "move") {
                out << "\n";
                const float x = std::strtof(w[1].c_str(), nullptr), y = std::strtof(w[2].c_str(), nullptr);
                // Coordinates are the script's own choice, so a point off the screen stops the
                // run, where an object off the screen only fails its line.
                if (!(cmd == "press" ? d.Press(x, y) : d.Move(x, y)))
                    throw ScriptWrong{Str("(", w[1], ", ", w[2], ") is off the ", Screen::width(), " x ",
                                          Screen::height(), " screen")};
            } else if (cmd == "shot") {
                // The script is sound; the picture did not reach the disk. The line fails, the rest runs.
                if (d.Shot(w[1], why)) {
                    out << "\n";
                } else {
                    ++failed;
                    out << "  FAILED\n" << where(line) << why << "\n";
                }
            } else if (cmd == "release") {
                out << "\n";
                d.Release();
            } else {
                // Commands that CheckLine accepts have a branch above, except "include", which is
                // replaced during parsing. One added to CheckLine alone would stop the run here.
                throw ScriptWrong{Str("\"", cmd, "\" needs the screen, which this build does not have yet")};
            }
        } catch (const ScriptWrong& wrong) {
            out << "\n" << where(line) << wrong.why << "\n";
            // Leaves at once: later lines do not run, and errors the game logged are not listed.
            return finish(2);
        }
        // Flushed after each line, so the output shows how far the script got even if a later line
        // hangs or crashes.
        out.flush();
    }
    // Looked at after the last line, so a script whose expectations all passed still returns 1 if
    // the game logged an unexpected error.
    if (int errors = Log::UnexpectedErrorCount(); errors > 0) {
        out << name_ << ": the game logged " << errors << " error" << (errors == 1 ? "" : "s")
            << " it did not expect:\n";
        for (const auto& e : Log::Errors()) out << "  " << e << "\n";
        return finish(1);
    }
    return finish(failed > 0 ? 1 : 0);
}

}  // namespace engine
