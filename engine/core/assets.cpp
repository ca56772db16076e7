/*
 * Cuts an asset path to its bare name, dropping folders first so that a dot in a folder name is
 * not taken for an extension.
 */
#include "engine/core/assets.h"

namespace engine {

std::string AssetHandle::name() const {
    auto slash = path_.find_last_of('/');
    std::string last = slash == std::string::npos ? path_ : path_.substr(slash + 1);
    auto dot = last.find_last_of('.');
    return dot == std::string::npos ? last : last.substr(0, dot);
}

}  // namespace engine
