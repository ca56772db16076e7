#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

// What the game asks of the running application: opening a link in the user's browser,
// quitting, the frame rate it wants, and where its files go.
class Application {
public:
    // Hands `url` to the system's opener program (the "opener" setting, normally xdg-open)
    // as one argument of its own, never through a shell. Only http and https addresses and
    // file addresses of files the game wrote itself (see AllowFile) are opened; anything
    // else is refused with an error naming the address, and false is returned. Does not
    // wait for the opener: it is reaped on a later frame.
    static bool OpenURL(const std::string& url);
    // Asked about every web address before OpenURL starts the opener: true when the gate
    // keeps it (a grown-ups' question over the game) and opens it later, if at all, with
    // OpenApprovedURL; false lets it open at once. OpenURL then answers true as for an
    // address opened. Cleared by a World reset.
    using UrlGate = std::function<bool(const std::string& url)>;
    static void SetUrlGate(UrlGate gate);
    static bool hasUrlGate();
    // Opens an address the gate let through, without asking it again; checked as OpenURL does.
    static bool OpenApprovedURL(const std::string& url);
    // Lets OpenURL open the file at `path` (the game just wrote it, e.g. a saved snapshot).
    static void AllowFile(const std::string& path);
    // "file://" and `path` made absolute, with the characters a URL cannot carry escaped.
    static std::string FileUrl(const std::string& path);
    // Every address handed to the opener since the last World reset, in order.
    static const std::vector<std::string>& openedUrls();

    // The program to start for OpenURL instead of the setting (tests); empty restores it.
    // The environment variable PLATTERLY_OPENER overrides the setting as well.
    static void SetOpener(const std::string& program);
    static std::string opener();
    // Checks and records addresses but starts nothing (headless runs and game tests).
    static void SetDryRun(bool dryRun);
    // Waits up to `seconds` of wall time for every started opener to exit; false when some
    // still run. For tests that read what an opener did.
    static bool WaitForOpeners(double seconds);

    // The main loop reads this and ends the game at the end of its frame.
    static void Quit();
    static bool quitRequested();

    // Frames per second the window loop aims at; 0 or less means as fast as it can.
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
    // The UI's event system follows one pointer either way; kept for the game's setting.
    static bool multiTouchEnabled();
    static void SetMultiTouchEnabled(bool enabled);

    static const char* platform() { return "Linux"; }
    static bool isMobile() { return false; }

    // The folder of the stored settings: the open store's, else the default one.
    static std::string persistentDataPath();
    // The user's pictures folder: a path set here or in PLATTERLY_PICTURES_DIR, else
    // XDG_PICTURES_DIR from user-dirs.dirs, else ~/Pictures.
    static std::string picturesPath();
    static void SetPicturesPath(const std::string& dir);

private:
    static bool Open(const std::string& url);
};

}  // namespace engine
