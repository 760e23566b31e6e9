// The hallpack commands as a content author runs them.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine_assets/BundleTestSupport.h"
#include "support/RunCommand.h"

namespace hall {
namespace {

using CommandRun = hall::testing::CommandResult;

// HALL_BINARY_DIR names the build directory. When it is unset the current directory is used, so
// "toc x" runs as "./bin/hallpack toc x".
CommandRun Hallpack(const std::string& args) {
    const char* binary = std::getenv("HALL_BINARY_DIR");
    return hall::testing::RunCommand(std::string(binary ? binary : ".") + "/bin/hallpack " + args);
}

TEST(HallpackCommandTest, BuildsTheSampleAndPrintsTablesOfContents) {
    testing::BundleWorkspace ws;
    const char* source = std::getenv("HALL_SOURCE_DIR");
    // Must stop the test here, because building a std::string from a null pointer is undefined.
    ASSERT_NE(source, nullptr);
    CommandRun build =
        Hallpack("bundle " + std::string(source) + "/content/sample/bundles " + ws.Output("").string());
    ASSERT_EQ(build.code, 0) << build.output;
    EXPECT_NE(build.output.find("loginpanel: 4 asset(s), manifest loginpanel.dep"), std::string::npos)
        << build.output;

    // Reads what the bundle command has just written, so the steps of this test depend on their
    // order. Two files are passed in one run and both must appear in the output.
    CommandRun toc =
        Hallpack("toc " + ws.Output("loginpanel.dep").string() + " " + ws.Output("pb/protocol").string());
    ASSERT_EQ(toc.code, 0) << toc.output;
    EXPECT_NE(toc.output.find("bundle loginpanel.dep (format version 1, 1 asset(s)"), std::string::npos)
        << toc.output;
    EXPECT_NE(toc.output.find("loginpanel -> common/atlas/common"), std::string::npos) << toc.output;
    EXPECT_NE(toc.output.find("pb/login.pb"), std::string::npos) << toc.output;
    // The two command names must print identical text for the same bundle.
    EXPECT_EQ(Hallpack("inspect " + ws.Output("pb/protocol").string()).output,
              Hallpack("toc " + ws.Output("pb/protocol").string()).output);

    std::string damaged = testing::BundleWorkspace::Read(ws.Output("pb/protocol"));
    // Flips the lowest bit of the last byte and leaves the length alone, so only the checksum can
    // give the damage away. The expected message places that byte in pb/hall.pb.
    damaged[damaged.size() - 1] ^= 1;
    testing::BundleWorkspace::WriteBytes(ws.Output("bad"), damaged);
    CommandRun bad = Hallpack("toc " + ws.Output("bad").string());
    EXPECT_EQ(bad.code, 1);
    EXPECT_NE(bad.output.find("checksum mismatch in asset 'pb/hall.pb'"), std::string::npos) << bad.output;

    // The source path climbs two folders up from the bundle description, and the packer has to
    // refuse it by name with exit code 1.
    ws.Write("broken.bundle.json", R"({"assets": [{"source": "../../secret", "type": "text"}]})");
    CommandRun refused = Hallpack("bundle " + ws.Source("").string() + " " + ws.Output("again").string());
    EXPECT_EQ(refused.code, 1);
    EXPECT_NE(refused.output.find("refused source path '../../secret'"), std::string::npos) << refused.output;
    // A refused build must not leave even an empty output folder behind.
    EXPECT_FALSE(std::filesystem::exists(ws.Output("again")));
}

}  // namespace
}  // namespace hall
