#include <gtest/gtest.h>

#include <regex>

#include "core/GameDebug.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"

using namespace hall;
using hall::engine::LogCapture;
using hall::engine::LogType;

namespace {

class GameDebugTest : public ::testing::Test {
  public:
    GameDebugTest() {
        engine::PlatformLog::SetEchoToStderr(false);
        GameDebug::ResetForTests();
    }
    ~GameDebugTest() override { GameDebug::ResetForTests(); }
    LogCapture log;
};

TEST_F(GameDebugTest, LineFormatAndMasterSwitch) {
    GameDebug::Log("abc", "Normal");
    EXPECT_TRUE(log.Lines().empty());
    GameDebug::SetIsDebug(true);
    GameDebug::Log("abc", "Normal");
    auto lines = log.Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].type, LogType::Log);
    EXPECT_TRUE(std::regex_match(lines[0].text, std::regex(R"(\d\d:\d\d:\d\d:\d\d\d:  abc)")))
        << lines[0].text;
    GameDebug::Write(LogType::Error, std::nullopt, std::string_view("Normal"));  // absent message: empty text
    EXPECT_TRUE(std::regex_match(log.Lines().back().text, std::regex(R"(\d\d:\d\d:\d\d:\d\d\d:  )")));
    EXPECT_EQ(log.Lines().back().type, LogType::Error);
}

TEST_F(GameDebugTest, FilterIsASubstringTestOnTheWholeSetting) {
    GameDebug::SetIsDebug(true);
    struct Case {
        std::optional<std::string> setting;
        std::optional<std::string> tag;
        bool written;
    };
    std::vector<Case> cases = {
        {"Normal", "Normal", true},      {"Net", "Normal", false},        {"Net", "Net", true},
        {"Normal,Net", "Net", true},     {"Normal,Net", "Norm", true},    {"", "Normal", false},
        {std::nullopt, "Normal", false}, {"Normal", std::nullopt, false},
    };
    for (auto& c : cases) {
        log.Clear();
        GameDebug::SetFilter(c.setting);
        GameDebug::Write(LogType::Log, "x", c.tag ? std::optional<std::string_view>(*c.tag) : std::nullopt);
        EXPECT_EQ(!log.Lines().empty(), c.written)
            << c.setting.value_or("<null>") << " / " << c.tag.value_or("<none>");
    }
    GameDebug::SetFilter(std::string());
    EXPECT_EQ(GameDebug::Filter(), "Normal");  // reading normalises the stored setting
    log.Clear();
    GameDebug::Log("x", "Normal");
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(GameDebugTest, LevelSwitchesAndTheComponentsWishes) {
    GameDebug::SetIsDebug(true);
    GameDebug::SetStaticIsWarning(false);
    GameDebug::Log("a", "Normal");
    GameDebug::LogWarning("b", "Normal");
    GameDebug::LogError("c", "Normal");
    EXPECT_EQ(log.Lines().size(), 2u);

    engine::Engine e;
    GameDebug::SetFilter(std::string("Net"));
    auto* component =
        engine::GameObject::Create("dbg")->AddComponent<GameDebug>();  // resets filter and levels
    EXPECT_EQ(GameDebug::Filter(), "Normal");
    EXPECT_TRUE(GameDebug::StaticIsWarning());
    component->IsLogError = false;
    e.RunFrame();
    EXPECT_FALSE(GameDebug::StaticIsError());
    GameDebug::SetStaticIsError(true);  // lasts only until the next frame
    e.RunFrame();
    EXPECT_FALSE(GameDebug::StaticIsError());
    log.Clear();
    GameDebug::LogError("c", "Normal");
    EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
