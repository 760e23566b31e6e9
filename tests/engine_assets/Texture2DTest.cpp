#include "engine/assets/Texture2D.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/assets/AssetDecoder.h"
#include "engine_assets/TestPng.h"

namespace hall::engine {
namespace {

std::span<const uint8_t> Bytes(const std::string& text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// A PNG whose header claims `width` pixels a side more than its data holds.
std::string PngClaimingWidth(uint32_t width) {
    std::string png = testing::MakePng(1, 1, 0, 0, 0);
    for (int i = 0; i < 4; ++i)  // IHDR's width, big-endian, after the signature and chunk head
        png[16 + i] = static_cast<char>(width >> (24 - 8 * i));
    return png;
}

// A 1x1 PNG with an empty IDAT chunk put before its data (its CRC is not checked by anyone).
// `keepData` false drops the real data, leaving the smallest such file.
std::string PngWithEmptyData(bool keepData) {
    const std::string png = testing::MakePng(1, 1, 0, 0, 0);
    const size_t afterHeader = 8 + 12 + 13;  // signature, IHDR
    const size_t data = png.find("IDAT") - 4;
    const size_t end = png.find("IEND") - 4;
    std::string emptyIdat("\0\0\0\0IDAT\0\0\0\0", 12);
    return png.substr(0, afterHeader) + emptyIdat + (keepData ? png.substr(data, end - data) : "") +
           png.substr(end);
}

// A 2x1 texture of known pixels, to see whether a load changed it.
Texture2D Marked() {
    return Texture2D(2, 1, {1, 2, 3, 4, 5, 6, 7, 8});
}

TEST(Texture2DTest, LoadImageTakesTheImagesSizeAndPixels) {
    Texture2D texture = Marked();
    std::string png = testing::MakePng(3, 2, 10, 20, 30, 40);
    ASSERT_TRUE(texture.LoadImage(Bytes(png)));
    EXPECT_EQ(texture.width(), 3);
    EXPECT_EQ(texture.height(), 2);
    std::vector<uint8_t> expected;
    for (int i = 0; i < 6; ++i)
        expected.insert(expected.end(), {10, 20, 30, 40});
    EXPECT_EQ(texture.pixels(), expected);
}

struct RefusedCase {
    const char* name;
    std::string data;
};

class LoadImageRefusedTest : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(LoadImageRefusedTest, LeavesTheTextureAsItWas) {
    Texture2D texture = Marked();
    EXPECT_FALSE(texture.LoadImage(Bytes(GetParam().data)));
    EXPECT_EQ(texture.width(), 2);
    EXPECT_EQ(texture.height(), 1);
    EXPECT_EQ(texture.pixels(), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Data, LoadImageRefusedTest, ::testing::Values(
    RefusedCase{"Empty", ""},
    RefusedCase{"Digits", std::string(64, '7')},
    RefusedCase{"Truncated", testing::MakePng(16, 16, 1, 2, 3).substr(0, 40)},
    RefusedCase{"Oversized", PngClaimingWidth(Texture2D::kMaxSide + 1)},
    RefusedCase{"OnlyAnEmptyIdat", PngWithEmptyData(false)},
    RefusedCase{"EmptyIdatBeforeData", PngWithEmptyData(true)},
    RefusedCase{"ChunkLongerThanFile", testing::MakePng(1, 1, 0, 0, 0).substr(0, 60)}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST(Texture2DTest, AnOversizedHeaderIsRefusedBeforeDecoding) {
    std::string error;
    EXPECT_EQ(DecodePng(Bytes(PngClaimingWidth(Texture2D::kMaxSide + 1)), error), nullptr);
    EXPECT_EQ(error, "image of 8193x1 exceeds 8192 pixels a side");
}

// The decoder would copy zero bytes from a null buffer for these (undefined behaviour).
TEST(Texture2DTest, AnEmptyDataChunkIsRefusedBeforeDecodingAndAGoodImageStillDecodes) {
    std::string error;
    EXPECT_EQ(DecodePng(Bytes(PngWithEmptyData(true)), error), nullptr);
    EXPECT_EQ(error, "not a PNG image (an empty IDAT chunk comes before the image data)");
    EXPECT_EQ(DecodePng(Bytes(PngWithEmptyData(false)), error), nullptr);
    EXPECT_EQ(error, "not a PNG image (an empty IDAT chunk comes before the image data)");
    error.clear();
    auto texture = DecodePng(Bytes(testing::MakePng(4, 3, 9, 8, 7)), error);
    ASSERT_NE(texture, nullptr) << error;
    EXPECT_EQ(texture->width(), 4);
    EXPECT_EQ(texture->pixels().front(), 9);
}

TEST(Texture2DTest, ResizeReinitialisesTransparentBlackWithinTheLimits) {
    EXPECT_EQ(Texture2D(128, 128).pixels(), std::vector<uint8_t>(128 * 128 * 4, 0));

    Texture2D texture = Marked();
    ASSERT_TRUE(texture.Resize(8, 8));
    EXPECT_EQ(texture.width(), 8);
    EXPECT_EQ(texture.height(), 8);
    EXPECT_EQ(texture.pixels(), std::vector<uint8_t>(8 * 8 * 4, 0));

    for (auto [w, h] :
         {std::pair{-1, 4}, {4, -1}, {Texture2D::kMaxSide + 1, 1}, {1, Texture2D::kMaxSide + 1}}) {
        EXPECT_FALSE(texture.Resize(w, h)) << w << "x" << h;
        EXPECT_EQ(texture.width(), 8);
        EXPECT_EQ(texture.pixels().size(), 8u * 8 * 4);
    }
    EXPECT_THROW(Texture2D(-1, 1), std::invalid_argument);
}

}  // namespace
}  // namespace hall::engine
