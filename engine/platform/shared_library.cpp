/*
 * Tries library files in turn until one loads and yields every requested symbol, noting what was
 * wrong with each one passed over; the winning handle is left open because the returned addresses
 * point into it.
 */
#include "engine/platform/shared_library.h"

#include <dlfcn.h>

#include "engine/core/log.h"

namespace engine {

bool SharedLibrary::Open(const std::vector<std::string>& files, const std::vector<const char*>& names,
                         std::vector<void*>& addresses, std::string& why) {
    why.clear();
    for (const std::string& file : files) {
        const std::string separator = why.empty() ? "" : "; ";
        void* handle = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            const char* error = ::dlerror();  // names the file
            why += separator + (error ? error : file + ": cannot be loaded");
            continue;
        }
        addresses.clear();
        for (const char* name : names) {
            void* address = ::dlsym(handle, name);
            if (!address) {
                why += Str(separator, file, " has no ", name);
                break;
            }
            addresses.push_back(address);
        }
        // A missing name ends the inner loop early: of three names with the second absent, one
        // address is held, 1 is not 3, and the next file is tried.
        if (addresses.size() == names.size()) return true;
        ::dlclose(handle);
    }
    addresses.clear();
    return false;
}

}  // namespace engine
