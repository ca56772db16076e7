#pragma once

namespace engine {

// A banner's size in UI units of the 1280 x 720 canvas.
struct AdSize {
    float width = 0;
    float height = 0;

    // The standard banner.
    static AdSize Banner() { return {468, 60}; }
    // The anchored adaptive banner for a landscape screen `width` units wide: as wide as
    // asked, as tall as a banner of that width is on a phone.
    static AdSize LandscapeAnchoredAdaptive(float width) { return {width, 64}; }
};

enum class AdPosition { Top, Bottom };

}  // namespace engine
