// The terminal status line's fitting of text to the terminal's width.
#include <gtest/gtest.h>

#include "engine/Log.h"

namespace hall::engine {
namespace {

TEST(LogTest, TextIsCutAtWholeCharactersAndWideOnesCountTwoColumns) {
    struct Case {
        std::string text;
        int columns;
        std::string fitted;
    } cases[] = {
        {"loading", 10, "loading"},
        {"loading", 4, "load"},
        {"", 5, ""},
        {"正在更新文件", 5, "正在"},       // two columns each: a third would need six
        {"ab正在", 3, "ab"},               // no half of a wide character
        {"a\tb\r\nc\033[K", 10, "abc[K"},  // control characters would move the cursor
        {"\xE6\xAD", 4, "??"},             // a truncated sequence shows byte by byte
        {"é1", 2, "é1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlatformLog::FitColumns(c.text, c.columns), c.fitted) << c.text << " in " << c.columns;
}

}  // namespace
}  // namespace hall::engine
