// The game binary refuses what it cannot run: exit 2 and a line that says what was wrong.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Output (both streams) and exit code of the game run with `args`.
int RunGame(const std::string& args, std::string& output) {
    // The binary's path is quoted here, but args reaches the shell as it stands, so callers must
    // quote their own paths.
    const std::string command = std::string("'") + PLATTERLY_BINARY + "' " + args + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    // -1 cannot be confused with a real exit code, which lies between 0 and 255.
    if (!pipe) return -1;
    std::array<char, 512> buffer{};
    output.clear();
    while (size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) output.append(buffer.data(), n);
    // Comes after reading to the end of the output, and waits for the game to finish. What it
    // returns is a wait status, from which the exit code still has to be taken.
    const int status = ::pclose(pipe);
    // A game ended by a signal has no exit code; -1 then matches neither the 0 nor the 2 that the
    // cases expect.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(LaunchOptions, WhatCannotRunIsRefused) {
    // Of this process alone: other checkouts may run the same test at the same time.
    const std::filesystem::path folder =
        std::filesystem::path(testing::TempDir()) / ("launch_options-" + std::to_string(::getpid()));
    // A process id can come round again, so a folder left by an earlier run is cleared first.
    std::filesystem::remove_all(folder);
    // Also creates the outer folder, which the scripts below are written into.
    std::filesystem::create_directories(folder / "a folder");
    // Writes a script and returns its path already quoted for the shell. The temporary stream
    // closes at the end of its statement, so the text is on file before the game opens it.
    const auto script = [&](const std::string& name, const std::string& text) {
        std::ofstream(folder / name) << text;
        return "'" + (folder / name).string() + "'";
    };
    const std::string fine = script("fine.play", "log hello\n");
    const std::string prefs = "--prefs '" + (folder / "prefs").string() + "' --fresh-prefs";
    // Each case pairs a command line with its exit code and a piece of the output. The large sizes
    // are picked for what a narrower number would make of them: 4294967297 is 2^32 + 1, which cut
    // to 32 bits is an acceptable width of 1, so the message has to show the number as it was
    // typed.
    const struct {
        const char* name;
        std::string args;
        int code;
        std::string said;
    } cases[] = {
        {"a script that runs", "--headless --play " + fine + " " + prefs + " --size 1280 720", 0,
         "0 passed, 0 failed"},
        {"a width past 2^31", "--headless --play " + fine + " --size 4294967297 720", 2,
         "--size needs a width and a height from 1 to 16384 pixels, got 4294967297 720"},
        {"a height past 2^31", "--headless --play " + fine + " --size 1280 2147483648", 2,
         "got 1280 2147483648"},
        {"past what a long holds", "--headless --play " + fine + " --size 99999999999999999999 720", 2,
         "--size needs"},
        {"a screen no frame fits", "--headless --play " + fine + " --size 100000 100000", 2,
         "got 100000 100000"},
        {"no width", "--headless --play " + fine + " --size 0 720", 2, "got 0 720"},
        {"a negative height", "--headless --play " + fine + " --size 1280 -720", 2, "got 1280 -720"},
        {"one number", "--headless --play " + fine + " --size 1280", 2, "--size needs a width and a height"},
        {"a negative seed", "--headless --play " + fine + " --seed -1", 2, "--seed needs a whole number"},
        {"a seed past a long", "--headless --play " + fine + " --seed 99999999999999999999", 2,
         "--seed needs a whole number"},
        {"a folder to play", "--headless --play '" + (folder / "a folder").string() + "'", 2,
         "is a folder, not a play script"},
        {"no such script", "--headless --play '" + (folder / "none.play").string() + "'", 2,
         "cannot be read"},
        {"a wait that never ends", "--headless --play " + script("inf.play", "wait inf\n"), 2,
         "inf.play:1: \"wait\" needs a number of seconds from 0 to 86400, got inf"},
        {"an until that never returns",
         "--headless --play " + script("nan.play", "until scene Nowhere within nan\n"), 2,
         "nan.play:1: \"within\" needs a number of seconds from 0 to 86400, got nan"},
        {"an unknown option", "--headless --play " + fine + " --colour red", 2, "unknown option --colour"},
        {"a locale", "--headless --play " + fine + " " + prefs + " --locale pt_BR.UTF-8", 0, "0 passed, 0 failed"},
        {"no locale after --locale", "--headless --play " + fine + " --locale", 2, "--locale needs a value"},
        {"a locale with a shell's words in it", "--headless --play " + fine + " --locale 'es;rm'", 2,
         "--locale needs a locale name such as es or pt_BR.UTF-8, got \"es;rm\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new string per case, so that a run that could not be started cannot match the text of
        // the one before.
        std::string output;
        EXPECT_EQ(RunGame(c.args, output), c.code) << output;
        EXPECT_NE(output.find(c.said), std::string::npos) << output;
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
