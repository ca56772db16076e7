// A game left running for hours: however many scenes it loads, what it keeps between them
// stays the same size.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/audio/audio.h"
#include "engine/audio/null_audio_device.h"
#include "engine/audio/sound_log.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"
#include "engine/tween/tween.h"
#include "game/frame/constants.h"
#include "game/frame/stored_keys.h"
#include "tests/support/harness.h"

namespace {

using engine::NullAudioDevice;

size_t ObjectsUnder(engine::GameObject* go) {
    size_t n = 1;
    for (int i = 0; i < go->transform()->childCount(); ++i)
        n += ObjectsUnder(go->transform()->GetChild(i)->gameObject());
    return n;
}

// What outlives a scene: the survivors and what they hold on the clock.
struct Held {
    size_t survivors = 0;
    size_t tweens = 0;
    size_t calls = 0;
    size_t routines = 0;
    bool operator==(const Held&) const = default;
};

Held HeldNow() {
    Held h;
    for (const auto& root : engine::World::survivors()->roots()) h.survivors += ObjectsUnder(root.get());
    h.tweens = engine::Tween::Count();
    h.calls = engine::World::scheduler().callCount();
    h.routines = engine::World::scheduler().routineCount();
    return h;
}

std::ostream& operator<<(std::ostream& out, const Held& h) {
    return out << h.survivors << " survivors, " << h.tweens << " tweens, " << h.calls << " calls, "
               << h.routines << " routines";
}

class LongGameTest : public ::testing::Test {
protected:
    void SetUp() override { game::Constants::Reset(); }
    void TearDown() override { game::Constants::Reset(); }

    void Load(const std::string& scene, int times, double stay = 0) {
        for (int i = 0; i < times && !HasFailure(); ++i) {
            h_.LoadScene(scene);
            if (stay > 0) h_.Advance(stay);
        }
    }

    support::Harness h_;
};

TEST_F(LongGameTest, WhatIsHeardIsKeptNoLongerAfterTenThousandLoadsThanAfterAThousand) {
    auto* device = dynamic_cast<NullAudioDevice*>(&engine::Audio::device());
    ASSERT_NE(device, nullptr);
    const size_t ordersPerLoad = 2 * 4;  // four sounds start, and stop as the scene goes

    Load("Chimes", 1000);
    const size_t heard = device->eventCount();
    const size_t early = device->events().size();
    Load("Chimes", 9000);

    EXPECT_GE(device->eventCount() - heard, 9000 * ordersPerLoad);
    // The newest are kept, in a window that slides between kept() and twice that.
    const size_t late = device->events().size();
    EXPECT_GE(early, device->kept());
    EXPECT_LE(late, 2 * device->kept());
    EXPECT_LE(late, 2 * early);
    EXPECT_LE(engine::SoundLog::started().size(), 2 * engine::SoundLog::kept());
    EXPECT_EQ(device->voices().size(), 4u);  // the last load's, sounding now
}

// Every scene of the game, loaded again and again, leaves behind what it left the first time.
TEST_F(LongGameTest, TheGamesScenesLeaveNoMoreBehindEachRound) {
    game::StoredKeys::ppAccepted.Write(1);
    const auto round = [&] {
        for (const std::string& scene : engine::SceneManager::buildList()) Load(scene, 1, 0.3);
        // Measured on a scene of its own, so only what outlives a load is counted.
        Load("Chimes", 1);
        return HeldNow();
    };
    round();
    const Held second = round();
    for (int i = 0; i < 2; ++i) EXPECT_EQ(round(), second) << "round " << i + 3;
}

}  // namespace
