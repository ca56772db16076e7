#pragma once

#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

// The one log of the process. Errors are counted so that a play or a test can fail
// when the game logged an error it did not expect.
class Log {
public:
    using Sink = std::function<void(LogLevel, const std::string&)>;

    static void Write(LogLevel level, const std::string& message);
    static void Debug(const std::string& m) { Write(LogLevel::Debug, m); }
    static void Info(const std::string& m) { Write(LogLevel::Info, m); }
    static void Warning(const std::string& m) { Write(LogLevel::Warning, m); }
    static void Error(const std::string& m) { Write(LogLevel::Error, m); }

    // Errors whose text contains `fragment` are expected: counted apart, not as unexpected.
    static void ExpectError(const std::string& fragment);
    static void ClearExpectations();

    static int ErrorCount();            // every error logged since the last Reset
    static int UnexpectedErrorCount();  // errors no expectation covered
    static const std::vector<std::string>& Errors();
    static void Reset();

    // Messages below this level are not printed (they still reach a sink).
    static void SetPrintLevel(LogLevel level);
    // Replaces printing to stderr; an empty sink restores it.
    static void SetSink(Sink sink);
};

// Builds a message from streamable parts: Log::Error(Str("file: ", path, ": not found")).
template <typename... Parts>
std::string Str(const Parts&... parts) {
    std::ostringstream out;
    (out << ... << parts);
    return out.str();
}

}  // namespace engine
