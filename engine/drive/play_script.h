#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace engine {

class Driver;

// One line of a play script, split into words ("Water Jug" quoted stays one word).
struct PlayLine {
    std::string file;  // the script the line was written in (an included one keeps its own)
    int number = 0;
    std::string text;
    std::vector<std::string> words;
};

// Runs a play script against the headless game: every line echoed with the simulated time,
// `expect` and `until` counted. Exit code: 0 all held, 1 one failed (or the game logged an
// error it did not expect), 2 the script is wrong.
class PlayScript {
public:
    // False with the reason ("FILE:LINE: …") when a line cannot be read at all.
    bool Load(const std::string& path, std::string& why);
    // `include FILE` lines are replaced by that script's lines, FILE read from the including
    // script's folder.
    bool Parse(const std::string& name, const std::string& text, std::string& why);
    int Run(Driver& driver, std::ostream& out);

    const std::vector<PlayLine>& lines() const { return lines_; }

    // One condition as `expect` reads it ("active \"Next Button\"", "not flag teaDone"), asked of
    // the running game, for drivers outside the headless runner (the page's tests). A sound
    // condition consumes the start it saw. False with the reason in `why` when the text is not
    // a condition; otherwise true, with the answer in `holds` and what the game showed in `saw`.
    static bool Ask(Driver& driver, const std::string& condition, bool& holds, std::string& saw, std::string& why);

private:
    bool ParseInto(const std::string& name, const std::string& text, std::vector<std::string>& open,
                   std::string& why);
    std::string name_;
    std::vector<PlayLine> lines_;
};

}  // namespace engine
