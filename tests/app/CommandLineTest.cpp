/*
 * Feeds argument lists to the command line parser and compares the parsed fields or the error
 * text. The tests of accepted input assert that a result came back before they read its fields,
 * since the result is empty on failure, and print the error if it is. One table-driven test covers
 * rejected input: each list must give no result and an error containing a set phrase.
 */
#include <gtest/gtest.h>

#include "app/CommandLine.h"

using hall::app::ParseCommandLine;

namespace {

// Mixes options that take a value with plain flags, so a flag that swallowed the argument after it
// would shift the rest and fail the checks.
TEST(CommandLineTest, AcceptsEveryOption) {
    std::string error;
    auto line = ParseCommandLine({"--content",      "c",
                                  "--data",         "d",
                                  "--prefs",        "p.sqlite",
                                  "--frames",       "10",
                                  "--seconds",      "2.5",
                                  "--virtual-time", "--debug",
                                  "--dev",          "src",
                                  "--watch",        "--strict",
                                  "--pref",         "A=x=y",
                                  "--pref",         "B=",
                                  "--pref-int",     "ClientState=3"},
                                 error);
    ASSERT_TRUE(line) << error;
    EXPECT_EQ(line->contentDir, "c");
    EXPECT_EQ(line->dataDir, "d");
    EXPECT_EQ(line->prefsFile, "p.sqlite");
    EXPECT_EQ(line->frames, 10);
    EXPECT_DOUBLE_EQ(*line->seconds, 2.5);
    EXPECT_TRUE(line->virtualTime && line->debug && line->watch && line->strict);
    EXPECT_EQ(line->devTree, "src");
    // Only the first '=' ends the key, so A=x=y gives key A and value x=y, while B= gives an empty
    // value. Repeated options add up in the order given instead of replacing each other.
    EXPECT_EQ(line->stringPrefs, (std::vector<std::pair<std::string, std::string>>{{"A", "x=y"}, {"B", ""}}));
    EXPECT_EQ(line->intPrefs, (std::vector<std::pair<std::string, int>>{{"ClientState", 3}}));
}

TEST(CommandLineTest, TakesTheWindowOptions) {
    std::string error;
    auto line = ParseCommandLine({}, error);
    ASSERT_TRUE(line) << error;
    EXPECT_EQ(line->display, hall::app::CommandLine::Display::Automatic);
    EXPECT_EQ(line->windowWidth, 1280);
    EXPECT_EQ(line->windowHeight, 720);
    line = ParseCommandLine({"--window", "--window-size=800x600", "--fullscreen", "--mute", "--screenshot",
                             "s.png", "--screenshot-delay", "1.5"},
                            error);
    ASSERT_TRUE(line) << error;
    EXPECT_EQ(line->display, hall::app::CommandLine::Display::Window);
    EXPECT_EQ(line->windowWidth, 800);
    EXPECT_EQ(line->windowHeight, 600);
    EXPECT_TRUE(line->fullscreen && line->mute);
    EXPECT_EQ(line->screenshot, "s.png");
    EXPECT_DOUBLE_EQ(line->screenshotDelay, 1.5);
    // Repeating the same flag is accepted, whereas --window together with --headless is an error
    // in the rejection table.
    line = ParseCommandLine({"--headless", "--headless"}, error);
    ASSERT_TRUE(line) << error;
    EXPECT_EQ(line->display, hall::app::CommandLine::Display::Headless);
}

TEST(CommandLineTest, AnOptionsValueMayFollowAnEqualsSign) {
    std::string error;
    // The first '=' ends the option name and later ones belong to the value: --pref=A=x=y passes
    // on A=x=y, which then splits into key A and value x=y. The URL keeps the '=' of its query in
    // the same way.
    auto line = ParseCommandLine({"--data=d", "--pref=A=x=y", "--frames=3",
                                  "--web-url=http://127.0.0.1:9/s?a=1", "--content", "c=1", "--version"},
                                 error);
    ASSERT_TRUE(line) << error;
    EXPECT_EQ(line->dataDir, "d");
    EXPECT_EQ(line->stringPrefs, (std::vector<std::pair<std::string, std::string>>{{"A", "x=y"}}));
    EXPECT_EQ(line->frames, 3);
    EXPECT_EQ(line->webUrl, "http://127.0.0.1:9/s?a=1");
    EXPECT_EQ(line->contentDir, "c=1");  // a separate value is taken as it stands
    EXPECT_TRUE(line->version);
}

TEST(CommandLineTest, TakesTheLogLevelAndFile) {
    std::string error;
    auto line = ParseCommandLine({}, error);
    ASSERT_TRUE(line) << error;
    EXPECT_EQ(line->logLevel, hall::engine::LogLevel::Info);
    EXPECT_EQ(line->logFile, "");
    // The element type is deduced from the first entry, which is why only that one spells out
    // std::pair.
    for (auto [name, level] : {std::pair{"error", hall::engine::LogLevel::Error},
                               {"warning", hall::engine::LogLevel::Warning},
                               {"info", hall::engine::LogLevel::Info},
                               {"debug", hall::engine::LogLevel::Debug}}) {
        line = ParseCommandLine({"--log-level", name, "--log-file=a b.log"}, error);
        ASSERT_TRUE(line) << error;
        EXPECT_EQ(line->logLevel, level) << name;
        EXPECT_EQ(line->logFile, "a b.log");
    }
}

TEST(CommandLineTest, TakesTheDeploymentValues) {
    std::string error;
    auto line = ParseCommandLine(
        {"--web-url", "http://127.0.0.1:9/service/sync/resversion?", "--master-address", "127.0.0.1:8"},
        error);
    ASSERT_TRUE(line) << error;
    EXPECT_EQ(line->webUrl, "http://127.0.0.1:9/service/sync/resversion?");
    EXPECT_EQ(line->masterAddress, "127.0.0.1:8");
    // The port is optional, and the host comes back as given with no default port appended.
    line = ParseCommandLine({"--master-address", "master.example"}, error);
    ASSERT_TRUE(line) << error;
    EXPECT_EQ(line->masterAddress, "master.example");
    // The earlier parse set this value, so finding it unset shows that nothing carries over
    // between calls.
    EXPECT_FALSE(line->webUrl);
}

TEST(CommandLineTest, RejectsBadInputWithAMessage) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // Several entries probe a limit: 99999999999 exceeds a 32-bit int, ports 0 and 99999 lie
    // outside 1 to 65535, and 1s is a number with text left over. --dev with no value and --dev=
    // with an empty one fail with different messages, so each form has its own case.
    std::vector<Case> cases = {
        {{"--what"}, "unknown option '--what'"},
        {{"--data"}, "option --data needs a value"},
        {{"--frames", "ten"}, "--frames needs a whole number"},
        {{"--frames", "-1"}, "--frames needs a whole number"},
        {{"--seconds", "1s"}, "--seconds needs a number"},
        {{"--pref", "novalue"}, "--pref needs KEY=VALUE"},
        {{"--pref", "=v"}, "--pref needs KEY=VALUE"},
        {{"--pref-int", "K=1.5"}, "--pref-int needs KEY=N"},
        {{"--pref-int", "K=99999999999"}, "--pref-int needs KEY=N"},
        {{"--web-url", "ftp://host/"}, "--web-url needs an http:// or https:// URL"},
        {{"--master-address", "host:0"}, "--master-address needs HOST or HOST:PORT"},
        {{"--master-address", "host:99999"}, "--master-address needs HOST or HOST:PORT"},
        {{"--master-address", "http://host"}, "--master-address needs HOST or HOST:PORT"},
        {{"--ca-file", "/no/such/ca.pem"}, "--ca-file needs a PEM file of certificate authorities"},
        {{"--debug=yes"}, "option --debug takes no value"},
        {{"--dev"}, "option --dev needs a value"},
        {{"--dev="}, "--dev needs the folder of a source tree"},
        {{"--watch"}, "--watch needs --dev DIR"},
        {{"--frames=ten"}, "--frames needs a whole number"},
        {{"--window", "--headless"}, "--window and --headless exclude each other"},
        {{"--window-size", "800"}, "--window-size needs WIDTHxHEIGHT"},
        {{"--window-size", "0x600"}, "--window-size needs WIDTHxHEIGHT"},
        {{"--window-size", "800x99999"}, "--window-size needs WIDTHxHEIGHT"},
        {{"--window-size", "axb"}, "--window-size needs WIDTHxHEIGHT"},
        {{"--screenshot="}, "--screenshot needs a file name"},
        {{"--screenshot-delay", "-1"}, "--screenshot-delay needs a number of seconds (got '-1')"},
        {{"--log-level", "Info"}, "--log-level needs error, warning, info or debug (got 'Info')"},
        {{"--log-file"}, "option --log-file needs a value"},
    };
    for (auto& c : cases) {
        // Declared inside the loop, so a message left by one case cannot satisfy the next.
        std::string error;
        EXPECT_FALSE(ParseCommandLine(c.args, error)) << c.args[0];
        // A substring search leaves room for detail around the phrase, such as the value that was
        // given.
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

}  // namespace
