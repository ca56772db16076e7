#pragma once

#include <ctime>
#include <memory>
#include <string>

#include "engine/core/assets.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/script.h"

namespace engine {
class GameObject;
class Image;
class Texture;
}  // namespace engine

namespace game {

class Sfx;

// The camera of the settings menu: captures the screen without the snapshot panel, shows the
// picture in a photo frame and freezes the game behind it until the cross closes the panel.
class ScreenShotScript : public engine::Script {
    ENGINE_COMPONENT(ScreenShotScript)

private:
    // The picture of the last capture; the frame's sprite only points at it, so dropping
    // this frees the pixels.
    std::shared_ptr<engine::Texture> _screenShot;

public:
    engine::Ref<engine::Image> snapShot;
    // The panel: backdrop, photo frame with snapShot, cross and save buttons.
    engine::Ref<engine::GameObject> stuff;
    engine::AudioClip cameraSound;
    // Raised when the panel closes; the settings menu subscribes to bring its button back.
    engine::Event<> OnCrossClicked;

private:
    engine::Ref<Sfx> sfx;

public:
    // How long the game keeps running after the click before it freezes behind the panel.
    static constexpr float kFreezeDelay = 1.0f;
    static constexpr int kJpegQuality = 100;
    static constexpr const char* kFolderName = "Platterly";
    static constexpr const char* kSavedNotice = "notice.snapshot_saved";  // key of its text

    void OnEnable() override;

    void ScreenshotButtonClicked();
    void CrossClicked();
    // The save button: the picture shown now goes to the user's pictures folder.
    void SaveClicked();

    // `name` is what the picture would be called; the capture keeps it in memory only.
    engine::Routine TakeScreenshot(int width, int height, std::string name);
    // Writes the shown picture as JPEG to <pictures>/Platterly/Platterly<MMddyyyyHHmmss>.png
    // (the name keeps ".png"; a second save within the same second adds "_2", "_3"...), opens it
    // and tells the player. The size is not used.
    engine::Routine SaveToGallery(int width, int height);

    const std::shared_ptr<engine::Texture>& screenShot() const { return _screenShot; }
    // Whether the freeze of the last click is still waiting to happen.
    bool freezePending() const;
    // The file name the `copy`th save at this local time gets (1 for the first).
    static std::string SnapshotFileName(const std::tm& localTime, int copy = 1);

private:
    long freezeId_ = 0;
};

}  // namespace game
