#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Texture;

// The screen as a picture, and pictures as files. The renderer sits above this room, so it
// installs where frames come from; until it does, there is nothing to read.
class Capture {
public:
    static void SetFrameSource(std::function<std::shared_ptr<Texture>()> source);
    static void SetFrameRequester(std::function<void()> requester);

    // The frame as drawn, what a screenshot taken after the end of the frame sees, at the
    // screen's pixel size; null (and an error in the log) when nothing draws.
    static std::shared_ptr<Texture> ReadScreen();
    // Asks for a frame to be drawn in this frame's render phase (headless runs draw only then).
    static void RequestFrame();

    static bool WritePng(const Texture& t, const std::string& path, std::string& why);
    // `quality` 1..100 (clamped).
    static bool WriteJpeg(const Texture& t, const std::string& path, int quality, std::string& why);
    // The JPEG file's bytes; empty when the picture cannot be encoded.
    static std::vector<uint8_t> EncodeJpeg(const Texture& t, int quality);
};

}  // namespace engine
