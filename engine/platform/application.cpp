/*
 * Decides whether the game may open an address, then hands it to an external opener program or, in
 * a browser build, to the page. OpenURL runs the address through Refusal, then offers it to the
 * gate if one is set, then calls Open; OpenApprovedURL makes the same check but skips the gate. A
 * file address passes only if AllowFile recorded that path beforehand. The file also holds the
 * quit flag, frame rate, multi-touch setting and data folders. Nearly all of this sits in one
 * State that a world reset wipes, while started openers and the dry-run switch outlive it.
 */
#include "engine/platform/application.h"

#include <fcntl.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/config.h"
#ifdef __EMSCRIPTEN__
#include "engine/platform/browser.h"
#endif
#include "engine/platform/prefs.h"

extern char** environ;

namespace engine {

namespace {

namespace fs = std::filesystem;

constexpr int kDefaultFrameRate = 60;
constexpr size_t kMaxUrlLength = 8192;

// Everything a world reset puts back to its defaults, so the gate, the allowed files and both
// overrides must be set again after one.
struct State {
    std::vector<std::string> opened;
    std::set<std::string> allowedFiles;  // canonical paths
    std::string openerOverride;
    std::string picturesOverride;
    bool quit = false;
    int frameRate = kDefaultFrameRate;
    bool multiTouch = true;
    Application::UrlGate gate;
};

State& S() {
    static State s;
    return s;
}

// Openers outlive a World reset: they belong to the process, not to the game.
std::vector<pid_t>& Children() {
    static std::vector<pid_t> children;
    return children;
}

// Kept out of State so that a world reset cannot switch a dry run off and start real programs.
bool& DryRun() {
    static bool dry = false;
    return dry;
}

// Collects openers that have exited, so they do not linger as zombies. WNOHANG keeps this from
// blocking the frame: waitpid returns 0 for a child still running, which stays in the list. ECHILD
// means there is no such child left to wait for, so its pid is dropped too.
void Reap() {
    auto& kids = Children();
    kids.erase(std::remove_if(kids.begin(), kids.end(),
                              [](pid_t pid) {
                                  int status = 0;
                                  const pid_t r = ::waitpid(pid, &status, WNOHANG);
                                  return r == pid || (r < 0 && errno == ECHILD);
                              }),
               kids.end());
}

// The comma expression registers both hooks during static initialisation, and the constant exists
// only to make that happen. Reap then runs in each frame's input phase.
const bool kHooks = (World::AddPhaseHook(FramePhase::Input, Reap), World::AddResetHook([] {
                         Reap();
                         S() = {};
                     }),
                     true);

// Control characters would end up in a log line or a terminal as they are.
std::string Printable(const std::string& text) {
    std::string out;
    // The cut is made at 200 input bytes, before escaping, so the result can be longer than that.
    // A newline (0x0a) comes out as the four characters \x0a.
    for (unsigned char c : text.substr(0, 200)) {
        if (c < 0x20 || c == 0x7f) {
            static const char* hex = "0123456789abcdef";
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += char(c);
        }
    }
    if (text.size() > 200) out += "...";
    return out;
}

std::string Lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Undoes %XX escapes, so "a%20b" gives "a b". Returns false on a cut-off or non-hex escape, and
// `out` then holds only part of the text.
bool PercentDecode(const std::string& in, std::string& out) {
    out.clear();
    for (size_t i = 0; i < in.size(); ++i) {
        if (in[i] != '%') {
            out += in[i];
            continue;
        }
        if (i + 2 >= in.size()) return false;
        const int hi = HexDigit(in[i + 1]), lo = HexDigit(in[i + 2]);
        if (hi < 0 || lo < 0) return false;
        const char c = char(hi * 16 + lo);
        // Refusal scans the address while it is still escaped, so a "%0a" or "%00" gets past that
        // scan and has to be caught here.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
        out += c;
        i += 2;
    }
    return true;
}

// AllowFile and Refusal both compare paths in this form, so one file reached through "..", a
// relative path or a symbolic link still matches. weakly_canonical accepts a path whose last parts
// do not exist yet. Empty when no absolute path can be made.
std::string Canonical(const fs::path& path) {
    std::error_code ec;
    fs::path abs = fs::absolute(path, ec);
    if (ec) return {};
    fs::path canon = fs::weakly_canonical(abs, ec);
    return ec ? abs.lexically_normal().string() : canon.string();
}

// The path a file address names, from what follows "file:"; the reason when it names none.
std::string FilePathOf(const std::string& rest, std::string& decoded) {
    if (rest.rfind("//", 0) != 0) return "a file address needs //";
    std::string path = rest.substr(2);
    // Drops nine characters of the ten matched, keeping the slash: "localhost/tmp/a.png" becomes
    // "/tmp/a.png".
    if (path.rfind("localhost/", 0) == 0) path = path.substr(9);
    if (path.empty() || path[0] != '/') return "a file address must name an absolute path on this machine";
    // Tested before decoding, so a file name that really contains "?" or "#" still works when
    // written as %3F or %23.
    if (path.find_first_of("?#") != std::string::npos) return "a file address carries no query";
    if (!PercentDecode(path, decoded)) return "the file address is badly escaped";
    return {};
}

// Why `url` may not be opened; empty when it may.
std::string Refusal(const std::string& url) {
    if (url.empty()) return "the address is empty";
    if (url.size() > kMaxUrlLength) return "the address is too long";
    for (unsigned char c : url) {
        if (c < 0x20 || c == 0x7f) return "the address holds a control character";
        if (c == ' ') return "the address holds a space";
    }
    const size_t colon = url.find(':');
    if (colon == std::string::npos || colon == 0) return "the address has no scheme";
    const std::string scheme = Lower(url.substr(0, colon));
    if (!std::isalpha(static_cast<unsigned char>(scheme[0])) ||
        !std::all_of(scheme.begin(), scheme.end(), [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
        }))
        return "the address has no scheme";
    const std::string rest = url.substr(colon + 1);
    if (scheme == "http" || scheme == "https") {
        if (rest.rfind("//", 0) != 0) return "a web address needs // and a host";
        // With no "/", "?" or "#" after the host, find_first_of gives npos, and npos - 2 is still
        // large enough for substr to take the rest. "//example.com/a" gives "example.com", and
        // "///a" gives an empty host.
        const std::string host = rest.substr(2, rest.find_first_of("/?#", 2) - 2);
        if (host.empty()) return "a web address needs a host";
        return {};
    }
    if (scheme == "file") {
        std::string decoded;
        const std::string why = FilePathOf(rest, decoded);
        if (!why.empty()) return why;
        const std::string canon = Canonical(decoded);
        // AllowFile never stores an empty path, so an address whose path could not be resolved is
        // refused here as well.
        if (!S().allowedFiles.count(canon)) return "the game did not write that file";
        std::error_code ec;
        if (!fs::is_regular_file(canon, ec)) return "that file no longer exists";
        return {};
    }
    return Str("the scheme \"", scheme, ":\" is not opened");
}

// Falls back to the user database when HOME is unset or empty, and to the current folder when that
// has no entry either.
std::string Home() {
    const char* home = std::getenv("HOME");
    if (home && *home) return home;
    const passwd* user = ::getpwuid(::getuid());
    return user && user->pw_dir ? user->pw_dir : ".";
}

// XDG_PICTURES_DIR="$HOME/Pictures" in user-dirs.dirs; empty when not given.
std::string XdgPictures(const std::string& home) {
    const char* cfg = std::getenv("XDG_CONFIG_HOME");
    const fs::path dirs = (cfg && *cfg ? fs::path(cfg) : fs::path(home) / ".config") / "user-dirs.dirs";
    std::ifstream in(dirs);
    std::string line, found;
    while (std::getline(in, line)) {
        const std::string key = "XDG_PICTURES_DIR=";
        size_t at = line.find_first_not_of(" \t");
        if (at == std::string::npos || line.compare(at, key.size(), key) != 0) continue;
        std::string value = line.substr(at + key.size());
        while (!value.empty() && (value.back() == '\r' || value.back() == ' ')) value.pop_back();
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        // Only a leading $HOME is expanded: with home "/home/u", "$HOME/Pictures" becomes
        // "/home/u/Pictures". Values that are not absolute after this are ignored, and the last
        // usable line wins.
        if (value.rfind("$HOME", 0) == 0) value = home + value.substr(5);
        if (!value.empty() && value[0] == '/') found = value;
    }
    return found;
}

}  // namespace

// True means the address was passed on or is held by the gate, not that anything has been shown to
// the player.
bool Application::OpenURL(const std::string& url) {
    const std::string why = Refusal(url);
    if (!why.empty()) {
        Log::Error(Str(Config::Origin(url), "Application.OpenURL: refused \"", Printable(url), "\": ", why));
        return false;
    }
    // Web addresses leave the game; the game's own files (a saved snapshot) do not.
    if (S().gate && url.rfind("file:", 0) != 0) {
        UrlGate gate = S().gate;  // the gate may replace itself
        // A gate that returns true has taken charge of the address, so nothing is opened or added
        // to `opened` here. False lets it open at once.
        if (gate(url)) {
            Log::Info(Str("Application.OpenURL: ", url, " waits at the gate"));
            return true;
        }
    }
    return Open(url);
}

// For an address that has already been agreed to: going through OpenURL would offer it to the gate
// again. The refusal rules still apply.
bool Application::OpenApprovedURL(const std::string& url) {
    const std::string why = Refusal(url);
    if (!why.empty()) {
        Log::Error(Str(Config::Origin(url), "Application.OpenURL: refused \"", Printable(url), "\": ", why));
        return false;
    }
    return Open(url);
}

void Application::SetUrlGate(UrlGate gate) {
    S().gate = std::move(gate);
}

bool Application::hasUrlGate() {
    return static_cast<bool>(S().gate);
}

// Does no checking of its own, so callers must have run Refusal first. `opened` gains the address
// on success and in a dry run, but not on failure.
bool Application::Open(const std::string& url) {
    if (DryRun()) {
        S().opened.push_back(url);
        Log::Info(Str("Application.OpenURL: ", url, " (not started)"));
        return true;
    }
#ifdef __EMSCRIPTEN__
    // In a browser the game's own files reach the player as downloads, web addresses as a new tab.
    if (url.rfind("file:", 0) == 0) {
        std::string path, why = FilePathOf(url.substr(5), path);
        if (!why.empty() || !Browser::Download(path, why)) {
            Log::Warning(Str("Application.OpenURL: ", url, " not offered: ", why));
            return false;
        }
    } else {
        Browser::OpenWindow(url);
    }
#else
    const std::string program = opener();
    if (program.empty()) {
        Log::Warning(Str("Application.OpenURL: no opener program is set; ", url, " not opened"));
        return false;
    }
    Reap();
    std::vector<std::string> args = {program, url};
    // These pointers borrow the strings in `args`, which must stay alive and unchanged until the
    // spawn call returns.
    std::vector<char*> argv = {args[0].data(), args[1].data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The opener gets an empty standard input, so it cannot take input meant for the game's
    // terminal.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    pid_t pid = 0;
    // The address goes over as a single argument without a shell, so characters such as "&" in it
    // have no special meaning. The program is looked up on PATH, and a failure comes back as the
    // return value rather than in errno.
    const int err = ::posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (err != 0) {
        Log::Warning(Str("Application.OpenURL: the opener \"", program, "\" cannot be started (",
                         std::strerror(err), "); ", url, " not opened"));
        return false;
    }
    Children().push_back(pid);
#endif
    S().opened.push_back(url);
    Log::Info(Str("Application.OpenURL: ", url));
    return true;
}

void Application::AllowFile(const std::string& path) {
    const std::string canon = Canonical(path);
    if (!canon.empty()) S().allowedFiles.insert(canon);
}

// Escapes byte by byte, so a space (0x20) becomes %20 and a UTF-8 letter becomes several escapes.
// PercentDecode reverses this when the address is checked.
std::string Application::FileUrl(const std::string& path) {
    std::error_code ec;
    const std::string abs = fs::absolute(path, ec).lexically_normal().string();
    std::string out = "file://";
    static const char* hex = "0123456789ABCDEF";
    for (unsigned char c : abs) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            out += char(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

const std::vector<std::string>& Application::openedUrls() {
    return S().opened;
}

void Application::SetOpener(const std::string& program) {
    S().openerOverride = program;
}

// The first non-empty choice wins: SetOpener's program, then the environment variable, then the
// config entry, with xdg-open when there is no such entry.
std::string Application::opener() {
    if (!S().openerOverride.empty()) return S().openerOverride;
    const char* env = std::getenv("PLATTERLY_OPENER");
    if (env && *env) return env;
    return Config::Has("opener") ? Config::Get("opener") : "xdg-open";
}

void Application::SetDryRun(bool dryRun) {
    DryRun() = dryRun;
}

// Reaps before looking at the clock, so even a wait of 0 seconds notices openers that have already
// ended. False when some are still running at the deadline; they are left running.
bool Application::WaitForOpeners(double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        Reap();
        if (Children().empty()) return true;
        if (std::chrono::steady_clock::now() >= until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// Only raises a flag for quitRequested to report; the call returns normally, and a world reset
// lowers the flag again.
void Application::Quit() {
    S().quit = true;
    Log::Info("Application.Quit");
}

bool Application::quitRequested() {
    return S().quit;
}

int Application::targetFrameRate() {
    return S().frameRate;
}

void Application::SetTargetFrameRate(int fps) {
    // Zero and negative rates are all stored as -1, so readers have one value to test for.
    S().frameRate = fps > 0 ? fps : -1;
}

bool Application::multiTouchEnabled() {
    return S().multiTouch;
}

void Application::SetMultiTouchEnabled(bool enabled) {
    S().multiTouch = enabled;
}

std::string Application::persistentDataPath() {
    const std::string file = Prefs::FilePath();
    if (!file.empty()) return fs::path(file).parent_path().string();
    return Prefs::DefaultFolder();
}

// Tries the override, the environment variable, the user's XDG setting and finally "Pictures" in
// the home folder. The folder is not created or checked here.
std::string Application::picturesPath() {
    if (!S().picturesOverride.empty()) return S().picturesOverride;
    const char* env = std::getenv("PLATTERLY_PICTURES_DIR");
    if (env && *env) return env;
    const std::string home = Home();
    const std::string xdg = XdgPictures(home);
    return xdg.empty() ? (fs::path(home) / "Pictures").string() : xdg;
}

void Application::SetPicturesPath(const std::string& dir) {
    S().picturesOverride = dir;
}

}  // namespace engine
