/*
 * Builds the pictures of a native test ad in memory and counts the views the game registers. The
 * public Register methods share one check, so a null object or a destroyed ad is refused by each
 * of them alike.
 */
#include "engine/services/native_ad.h"

#include <cstdint>

#include "engine/render/texture.h"

namespace engine {

namespace {

// A plain picture in one colour with a darker frame: enough to see where each part goes.
std::shared_ptr<Texture> Plain(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
    auto t = std::make_shared<Texture>(w, h);
    std::vector<uint8_t>& px = t->rgb();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool edge = x < 2 || y < 2 || x >= w - 2 || y >= h - 2;
            // Pixels lie row after row, three bytes each: in the 320-wide image, x = 5, y = 2
            // starts at (2 * 320 + 5) * 3 = 1935.
            uint8_t* p = &px[size_t(y * w + x) * 3];
            // Integer halving darkens the two-pixel frame: 0x7E (126) becomes 63.
            p[0] = edge ? r / 2 : r;
            p[1] = edge ? g / 2 : g;
            p[2] = edge ? b / 2 : b;
        }
    return t;
}

}  // namespace

NativeAd::NativeAd()
    : image_(Plain(320, 180, 0x7E, 0xC8, 0xF0)), adChoices_(Plain(20, 20, 0x1A, 0x73, 0xE8)),
      icon_(Plain(64, 64, 0xFF, 0x9F, 0x1C)) {}

NativeAd::~NativeAd() = default;

bool NativeAd::Register(GameObject* go) {
    if (!go || destroyed_) return false;
    // Only the count grows; the pointer is not kept, and the same object registered twice counts
    // twice.
    ++registered_;
    return true;
}

bool NativeAd::RegisterHeadlineTextGameObject(GameObject* go) { return Register(go); }
bool NativeAd::RegisterBodyTextGameObject(GameObject* go) { return Register(go); }
bool NativeAd::RegisterAdvertiserTextGameObject(GameObject* go) { return Register(go); }
bool NativeAd::RegisterCallToActionGameObject(GameObject* go) { return Register(go); }
bool NativeAd::RegisterImageGameObject(GameObject* go) { return Register(go); }
bool NativeAd::RegisterAdChoicesLogoGameObject(GameObject* go) { return Register(go); }
bool NativeAd::RegisterIconImageGameObject(GameObject* go) { return Register(go); }

}  // namespace engine
