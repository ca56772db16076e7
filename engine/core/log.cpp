/*
 * Keeps the log state of the process and sends each message through Write. Errors are recorded and
 * checked against the expected fragments first; then the message goes to the sink or, without one,
 * to the console.
 */
#include "engine/core/log.h"

#include <cstdio>

namespace engine {

namespace {
struct LogState {
    std::vector<std::string> expected;
    std::vector<std::string> errors;
    int unexpected = 0;
    // Debug messages are not printed by default.
    LogLevel printLevel = LogLevel::Info;
    Log::Sink sink;
};
// Created on first use, so logging works even during static initialisation.
LogState& State() {
    static LogState s;
    return s;
}
const char* LevelName(LogLevel l) {
    switch (l) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}
}  // namespace

void Log::Write(LogLevel level, const std::string& message) {
    LogState& s = State();
    if (level == LogLevel::Error) {
        s.errors.push_back(message);
        bool covered = false;
        // A plain substring test made as the error arrives, so an expectation must be set
        // beforehand. "not found" covers "a.png: not found"; an empty fragment covers everything.
        for (const auto& e : s.expected) covered = covered || message.find(e) != std::string::npos;
        if (!covered) ++s.unexpected;
    }
    // The print level is not consulted here: a sink gets messages of every level.
    if (s.sink) {
        s.sink(level, message);
    } else if (level >= s.printLevel) {
#ifdef __EMSCRIPTEN__
        // A page's console shows all of stderr as errors.
        std::FILE* out = level >= LogLevel::Warning ? stderr : stdout;
#else
        std::FILE* out = stderr;
#endif
        std::fprintf(out, "[%s] %s\n", LevelName(level), message.c_str());
    }
}

void Log::ExpectError(const std::string& fragment) { State().expected.push_back(fragment); }
void Log::ClearExpectations() { State().expected.clear(); }
int Log::ErrorCount() { return static_cast<int>(State().errors.size()); }
int Log::UnexpectedErrorCount() { return State().unexpected; }
const std::vector<std::string>& Log::Errors() { return State().errors; }
// Leaves the print level and the sink as they are.
void Log::Reset() {
    LogState& s = State();
    s.expected.clear();
    s.errors.clear();
    s.unexpected = 0;
}
void Log::SetPrintLevel(LogLevel level) { State().printLevel = level; }
void Log::SetSink(Sink sink) { State().sink = std::move(sink); }

}  // namespace engine
