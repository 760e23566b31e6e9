#include "platform/AccountBean.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "core/GameDebug.h"
#include "engine/Log.h"
#include "platform/SplitText.h"
#include "platform/Utf8Text.h"

namespace hall {
namespace {

struct BeanCase {
    const char* name;
    std::string message;
    int32_t id;
    std::string user, nick, avatar;
};

class AccountBeanTest : public ::testing::TestWithParam<BeanCase> {};

TEST_P(AccountBeanTest, ParsesTheParts) {
    AccountBean bean(GetParam().message);
    EXPECT_EQ(bean.mUserID, GetParam().id);
    EXPECT_EQ(bean.mUserName, GetParam().user);
    EXPECT_EQ(bean.mNickName, GetParam().nick);
    EXPECT_EQ(bean.mAvatar, GetParam().avatar);
}

INSTANTIATE_TEST_SUITE_P(
    Messages, AccountBeanTest,
    ::testing::Values(BeanCase{"upper", "12@SPLITE@alice@SPLITE@Alice@SPLITE@3", 12, "alice", "Alice", "3"},
                      BeanCase{"lower", "12@splite@alice@splite@Alice@splite@3", 12, "alice", "Alice", "3"},
                      BeanCase{"mixed", "12@Splite@alice@sPLITE@Alice@SPLITE@3", 12, "alice", "Alice", "3"},
                      BeanCase{"extra_parts", "-7@SPLITE@a@SPLITE@b@SPLITE@c@SPLITE@d", -7, "a", "b", "c"},
                      BeanCase{"empty_parts", "1@SPLITE@@SPLITE@@SPLITE@", 1, "", "", ""},
                      BeanCase{"padded_id", " +42 @SPLITE@a@SPLITE@b@SPLITE@c", 42, "a", "b", "c"},
                      BeanCase{"three_parts", "12@SPLITE@alice@SPLITE@Alice", 0, "", "", ""},
                      BeanCase{"one_part", "12", 0, "", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AccountBeanErrorTest, AnEmptyMessageIsLogged) {
    engine::PlatformLog::SetEchoToStderr(false);
    GameDebug::SetIsDebug(true);
    engine::LogCapture log;
    AccountBean bean("");
    EXPECT_EQ(bean.mUserID, 0);
    EXPECT_TRUE(log.Contains("Message Is Error !"));
    engine::PlatformLog::SetEchoToStderr(true);
}

TEST(AccountBeanErrorTest, AnUnusableUserIdThrows) {
    for (const char* message : {"x@SPLITE@a@SPLITE@b@SPLITE@c", "@SPLITE@a@SPLITE@b@SPLITE@c",
                                "99999999999@SPLITE@a@SPLITE@b@SPLITE@c", "1x@SPLITE@a@SPLITE@b@SPLITE@c"})
        EXPECT_THROW(AccountBean{message}, std::invalid_argument) << message;
}

TEST(SplitIgnoringCaseTest, SplitsOnEveryOccurrenceAndKeepsEmptyParts) {
    using V = std::vector<std::string>;
    EXPECT_EQ(SplitIgnoringCase("a@PKPK@b@pkpk@@PkPk@", "@PKPK@"), (V{"a", "b", "", ""}));
    EXPECT_EQ(SplitIgnoringCase("", "@PKPK@"), (V{""}));
    EXPECT_EQ(SplitIgnoringCase("abc", "@PKPK@"), (V{"abc"}));
    EXPECT_EQ(SplitIgnoringCase("a@PKP", "@PKPK@"), (V{"a@PKP"})) << "a separator cut short is text";
    EXPECT_EQ(SplitIgnoringCase("abc", ""), (V{"abc"}));
}

TEST(DecodeUtf8Test, KeepsValidTextAndReplacesEachBrokenSequence) {
    auto decode = [](std::initializer_list<uint8_t> bytes) {
        return DecodeUtf8(std::vector<uint8_t>(bytes));
    };
    EXPECT_EQ(decode({'a', 0xC3, 0xA9, 0xF0, 0x9F, 0x98, 0x80}), "a\xC3\xA9\xF0\x9F\x98\x80");
    EXPECT_EQ(decode({0xC0, 0xAF}), "\xEF\xBF\xBD\xEF\xBF\xBD") << "overlong form";
    EXPECT_EQ(decode({0xED, 0xA0, 0x80}), "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD") << "surrogate";
    EXPECT_EQ(decode({0xE4, 0xB8}), "\xEF\xBF\xBD") << "cut short at the end";
    EXPECT_EQ(decode({0xF4, 0x90, 0x80, 0x80}), "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD")
        << "beyond U+10FFFF";
}

}  // namespace
}  // namespace hall
