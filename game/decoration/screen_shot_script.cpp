/*
 * Photographs the screen, shows the picture in a panel, freezes the game behind it and saves the
 * picture on request. ScreenshotButtonClicked opens the panel, starts the capture and schedules
 * the freeze; CrossClicked undoes all of that and drops the picture. The capture and the save are
 * coroutines that wait for the end of the frame and share _screenShot, so saving works only
 * between a successful capture and the cross.
 */
#include "game/decoration/screen_shot_script.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/game_flags.h"
#include "engine/platform/application.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/capture.h"
#include "engine/platform/notice.h"
#include "engine/platform/screen.h"
#include "engine/reflect/type_info.h"
#include "engine/render/texture.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "game/frame/sfx.h"
#include "game/frame/language.h"

namespace game {

using engine::Texture;

void ScreenShotScript::Describe(engine::TypeInfo<ScreenShotScript>& t) {
    t.Base<engine::Script>();
    t.Field("snapShot", &ScreenShotScript::snapShot);
    t.Field("stuff", &ScreenShotScript::stuff);
    t.Field("cameraSound", &ScreenShotScript::cameraSound);
    t.Field("OnCrossClicked", &ScreenShotScript::OnCrossClicked);
    t.Method("ScreenshotButtonClicked", &ScreenShotScript::ScreenshotButtonClicked);
    t.Method("CrossClicked", &ScreenShotScript::CrossClicked);
    t.Method("SaveClicked", &ScreenShotScript::SaveClicked);
}
ENGINE_REGISTER(ScreenShotScript)

namespace {
// Lets a play see the freeze behind the panel.
[[maybe_unused]] const bool kFlag =
    (engine::GameFlags::Register("timeFrozen", [] { return engine::Time::timeScale() == 0; }), true);

// The screen from its bottom-left corner, width x height of it; parts beyond the screen stay black.
std::shared_ptr<Texture> CopyFrame(const Texture& frame, int width, int height) {
    if (frame.width() == width && frame.height() == height) return std::make_shared<Texture>(frame);
    auto out = std::make_shared<Texture>(width, height);
    // Only the overlap is copied: a 100 x 50 frame into 80 x 60 gives 80 columns and 50 rows,
    // leaving the top 10 rows black.
    const int w = std::min(width, frame.width());
    const int h = std::min(height, frame.height());
    for (int y = 0; y < h; ++y) {
        // Rows are stored top first, so y counts up from the last row of each image. With heights
        // 50 and 60, y = 0 copies row 49 to row 59. Each pixel takes 3 bytes.
        const uint8_t* src = frame.rgb().data() + (size_t(frame.height() - 1 - y) * frame.width()) * 3;
        uint8_t* dst = out->rgb().data() + (size_t(height - 1 - y) * width) * 3;
        std::memcpy(dst, src, size_t(w) * 3);
    }
    return out;
}
}  // namespace

void ScreenShotScript::OnEnable() {
    engine::GameObject* go = engine::GameObject::Find("Sfx");
    sfx = go ? go->GetComponent<Sfx>() : nullptr;
}

bool ScreenShotScript::freezePending() const {
    // The id alone is not enough: the tween may have ended without its callback clearing the id.
    return freezeId_ != 0 && engine::Tween::IsRunning(freezeId_);
}

void ScreenShotScript::ScreenshotButtonClicked() {
    if (sfx) sfx->PlaySoundEffect(cameraSound);
    gameObject()->SetActive(true);
    StartCoroutine(TakeScreenshot(engine::Screen::width(), engine::Screen::height(), "Platterly.png"));
    // A second click before the first freeze keeps one pending freeze, timed from the last click.
    if (freezeId_) engine::Tween::Cancel(freezeId_);
    freezeId_ = engine::Tween::DelayedCall(gameObject(), kFreezeDelay, [this] {
                    // Cleared first, so that CrossClicked and freezePending no longer see a freeze
                    // to wait for. Time then stands still until CrossClicked restores it.
                    freezeId_ = 0;
                    engine::Time::SetTimeScale(0);
                }).id();
}

engine::Routine ScreenShotScript::TakeScreenshot(int width, int height, std::string) {
    // Hidden so that it is not in the photograph; the wait below lets a frame be drawn without it
    // before the screen is read.
    if (stuff) stuff->SetActive(false);
    co_await engine::EndOfFrame();

    std::shared_ptr<Texture> frame = engine::Capture::ReadScreen();
    // The copy has the size asked for at the click, even if the screen has changed since.
    if (frame) _screenShot = CopyFrame(*frame, width, height);
    if (stuff) stuff->SetActive(true);
    // Without a frame the panel still opens, so the cross can close it.
    if (frame && snapShot) snapShot->sprite = Texture::MakeSprite(_screenShot);
}

void ScreenShotScript::CrossClicked() {
    // Otherwise a cross within the first second leaves the game frozen with the panel gone.
    if (freezeId_) {
        engine::Tween::Cancel(freezeId_);
        freezeId_ = 0;
    }
    // Sets normal speed whatever the scale was before the freeze, and does so even if the freeze
    // never came.
    engine::Time::SetTimeScale(1);
    if (sfx) sfx->PlayButtonSound();
    if (stuff) stuff->SetActive(false);
    // The panel's sprite is emptied as well, so it does not go on showing the dropped picture.
    _screenShot.reset();
    if (snapShot) snapShot->sprite = {};
    OnCrossClicked.Invoke();
}

void ScreenShotScript::SaveClicked() {
    if (sfx) sfx->PlayButtonSound();
    StartCoroutine(SaveToGallery(engine::Screen::width(), engine::Screen::height()));
}

std::string ScreenShotScript::SnapshotFileName(const std::tm& localTime, int copy) {
    char stamp[32];
    // Month, day, four-digit year, hour, minute and second make 14 characters, which fit the
    // buffer with room to spare.
    std::strftime(stamp, sizeof stamp, "%m%d%Y%H%M%S", &localTime);
    // The first copy has a bare stamp; the second ends in "_2", the third in "_3".
    if (copy <= 1) return engine::Str(kFolderName, stamp, ".png");
    return engine::Str(kFolderName, stamp, "_", copy, ".png");
}

engine::Routine ScreenShotScript::SaveToGallery(int, int) {
    co_await engine::EndOfFrame();
    // Checked after the wait, because CrossClicked can drop the picture in the meantime.
    if (!_screenShot) {
        engine::Log::Error(engine::Str("\"", gameObject()->Path(), "\": no snapshot to save to the gallery"));
        co_return;
    }
    const std::string folder = engine::Application::picturesPath() + "/" + kFolderName;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // A folder that exists already is no error here, so later saves pass straight through.
    if (ec || !std::filesystem::is_directory(folder)) {
        engine::Log::Error(engine::Str("snapshot: cannot make the folder ", folder, ": ",
                                       ec ? ec.message() : std::string("not a folder")));
        co_return;
    }
    const std::vector<uint8_t> jpeg = engine::Capture::EncodeJpeg(*_screenShot, kJpegQuality);
    if (jpeg.empty()) co_return;  // the encoder has said why

    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The stamp has whole seconds: a quick second save must not overwrite the first picture.
    std::string path;
    for (int copy = 1;; ++copy) {
        path = folder + "/" + SnapshotFileName(local, copy);
        // An error while looking also reads as "not there", which ends the loop; the write below
        // then reports any real trouble with the path.
        if (!std::filesystem::exists(path, ec)) break;
    }
    std::string why;
    // The view does not own the bytes, so jpeg has to live until the write returns.
    if (!engine::WriteFileAtomic(
            path, std::string_view(reinterpret_cast<const char*>(jpeg.data()), jpeg.size()), &why)) {
        engine::Log::Error(engine::Str("snapshot: cannot save ", path, ": ", why));
        co_return;
    }
    engine::Application::AllowFile(path);
    engine::Application::OpenURL(engine::Application::FileUrl(path));
    // Reached only once the picture is written; the failures above are logged and show no notice.
    engine::Notice::Show(Language::Text(kSavedNotice));
}

}  // namespace game
