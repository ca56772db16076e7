#include "tests/support/harness.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "engine/audio/sound_log.h"
#include "engine/core/game_object.h"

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
