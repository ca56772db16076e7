/*
 * Feeds JSON text to JsonText::Parse and checks the resulting document, the error text and the
 * list of repeated keys. Out-of-range numbers go on from the parsed document to OutOfRange, Brief
 * and KindOf, which must agree that the value is bad and still show its digits. Failed parses must
 * report the right line and leave the caller's document alone. The tests share no state.
 */
#include "engine/platform/json_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::JsonText;
using Json = nlohmann::json;

// A number too large for a double is a bad value where it stands, not a broken text: the
// value refuses every kind check, says what was written, and its neighbours read as ever.
TEST(JsonTextTest, ANumberBeyondRangeIsABadValueAndTheRestReads) {
    // This is 10^400 in plain digits, beyond the double limit of about 1.8e308. It has no
    // exponent, so range has to be judged by value and not by how the number is written.
    const std::string huge = "1" + std::string(400, '0');
    const struct {
        std::string text;
        const char* pointer;  // where the bad value is
        std::string brief;
    } cases[] = {
        {R"({"a": 1e400, "b": 2})", "/a", "1e400 (out of range)"},
        {R"({"a": -1.5E+309, "b": 2})", "/a", "-1.5E+309 (out of range)"},
        {"{\"a\": " + huge + ", \"b\": 2}", "/a", "1" + std::string(39, '0') + "... (out of range)"},
        {R"({"a": [0, 1e400], "b": 2})", "/a/1", "1e400 (out of range)"},
        {"{\n// 1e999 in a comment is no number\n\"a\": {\"x\": 1e400}, /* 2e999 */ \"b\": 2}", "/a/x",
         "1e400 (out of range)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Json doc;
        std::string error;
        ASSERT_TRUE(JsonText::Parse(c.text, true, doc, error)) << error;
        const Json& bad = doc.at(Json::json_pointer(c.pointer));
        EXPECT_TRUE(JsonText::OutOfRange(bad));
        // Code that checks the kind before reading will therefore reject the value without knowing
        // about range. is_number covers integers and floats, is_structured covers arrays and
        // objects.
        EXPECT_FALSE(bad.is_number() || bad.is_string() || bad.is_null() || bad.is_boolean() ||
                     bad.is_structured());
        // Brief cuts a long number to its first 40 characters: the 401 digits of `huge` come out
        // as "1", 39 zeros and "...".
        EXPECT_EQ(JsonText::Brief(bad), c.brief);
        EXPECT_EQ(doc["b"], 2);
    }
    // In a small container the bad value is shown as written.
    Json doc;
    std::string error;
    ASSERT_TRUE(JsonText::Parse(R"({"p": [1e400, 0.5, "x"]})", false, doc, error));
    EXPECT_EQ(JsonText::Brief(doc["p"]), R"([1e400 (out of range),0.5,"x"])");
    EXPECT_EQ(JsonText::KindOf(doc["p"][0]), "number out of range (1e400)");
    EXPECT_EQ(JsonText::KindOf(doc["p"][1]), "number");
}

TEST(JsonTextTest, NumbersWithinRangeAndLookalikesAreUntouched) {
    Json doc;
    std::string error;
    ASSERT_TRUE(JsonText::Parse(R"({"max": 1.7976931348623157e308, "tiny": 1e-400, "text": "1e400",
                                    "int": -12, "big": 18446744073709551615})",
                                false, doc, error))
        << error;
    EXPECT_DOUBLE_EQ(doc["max"].get<double>(), 1.7976931348623157e308);
    EXPECT_EQ(doc["tiny"].get<double>(), 0) << "too small is zero, as any reader takes it";
    EXPECT_EQ(doc["text"], "1e400");
    EXPECT_EQ(doc["int"], -12);
    // This is 2^64 - 1, which fits an unsigned 64-bit integer but not a signed one. Read through a
    // double it would round up to 2^64.
    EXPECT_EQ(doc["big"].get<std::uint64_t>(), 18446744073709551615u);
}

TEST(JsonTextTest, ErrorsKeepTheirLineAfterABadNumber) {
    const struct {
        std::string text;
        std::string error;
    } cases[] = {
        {"{\"a\": 1e400,\n\"b\": 1e400\n\"c\": 2}", "line 3: syntax error"},
        {"1e400 1e400", "line 1: syntax error"},
        {"{\"a\": 1e400x}", "line 1: syntax error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Json doc = 7;
        std::string error;
        EXPECT_FALSE(JsonText::Parse(c.text, false, doc, error));
        // A search from position 0 that returns 0 is a prefix check, so further detail may follow
        // the expected start.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
        EXPECT_EQ(doc, 7) << "left as it was";
    }
}

TEST(JsonTextTest, AKeyGivenTwiceKeepsTheLastAndIsNamedByItsPath) {
    Json doc;
    std::string error;
    std::vector<std::string> repeated;
    ASSERT_TRUE(JsonText::Parse(R"({"a": 1, "a": 2, "b": {"c": 1, "c": 2, "c": 3},
                                    "l": [0, {"d": 1}, {"d": 1, "d": 2}], "a": 3, "e": {"a": 1}})",
                                false, doc, error, &repeated))
        << error;
    // A key counts as repeated only within its own object: "a" inside "e" and the two separate "d"
    // objects do not clash. "a" and "b.c" are each given three times yet listed once, in the order
    // of their first repeat.
    EXPECT_EQ(repeated, (std::vector<std::string>{"a", "b.c", "l[2].d"}));
    EXPECT_EQ(doc["a"], 3);
    EXPECT_EQ(doc["b"]["c"], 3);
    EXPECT_EQ(doc["l"][2]["d"], 2);
}

}  // namespace
