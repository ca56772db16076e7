#pragma once

#include <string>

namespace engine {

// Reads how long an OGG (Vorbis or Opus) or WAV file plays from its headers alone, so a
// silent device knows when a clip ends without decoding it.
class SoundFile {
public:
    // False with `why` set when the file is not a sound of one of those kinds.
    static bool ReadLength(const std::string& file, double& seconds, std::string& why);
};

}  // namespace engine
