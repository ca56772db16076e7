// What every station with props owes its player, a row per prop: let go away from its target it
// goes home with the drop sound and the hint comes back; touched to the target a second time
// while the first touch's work runs, nothing changes.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/station_fixture.h"

namespace {

using support::PropCase;

const PropCase kProps[] = {
    {"Boiling Water Scene", "Water Jug", "Sauce Pan", "Power Button"},
    {"Tea Making Scene", "Spoon", "Tea Pot"},
};

struct StationProps : support::StationTest, testing::WithParamInterface<PropCase> {};

TEST_P(StationProps, DroppedBesideTheTargetGoesHome) {
    ExpectDroppedAwayGoesHome(GetParam());
}

TEST_P(StationProps, ASecondTouchChangesNothing) {
    ExpectSecondTouchChangesNothing(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Tea, StationProps, testing::ValuesIn(kProps), [](const testing::TestParamInfo<PropCase>& info) {
    std::string name = std::string(info.param.scene) + info.param.item;
    std::erase(name, ' ');
    return name;
});

}  // namespace
