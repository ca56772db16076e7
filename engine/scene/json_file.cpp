/*
 * Reads the whole file as bytes into one string before parsing, so a file that cannot be opened
 * and one that cannot be parsed both end as false with the label in front of the reason.
 */
#include "engine/scene/json_file.h"

#include <fstream>
#include <sstream>

#include "engine/core/log.h"
#include "engine/platform/json_text.h"

namespace engine {

bool JsonFile::Read(const std::string& path, const std::string& label, nlohmann::json& out,
                    std::string& error, std::vector<std::string>* repeated) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = Str(label, ": cannot be read");
        return false;
    }
    std::stringstream buf;
    buf << in.rdbuf();
    if (!JsonText::Parse(buf.str(), true, out, error, repeated)) {
        error = Str(label, ": ", error);
        return false;
    }
    return true;
}

}  // namespace engine
