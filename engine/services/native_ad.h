#pragma once

#include <memory>
#include <string>

namespace engine {

class GameObject;
class Texture;

// A loaded native test ad: its texts and pictures, for the game to lay out in its own panel,
// and the game's objects registered as its views.
class NativeAd {
public:
    NativeAd();
    ~NativeAd();

    std::string GetHeadlineText() const { return "Test Ad: native headline"; }
    std::string GetBodyText() const { return "A test ad's body text. Nothing here leads out of the game."; }
    std::string GetAdvertiserText() const { return "Test advertiser"; }
    std::string GetCallToActionText() const { return "Open"; }
    std::shared_ptr<Texture> GetImageTexture() const { return image_; }
    std::shared_ptr<Texture> GetAdChoicesLogoTexture() const { return adChoices_; }
    std::shared_ptr<Texture> GetIconTexture() const { return icon_; }

    // The game's objects that show each part; a test ad only remembers them.
    bool RegisterHeadlineTextGameObject(GameObject* go);
    bool RegisterBodyTextGameObject(GameObject* go);
    bool RegisterAdvertiserTextGameObject(GameObject* go);
    bool RegisterCallToActionGameObject(GameObject* go);
    bool RegisterImageGameObject(GameObject* go);
    bool RegisterAdChoicesLogoGameObject(GameObject* go);
    bool RegisterIconImageGameObject(GameObject* go);
    int registeredViews() const { return registered_; }

    void Destroy() { destroyed_ = true; }
    bool destroyed() const { return destroyed_; }

private:
    bool Register(GameObject* go);

    std::shared_ptr<Texture> image_, adChoices_, icon_;
    int registered_ = 0;
    bool destroyed_ = false;
};

}  // namespace engine
