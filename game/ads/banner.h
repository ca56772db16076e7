#pragma once

#include <memory>
#include <string>

namespace engine {
class BannerView;
}

namespace game {

// The adapter's banner: one banner view at the top of the screen.
class Banner {
public:
    explicit Banner(std::string bannerID);
    ~Banner();
    Banner(const Banner&) = delete;
    Banner& operator=(const Banner&) = delete;

    std::string bannerID;
    std::shared_ptr<engine::BannerView> bannerView;
    bool isBannerLoaded = false;  // nothing sets it; a new request replaces the view instead
    bool hideBannerOnLoad = false;

    // The landscape adaptive banner for the full screen width.
    void RequestBanner();
    void RequestSimpleBanner(bool hideOnLoad);
    void Show();
    void Hide();
    // Takes the view off the screen and forgets it.
    void Destroy();
    bool IsLoaded() const;

    // While the game shows its gate or a dialog the banner keeps out of sight, and comes
    // back afterwards if it was showing.
    void SetCovered(bool covered);

private:
    void Make(bool adaptive);
    void Apply();

    bool wanted_ = true;  // what the game asked for last: shown or hidden
    bool covered_ = false;
};

}  // namespace game
