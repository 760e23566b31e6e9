// The log file: dated lines, appended, filtered by the level, and whole lines from many threads.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <thread>
#include <vector>

#include "engine/Log.h"
#include "support/TempDir.h"

namespace hall::engine {
namespace {

// std::getline strips the newline and still returns a last line that lacks one. A file that cannot
// be opened gives an empty vector, which the callers notice through their size or content checks.
std::vector<std::string> ReadLines(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

class LogFileTest : public ::testing::Test {
  protected:
    // A failed assertion here skips the test body, so the tests can count on an open file. The
    // stderr echo is off because the first test alone prints 2400 long lines.
    void SetUp() override {
        PlatformLog::SetEchoToStderr(false);
        std::string error;
        ASSERT_TRUE(PlatformLog::OpenFile(file.string(), error)) << error;
    }
    // The log is process-wide static state, so it is put back for the tests that follow: the
    // filter test leaves the level at Debug. CloseFile also runs here after a test has already
    // closed the file itself.
    void TearDown() override {
        PlatformLog::CloseFile();
        PlatformLog::SetLevel(LogLevel::Info);
        PlatformLog::SetEchoToStderr(true);
    }
    hall::testing::TempDir temp{"hall-log-file"};
    // Initialised from temp, so it must stay declared after it.
    std::filesystem::path file = temp / "shell.log";
};

TEST_F(LogFileTest, LinesFromManyThreadsStayWholeAndInOrder) {
    constexpr int kThreads = 6, kLines = 400;
    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; ++t)
        writers.emplace_back([t] {
            // Long lines: a torn write would show as a line mixing two threads' letters.
            std::string fill(300, static_cast<char>('a' + t));
            // The remainder spreads the lines over three routes: 0 goes to PrintLine, 1 to a
            // Warning and 2 to a Log. With 400 lines a thread makes 134, 133 and 133 of them.
            for (int i = 0; i < kLines; ++i) {
                std::string text = "thread " + std::to_string(t) + " line " + std::to_string(i) + " " + fill;
                if (i % 3 == 0)
                    PlatformLog::PrintLine(text);
                else
                    PlatformLog::Write(i % 3 == 1 ? LogType::Warning : LogType::Log, text);
            }
        });
    for (auto& w : writers)
        w.join();
    PlatformLog::CloseFile();

    // The type tag is optional because PrintLine lines carry none, and LogType::Log appears as
    // Info. Group 5 takes one fill letter and \5{299} demands the same one 299 times more, 300 in
    // all. Group 3 is a single digit, so kThreads must not exceed 10.
    const std::regex line(
        R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} [+-]\d{4} (\[(Info|Warning)\] )?thread (\d) line (\d+) ([a-z])\5{299}$)");
    // A thread's entry starts at 0 and grows by one per line, so a lost, doubled or swapped line
    // fails. How the threads interleave is left open.
    std::map<int, int> next;
    auto lines = ReadLines(file);
    ASSERT_EQ(lines.size(), static_cast<size_t>(kThreads * kLines));
    for (const std::string& text : lines) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(text, m, line)) << text.substr(0, 120);
        int thread = std::stoi(m[3]);
        EXPECT_EQ(m[5].str()[0], 'a' + thread) << text.substr(0, 60);
        EXPECT_EQ(std::stoi(m[4]), next[thread]++) << "thread " << thread << "'s lines in order";
    }
}

TEST_F(LogFileTest, TheLevelFiltersTheFileAndReopeningAppends) {
    struct Case {
        LogLevel level;
        const char* shown;  // the types written, in order: D debug, I info, W warning, E error
    } cases[] = {
        {LogLevel::Error, "E"},
        {LogLevel::Warning, "WE"},
        {LogLevel::Info, "IWE"},
        {LogLevel::Debug, "DIWE"},
    };
    // It listens through all four runs, hence 4 runs of 4 messages make 16 lines: the level does
    // not filter subscribers, and the status line does not reach them.
    LogCapture capture;
    std::string expected;
    // The level rises run by run while the file stays the same, so the letters add up to E, WE,
    // IWE and DIWE, or "EWEIWEDIWE".
    for (const Case& c : cases) {
        std::string error;
        ASSERT_TRUE(PlatformLog::OpenFile(file.string(), error)) << error;
        PlatformLog::SetLevel(c.level);
        PlatformLog::Debug("D");
        PlatformLog::Info("I");
        PlatformLog::Warning("W");
        // The second argument lands in the file as a line of its own without a date, which is why
        // the reading loop skips it.
        PlatformLog::Error("E", "  at the stack");
        PlatformLog::SetStatusLine("a status line");
        PlatformLog::SetStatusLine("");
        PlatformLog::CloseFile();
        expected += c.shown;
    }
    std::string written;
    for (const std::string& line : ReadLines(file)) {
        if (line == "  at the stack") continue;
        ASSERT_GT(line.size(), 2u);
        EXPECT_EQ(line.find("status"), std::string::npos);
        written += line.back();
    }
    EXPECT_EQ(written, expected) << "each run appended to the runs before";
    EXPECT_EQ(capture.Lines().size(), 16u) << "subscribers get every line";
    // The first run let only errors through, so the file's first line must be the dated E.
    EXPECT_TRUE(std::regex_match(
        ReadLines(file)[0], std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} [+-]\d{4} \[Error\] E)")))
        << ReadLines(file)[0];
}

TEST(LogFileOpenTest, AFileThatCannotBeOpenedIsAnError) {
    hall::testing::TempDir temp("hall-log-bad");
    std::string error;
    // The directory "missing" does not exist, and opening the log does not create it.
    EXPECT_FALSE(PlatformLog::OpenFile((temp / "missing" / "x.log").string(), error));
    EXPECT_NE(error.find("cannot open the log file"), std::string::npos) << error;
}

}  // namespace
}  // namespace hall::engine
