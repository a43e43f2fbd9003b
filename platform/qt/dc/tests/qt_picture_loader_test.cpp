/*
 * Checks the picture loader that reads pictures from the resources folder. A built-in picture
 * loads at 32 by 32 with some magenta pixels but not only magenta, and a built-in number with no
 * file still gives a picture object with no image. LoadFile returns null for an empty path, a
 * folder, a missing file, a text file and a BMP whose header claims an oversized picture. A real
 * BMP loaded by path comes back with built-in id 0 and an image.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "platform/qt/dc/qt_picture_loader.h"

namespace ko {
namespace {

// The name is joined to the temporary folder with no separator added between them.
std::string TempPath(const char* name) { return std::string(::testing::TempDir()) + name; }

// A BMP header claiming a picture far too large, with no pixels behind it.
void WriteHugeBmp(const std::string& path) {
    std::vector<uint8_t> b(54, 0);
    auto put32 = [&](size_t at, uint32_t v) {
        // Writes the value little-endian, as BMP header fields are stored: the low byte goes at
        // `at`.
        for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, 54);
    put32(10, 54);
    put32(14, 40);
    // Width and height of 100000 at 24 bits a pixel would need 30,000,000,000 bytes of pixels, but
    // the file ends after the 54-byte header.
    put32(18, 100000);
    put32(22, 100000);
    b[26] = 1;
    b[28] = 24;
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), b.size());
}

TEST(QtPictureLoader, BuiltInPicturesHaveTransparentMagenta) {
    QtPictureLoader loader(KO_RESOURCES_DIR);
    auto picture = loader.LoadBuiltIn(147);
    ASSERT_NE(picture, nullptr);
    ASSERT_NE(picture->Image(), nullptr);
    const RasterImage& image = *picture->Image();
    EXPECT_EQ(image.width, 32);
    EXPECT_EQ(image.height, 32);
    size_t magenta = 0;
    // Each comparison adds 1 or 0, so this counts the magenta pixels.
    for (COLORREF c : image.pixels) magenta += c == RGB(255, 0, 255);
    EXPECT_GT(magenta, 0u);
    EXPECT_LT(magenta, image.pixels.size());
    // A built-in picture whose file is gone still comes back, with nothing to draw.
    auto missing = loader.LoadBuiltIn(999);
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->Image(), nullptr);
}

TEST(QtPictureLoader, RefusesWhatIsNotASmallRegularImage) {
    QtPictureLoader loader(KO_RESOURCES_DIR);
    EXPECT_EQ(loader.LoadFile(""), nullptr);
    EXPECT_EQ(loader.LoadFile(::testing::TempDir()), nullptr);  // a folder
    EXPECT_EQ(loader.LoadFile(TempPath("no-such-picture.bmp")), nullptr);
    const std::string text = TempPath("not-a-picture.bmp");
    // The text file carries a .bmp name, so the extension alone must not make it load.
    std::ofstream(text) << "hello";
    EXPECT_EQ(loader.LoadFile(text), nullptr);
    const std::string huge = TempPath("huge.bmp");
    WriteHugeBmp(huge);
    EXPECT_EQ(loader.LoadFile(huge), nullptr);
    std::remove(text.c_str());
    std::remove(huge.c_str());
    // A picture loaded from a file path counts as chosen rather than built in, even when it comes
    // from the resources folder.
    auto chosen = loader.LoadFile(std::string(KO_RESOURCES_DIR) + "/people/150.bmp");
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->BuiltInId(), 0);
    EXPECT_NE(chosen->Image(), nullptr);
}

}  // namespace
}  // namespace ko
