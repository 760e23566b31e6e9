// The sample as the software renderer draws it, against the golden pictures in
// tests/integration/golden: the loading scene (after a version check that failed: the bar,
// the tip, the retry button) and the login panel once its fade-in is over. Each run is
// deterministic (virtual time, a fixed window size, the font fontconfig offers); a picture
// may differ a little per pixel and in a small share of pixels (font rasterisers differ
// between versions). HALL_UPDATE_GOLDENS=1 (scripts/update-goldens) writes the pictures
// instead of comparing them.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "support/TempDir.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb/stb_image.h>

namespace hall {
namespace {

namespace fs = std::filesystem;

// Channels may differ by this much without the pixel counting as different...
constexpr int kChannelTolerance = 32;
// ...and at most this share of the pixels may differ.
constexpr double kDifferingShare = 0.01;

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;
};

bool Load(const fs::path& file, Picture& out) {
    const std::string bytes = ReadText(file);
    int channels = 0;
    unsigned char* data =
        stbi_load_from_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                              static_cast<int>(bytes.size()), &out.width, &out.height, &channels, 4);
    if (!data) return false;
    out.rgba.assign(data, data + static_cast<size_t>(out.width) * out.height * 4);
    stbi_image_free(data);
    return true;
}

// The share of pixels whose channels differ by more than the tolerance.
double DifferingShare(const Picture& a, const Picture& b) {
    size_t differing = 0;
    const size_t pixels = a.rgba.size() / 4;
    for (size_t i = 0; i < pixels; ++i)
        for (int c = 0; c < 4; ++c)
            if (std::abs(int(a.rgba[i * 4 + c]) - int(b.rgba[i * 4 + c])) > kChannelTolerance) {
                ++differing;
                break;
            }
    return pixels ? double(differing) / double(pixels) : 1.0;
}

class GoldenScreenshotTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        const char* source = std::getenv("HALL_SOURCE_DIR");
        ASSERT_NE(source, nullptr) << "run through ctest";
        s_temp = new hall::testing::TempDir("hall-golden");
        std::string pack = std::string(HALLPACK_EXE) + " package " +
                           (fs::path(source) / "content/sample").string() + " " +
                           (Root() / "package").string() + " >/dev/null 2>&1";
        ASSERT_EQ(std::system(pack.c_str()), 0) << pack;
    }
    static void TearDownTestSuite() {
        delete s_temp;
        s_temp = nullptr;
    }
    static fs::path Root() { return s_temp->path(); }
    void TearDown() override {
        if (HasFailure()) temp.Keep();
    }

    // Runs the shell headless on a fresh data directory with `options`, writing `name`.png;
    // compares it with the golden picture of that name (or writes the golden one).
    void Check(const std::string& name, const std::string& options, int expectedCode) {
        const fs::path shot = temp.path() / (name + ".png");
        const fs::path log = temp.path() / (name + ".log");
        std::string command = std::string("timeout 120 ") + HALLSHELL_EXE +
                              " --headless --virtual-time --mute" + " --window-size 568x320 --content " +
                              (Root() / "package").string() + " --data " + (temp.path() / name).string() +
                              " --prefs " + (temp.path() / (name + ".sqlite")).string() + " --screenshot " +
                              shot.string() + " " + options + " >" + log.string() + " 2>&1";
        int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status)) << command;
        ASSERT_EQ(WEXITSTATUS(status), expectedCode) << command << "\n" << ReadText(log);

        const fs::path golden =
            fs::path(std::getenv("HALL_SOURCE_DIR")) / "tests/integration/golden" / (name + ".png");
        const char* update = std::getenv("HALL_UPDATE_GOLDENS");
        if (update && std::string(update) == "1") {
            fs::create_directories(golden.parent_path());
            fs::copy_file(shot, golden, fs::copy_options::overwrite_existing);
            std::cout << "golden picture written: " << golden.string() << "\n";
            return;
        }
        Picture actual, expected;
        ASSERT_TRUE(Load(shot, actual)) << shot;
        ASSERT_TRUE(Load(golden, expected)) << golden << " is missing: scripts/update-goldens makes it";
        ASSERT_EQ(actual.width, expected.width);
        ASSERT_EQ(actual.height, expected.height);
        EXPECT_LE(DifferingShare(actual, expected), kDifferingShare)
            << name << " differs from " << golden << "; the run's picture is " << shot
            << " (scripts/update-goldens when the look changed on purpose)";
    }

    static hall::testing::TempDir* s_temp;
    hall::testing::TempDir temp{"hall-golden-run"};
};
hall::testing::TempDir* GoldenScreenshotTest::s_temp = nullptr;

// Nothing answers the version check: the loading scene stays with its error tip and the
// retry button, and the run's last frame is the picture.
TEST_F(GoldenScreenshotTest, TheLoadingSceneWithItsRetryButton) {
    Check("loading",
          "--seconds 3 --pref ClientState=true --web-url http://127.0.0.1:1/service/sync/resversion?", 4);
}

// Without automatic login the panel waits for the player: the picture is taken once the
// fade-in has ended.
TEST_F(GoldenScreenshotTest, TheLoginPanelWaitingForThePlayer) {
    Check("login", "--seconds 2 --screenshot-delay 1 --pref HallServer=127.0.0.1:1", 0);
}

}  // namespace
}  // namespace hall
