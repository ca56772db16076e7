/*
 * Checks the text form of component fields in three directions: writing a field as text, comparing
 * a field with given text, and finding a field from a "TYPE.FIELD" name. The fixture fills one
 * SceneProbe with known values, and the tests look its fields up by name through the type's field
 * table. Comparison has two kinds of failure, kept apart by the why string: it stays empty when
 * the text was read but differs, and is filled when the text could not be read.
 */
#include <gtest/gtest.h>

#include "engine/scene/field_text.h"
#include "scene_test_support.h"

using namespace engine;
using namespace scene_test;

namespace {

class FieldTextTest : public testing::Test {
protected:
    // Peer, clip and clicked are left unset on purpose, since the tests expect "null" and "[]" for
    // them.
    void SetUp() override {
        World::Reset();
        GameObject* canvas = GameObject::Create("Canvas");
        stove = GameObject::Create("Stove", canvas->transform());
        probe = stove->AddComponent<SceneProbe>();
        probe->flag = true;
        probe->count = 3;
        probe->speed = 0.5f;
        probe->label = "two words";
        probe->offset = {1.25f, -2};
        probe->axis = {0, 1e6f, -0.0f};
        probe->tint = {1, 0, 0, 0.5f};
        probe->mood = Mood::Happy;
        probe->other = stove;
        probe->spot = canvas->transform();
        probe->sprite = Sprite("ui/music_off");
        probe->numbers = {1, 2};
        probe->friends = {probe, nullptr};
    }

    // The result of FindField is dereferenced unchecked, so name must be a real field of
    // SceneProbe.
    const FieldInfo& Field(const char* name) { return *SceneProbe::StaticType().FindField(name); }

    GameObject* stove = nullptr;
    SceneProbe* probe = nullptr;
};

TEST_F(FieldTextTest, FieldsReadAsText) {
    const std::pair<const char*, const char*> cases[] = {
        {"flag", "true"},       {"count", "3"},           {"speed", "0.5"},
        {"label", "two words"}, {"offset", "(1.25, -2)"}, {"axis", "(0, 1e+06, 0)"},
        {"tint", "#FF000080"},  {"mood", "Happy"},        {"other", "Canvas/Stove"},
        {"spot", "Canvas"},     {"peer", "null"},         {"sprite", "ui/music_off"},
        {"clip", "null"},       {"numbers", "[1, 2]"},    {"friends", "[Canvas/Stove, null]"},
        {"clicked", "[]"},
    };
    // The values show the rounding rules: the tint's alpha of 0.5 is 127.5 of 255 and is written
    // as 80 hex (128), and the axis z of -0.0 reads as plain 0.
    for (const auto& [field, text] : cases) EXPECT_EQ(FieldToText(probe, Field(field)), text) << field;
}

TEST_F(FieldTextTest, EventsReadAsTheirCalls) {
    PersistentCall call;
    call.target.Set(probe);
    call.type = &SceneProbe::StaticType();
    // The type has to be set first, because the method is looked up through it.
    call.method = call.type->FindMethod("Add");
    call.hasArg = true;
    call.arg = Value(2);
    probe->clicked.persistentCalls().push_back(call);
    EXPECT_EQ(FieldToText(probe, Field("clicked")), "[Canvas/Stove SceneProbe.Add(2)]");
}

TEST_F(FieldTextTest, TextMatchesTheField) {
    struct Case {
        const char* field;
        const char* text;
        bool holds;
    };
    const Case cases[] = {
        {"flag", "true", true},           {"flag", "1", true},
        {"flag", "false", false},         {"count", "3", true},
        {"count", "3.0", true},           {"count", "4", false},
        {"speed", "0.5001", true},        {"speed", "0.51", false},
        {"offset", "(1.25, -2)", true},   {"offset", "1.25 -2", true},
        {"offset", "(1.25, 2)", false},   {"axis", "(0, 1000000, 0)", true},
        {"tint", "#FF000080", true},      {"tint", "#FF0000", false},
        {"mood", "Happy", true},          {"mood", "Calm", false},
        {"other", "Canvas/Stove", true},  {"other", "Stove", true},
        {"other", "Canvas", false},       {"peer", "null", true},
        {"sprite", "ui/music_off", true}, {"sprite", "music_off", true},
        {"sprite", "ui/music_on", false}, {"clip", "null", true},
        {"label", "two words", true},     {"label", "two", false},
        {"numbers", "[1,2]", true},       {"numbers", "[1, 2, 3]", false},
    };
    // The speed rows bracket the tolerance: against 0.5, the text 0.5001 still matches and 0.51
    // does not. An object matches by its full path or its last part, so "Stove" holds for
    // Canvas/Stove but "Canvas" does not.
    for (const Case& c : cases) {
        std::string why;
        EXPECT_EQ(FieldMatches(probe, Field(c.field), c.text, why), c.holds) << c.field << " " << c.text;
        EXPECT_EQ(why, "") << c.field << " " << c.text;
    }
}

TEST_F(FieldTextTest, UnreadableTextSaysWhy) {
    const std::pair<const char*, const char*> cases[] = {
        {"flag", "yes"}, {"count", "abc"}, {"offset", "(1, 2, 3)"}, {"tint", "red"}, {"mood", "Sad"},
    };
    for (const auto& [field, text] : cases) {
        std::string why;
        EXPECT_FALSE(FieldMatches(probe, Field(field), text, why)) << field;
        // The message must quote the text it could not read, so that the user can see which input
        // was wrong.
        EXPECT_NE(why.find(text), std::string::npos) << field << ": " << why;
    }
}

TEST_F(FieldTextTest, FindFieldByTypeAndName) {
    Component* c = nullptr;
    const FieldInfo* f = nullptr;
    std::string why;
    ASSERT_TRUE(FindField(stove, "SceneProbe.count", c, f, why));
    EXPECT_EQ(c, probe);
    EXPECT_EQ(f->name, "count");
    // A base type finds the derived component.
    ASSERT_TRUE(FindField(stove, "Script.count", c, f, why));
    // Script is named here, yet the component handed back is the SceneProbe itself.
    EXPECT_EQ(c, probe);

    const std::pair<const char*, const char*> bad[] = {
        {"count", "expects TYPE.FIELD, got \"count\""},
        {"Nope.count", "unknown component type \"Nope\""},
        {"SceneProbe.cout", "SceneProbe has no field \"cout\""},
        {"SceneSealed.x", "\"Canvas/Stove\" has no SceneSealed"},
    };
    // The rows fail at different stages: no dot in the name, a type nobody knows, a known type
    // without that field, and a known type that this object does not carry.
    for (const auto& [text, message] : bad) {
        EXPECT_FALSE(FindField(stove, text, c, f, why)) << text;
        EXPECT_EQ(why, message);
    }
}

}  // namespace
