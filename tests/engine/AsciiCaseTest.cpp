// The one lower-casing of names, paths and URL schemes: ASCII letters only, whatever the locale.
#include <gtest/gtest.h>

#include "engine/AsciiCase.h"

namespace hall::engine {
namespace {

TEST(AsciiCaseTest, OnlyAsciiLettersChange) {
    struct Case {
        std::string in, lowered;
    } cases[] = {
        {"", ""},
        {"Login/Scene/LOAD", "login/scene/load"},
        {"HTTPS", "https"},
        {"@[`{", "@[`{"},                      // the neighbours of 'A'..'Z' and 'a'..'z'
        {"\u00C4Bc\u00DF", "\u00C4bc\u00DF"},  // UTF-8 bytes pass through
    };
    for (const Case& c : cases)
        EXPECT_EQ(ToLower(c.in), c.lowered) << c.in;
}

TEST(AsciiCaseTest, EqualIgnoringCaseComparesLoweredText) {
    EXPECT_TRUE(EqualIgnoringCase("UI/Chip", "ui/chip"));
    EXPECT_FALSE(EqualIgnoringCase("ui/chip", "ui/chips"));
    EXPECT_FALSE(EqualIgnoringCase("@", "`"));
    EXPECT_FALSE(EqualIgnoringCase("\u00C4", "\u00E4"));
}

}  // namespace
}  // namespace hall::engine
