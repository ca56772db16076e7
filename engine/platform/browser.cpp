#include "engine/platform/browser.h"

#include <emscripten.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {

namespace {

// app/web/pre.js keeps the copying in order and reopens the browser's storage when it was cleared.
EM_JS(void, SyncStore, (), { Module.platterlyPersist(); });

EM_JS(void, OpenTab, (const char* url), {
    window.open(UTF8ToString(url), "_blank", "noopener,noreferrer");
});

// The slice copies the bytes out of the heap, because the caller's vector is gone once Download
// returns. The object URL is released only after ten seconds, which leaves the browser time to
// fetch from it.
EM_JS(void, OfferDownload, (const char* name, const char* type, const unsigned char* data, int size), {
    const bytes = HEAPU8.slice(data, data + size);
    const link = document.createElement("a");
    link.href = URL.createObjectURL(new Blob([bytes], {type: UTF8ToString(type)}));
    link.download = UTF8ToString(name);
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function() { URL.revokeObjectURL(link.href); }, 10000);
});

// Pictures are the only files the game hands out; their bytes tell JPEG from PNG.
const char* TypeOf(const std::vector<char>& bytes) {
    // The casts matter where char is signed: 0xff would read as -1 and never match.
    if (bytes.size() > 2 && uint8_t(bytes[0]) == 0xff && uint8_t(bytes[1]) == 0xd8) return "image/jpeg";
    if (bytes.size() > 4 && bytes[1] == 'P' && bytes[2] == 'N' && bytes[3] == 'G') return "image/png";
    return "application/octet-stream";
}

}  // namespace

void Browser::Persist() {
    SyncStore();
}

void Browser::OpenWindow(const std::string& url) {
    OpenTab(url.c_str());
}

bool Browser::Download(const std::string& path, std::string& why) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) {
        why = Str("cannot read ", path);
        return false;
    }
    if (bytes.empty()) {
        why = Str(path, " is empty or missing");
        return false;
    }
    const size_t slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    OfferDownload(name.c_str(), TypeOf(bytes), reinterpret_cast<const unsigned char*>(bytes.data()),
                  int(bytes.size()));
    return true;
}

void Browser::SetHidden(bool hidden) {
    if (hidden) Persist();
    World::SetPaused(hidden);
}

void Browser::AnnounceScene(const std::string& name) {
    std::printf("platterly: scene \"%s\"\n", name.c_str());
    std::fflush(stdout);
}

}  // namespace engine

// The page calls this as it is hidden (another tab, the phone's home screen, the page closing)
// and shown again.
extern "C" EMSCRIPTEN_KEEPALIVE void platterly_hidden(int hidden) {
    engine::Browser::SetHidden(hidden != 0);
}
