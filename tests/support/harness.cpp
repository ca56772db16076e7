#include "tests/support/harness.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "engine/audio/sound_log.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/platform/prefs.h"
#include "game/frame/scene_names.h"
#include "game/frame/stored_keys.h"

namespace support {

namespace {
std::string MakeTempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "platterly-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) ADD_FAILURE() << "cannot make a temporary folder from " << pattern;
    return pattern;
}
}  // namespace

Harness::Harness(engine::DriveOptions options) : prefsDir_(MakeTempFolder()) {
    options.prefsDir = prefsDir_;
    options.sceneDirs.push_back(std::string(PLATTERLY_TEST_DIR) + "/scenes");
    options.assetDirs.push_back(std::string(PLATTERLY_TEST_DIR) + "/assets");
    if (options.assetsDir.empty()) options.assetsDir = PLATTERLY_ASSETS_DIR;
    driver_ = std::make_unique<engine::Driver>(options);
}

Harness::~Harness() {
    driver_.reset();
    std::error_code ec;
    std::filesystem::remove_all(prefsDir_, ec);
}

bool Harness::Start() {
    std::string why;
    bool ok = driver_->Start(why);
    if (!ok) ADD_FAILURE() << "start: " << why;
    return ok;
}

bool Harness::LoadScene(const std::string& name) {
    // Straight into a scene past the title screen: a player there has accepted its first-start
    // notice, or the notice would hold time still on the way home and the test would jump out
    // from under it, carrying the stopped clock into the next scene.
    if (name != game::SceneNames::kSplash && name != game::SceneNames::kMainMenu &&
        !engine::Prefs::HasKey(game::StoredKeys::ppAccepted.name))
        game::StoredKeys::ppAccepted.Write(1);
    // No player leaves a scene from under what holds it still (a notice, a dialog, an ad).
    if (engine::Time::timeScale() == 0)
        ADD_FAILURE() << "scene \"" << name << "\" loaded while the time scale is 0: what stopped it is still up";
    std::string why;
    bool ok = driver_->LoadScene(name, why);
    if (!ok) ADD_FAILURE() << "scene: " << why;
    return ok;
}

void Harness::Advance(double seconds) {
    driver_->Advance(seconds);
}
void Harness::Frame() {
    driver_->StepFrame();
}

bool Harness::AdvanceUntil(const std::function<bool()>& condition, double within) {
    return driver_->AdvanceUntil(condition, within);
}

double Harness::now() const {
    return driver_->now();
}

engine::GameObject* Harness::Find(const std::string& nameOrPath) {
    engine::GameObject* go = engine::Driver::Find(nameOrPath);
    if (!go) ADD_FAILURE() << "no object \"" << nameOrPath << "\"";
    return go;
}

bool Harness::Exists(const std::string& nameOrPath) const {
    return engine::Driver::Find(nameOrPath) != nullptr;
}

std::vector<std::string> Harness::SoundsPlayed() {
    auto since = engine::SoundLog::Since(soundMark_);
    soundMark_ = engine::SoundLog::count();
    return since;
}

}  // namespace support
