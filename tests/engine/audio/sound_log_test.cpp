// The record of started clips: what a check reads since its mark, and no more kept than that.
#include "engine/audio/sound_log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::SoundLog;

class SoundLogTest : public testing::Test {
protected:
    void SetUp() override { SoundLog::Reset(); }
    void TearDown() override { SoundLog::Reset(); }
};

TEST_F(SoundLogTest, ALongGameKeepsOnlyTheNewestClips) {
    const size_t many = 50 * SoundLog::kept() + 7;
    size_t mark = 0;
    for (size_t i = 0; i < many; ++i) {
        if (i == many - 3) mark = SoundLog::count();
        SoundLog::Record("click" + std::to_string(i));
    }

    EXPECT_EQ(SoundLog::count(), many);
    EXPECT_GE(SoundLog::started().size(), SoundLog::kept());
    EXPECT_LE(SoundLog::started().size(), 2 * SoundLog::kept());
    EXPECT_EQ(SoundLog::started().back(), "click" + std::to_string(many - 1));
    // A check's mark still finds exactly the clips after it.
    EXPECT_EQ(SoundLog::Since(mark), (std::vector<std::string>{"click" + std::to_string(many - 3),
                                                               "click" + std::to_string(many - 2),
                                                               "click" + std::to_string(many - 1)}));
    EXPECT_TRUE(SoundLog::Since(SoundLog::count()).empty());
    // A mark older than what is kept reads what is kept, oldest first.
    EXPECT_EQ(SoundLog::Since(0), SoundLog::started());
    EXPECT_EQ(SoundLog::Since(0).front(), "click" + std::to_string(many - SoundLog::started().size()));
}

TEST_F(SoundLogTest, ResetStartsTheCountAgain) {
    for (size_t i = 0; i < 3 * SoundLog::kept(); ++i) SoundLog::Record("tick");
    SoundLog::Reset();
    SoundLog::Record("chime");
    EXPECT_EQ(SoundLog::count(), 1u);
    EXPECT_EQ(SoundLog::Since(0), (std::vector<std::string>{"chime"}));
}

}  // namespace
