// Decoding pictures without a window: PNG and JPEG files and bytes come out as straight RGBA,
// top row first, with their pixels where they were; SVG drawings are rasterised at their own
// size or at a given width; a missing file, damaged bytes and bytes of another kind than the
// one declared are errors that say so.
#include "support/EngineFixture.h"
#include "support/TestImages.h"

#include "engine/render/ImageLoader.h"

namespace {

using engine::DecodedImage;
using engine::ImageLoader;

// The tests work on files in tempDir(), written with testsupport helpers or writeFile(), and go on
// to the decoder only once the write has succeeded where the helper reports it. A result is
// dereferenced only after ASSERT_TRUE, since a failed decode is an empty value.
class ImageLoaderTest : public testsupport::EngineFixture {
protected:
    // 2 x 2: red, green on the top row; blue, half-transparent white below.
    const std::vector<uint8_t> quad = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128};

    // Finds a texel in the row-major RGBA buffer, four bytes each: in an image 80 wide, (10, 20)
    // starts at byte (20 * 80 + 10) * 4 = 6440. There is no bounds check, so callers first assert
    // the width or know the size. The casts come before the multiplication to keep it out of int
    // range.
    static glm::u8vec4 pixel(const DecodedImage& image, int x, int y) {
        const size_t i = (size_t(y) * size_t(image.width) + size_t(x)) * 4;
        return {image.rgba[i], image.rgba[i + 1], image.rgba[i + 2], image.rgba[i + 3]};
    }
};

TEST_F(ImageLoaderTest, PngFilesAndBytesKeepEveryPixelAndItsPlace) {
    const auto file = tempDir() / "pics" / "quad.png";
    // The writer returns an error text, so an empty string means the file was written.
    ASSERT_EQ(testsupport::writePng(file, 2, 2, quad), "");
    std::string error;
    auto fromFile = ImageLoader::loadFile(file, &error);
    ASSERT_TRUE(fromFile) << error;
    auto fromBytes = ImageLoader::decode(testsupport::readBytes(file), "png", &error);
    ASSERT_TRUE(fromBytes) << error;
    // The path through a file and the path through bytes face the same checks, so the two can't
    // drift apart unnoticed.
    for (const DecodedImage* image : {&*fromFile, &*fromBytes}) {
        ASSERT_EQ(image->width, 2);
        ASSERT_EQ(image->height, 2);
        // The last texel tells straight from premultiplied alpha: white at alpha 128 must stay
        // 255, 255, 255, where premultiplying would store 128.
        EXPECT_EQ(image->rgba, quad) << "straight alpha, top row first";
    }
    // An empty format name leaves the loader to recognise the kind from the bytes.
    auto guessed = ImageLoader::decode(testsupport::readBytes(file), "", &error);
    ASSERT_TRUE(guessed) << error;
    EXPECT_EQ(guessed->rgba, quad);
}

TEST_F(ImageLoaderTest, JpegIsDecodedCloseToItsColours) {
    // Blocks of 8 x 8 of one colour survive JPEG compression almost unchanged.
    std::vector<uint8_t> rgba;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const bool left = x < 8, top = y < 8;
            // Red depends on the row and green on the column, so the four blocks differ: top left
            // is (230, 200), bottom right (20, 40). A picture flipped upside down would put red 20
            // at the top left and fail.
            rgba.insert(rgba.end(), {uint8_t(top ? 230 : 20), uint8_t(left ? 200 : 40), 30, 255});
        }
    const auto file = tempDir() / "block.jpg";
    ASSERT_EQ(testsupport::writeJpeg(file, 16, 16, rgba), "");
    std::string error;
    // Both spellings of the format and the guess from the bytes must reach the same decoder.
    for (std::string format : {"jpeg", "jpg", ""}) {
        auto image = ImageLoader::decode(testsupport::readBytes(file), format, &error);
        ASSERT_TRUE(image) << format << ": " << error;
        ASSERT_EQ(image->width, 16);
        // Both samples lie well inside their blocks, away from the seam at 8, where compression
        // and colour subsampling may blend neighbours. The tolerance of 12 allows for the lossy
        // coding.
        const glm::u8vec4 topLeft = pixel(*image, 3, 3), bottomRight = pixel(*image, 12, 12);
        EXPECT_NEAR(topLeft.r, 230, 12);
        EXPECT_NEAR(topLeft.g, 200, 12);
        EXPECT_NEAR(bottomRight.r, 20, 12);
        EXPECT_NEAR(bottomRight.g, 40, 12);
        // JPEG carries no alpha, so the decoder fills in 255, and that value is exact.
        EXPECT_EQ(topLeft.a, 255);
    }
}

TEST_F(ImageLoaderTest, SvgIsDrawnAtItsSizeOrAtTheWidthAsked) {
    // The XML declaration and a comment stand before the root element, so isSvg() must look past
    // them and can't just test the first characters.
    const std::string svg = "<?xml version=\"1.0\"?>\n<!-- two halves -->\n"
                            "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"20\" height=\"10\">"
                            "<rect x=\"0\" y=\"0\" width=\"10\" height=\"10\" fill=\"#ff0000\"/>"
                            "<rect x=\"10\" y=\"0\" width=\"10\" height=\"10\" fill=\"#0000ff\"/></svg>";
    EXPECT_TRUE(ImageLoader::isSvg(svg));
    const auto file = writeFile("art/halves.svg", svg);
    std::string error;
    auto own = ImageLoader::loadFile(file, &error);
    ASSERT_TRUE(own) << error;
    EXPECT_EQ(own->width, 20);
    EXPECT_EQ(own->height, 10);
    // The last argument is the width wanted. 20 x 10 at width 80 is a scale of 4, which gives a
    // height of 40 and moves the seam between the halves from x = 10 to x = 40.
    auto wide = ImageLoader::decode(svg, "svg", &error, 80);
    ASSERT_TRUE(wide) << error;
    EXPECT_EQ(wide->width, 80);
    EXPECT_EQ(wide->height, 40) << "proportions kept";
    // x = 10 and x = 70 are 30 pixels from the seam at 40, so smoothing along the edge can't touch
    // these exact comparisons.
    EXPECT_EQ(pixel(*wide, 10, 20), glm::u8vec4(255, 0, 0, 255));
    EXPECT_EQ(pixel(*wide, 70, 20), glm::u8vec4(0, 0, 255, 255));
}

TEST_F(ImageLoaderTest, FailuresAreErrorsThatSaySo) {
    const auto png = tempDir() / "quad.png";
    ASSERT_EQ(testsupport::writePng(png, 2, 2, quad), "");
    const std::string pngBytes = testsupport::readBytes(png);
    const std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\"></svg>";
    struct Case {
        const char* what;
        std::string bytes;
        std::string format;
    };
    // A declared format is binding: valid bytes under the wrong name must fail and not be decoded
    // by a guess. The empty format in the first two cases tests the guessing itself.
    const Case cases[] = {
        {"no bytes", "", ""},
        {"not a picture", "this is not a picture at all", ""},
        {"a PNG cut short", pngBytes.substr(0, pngBytes.size() / 2), "png"},
        {"an SVG that arrived as a PNG", svg, "png"},
        {"a PNG that arrived as a JPEG", pngBytes, "jpeg"},
        {"an unknown format", pngBytes, "gif-ish"},
    };
    for (const Case& c : cases) {
        // A fresh string for each case, so that a message left by the case before can't pass for
        // this one.
        std::string error;
        EXPECT_FALSE(ImageLoader::decode(c.bytes, c.format, &error)) << c.what;
        EXPECT_NE(error, "") << c.what;
    }
    EXPECT_FALSE(ImageLoader::isSvg(pngBytes));

    std::string error;
    EXPECT_FALSE(ImageLoader::loadFile(tempDir() / "missing.png", &error));
    EXPECT_NE(error.find("missing.png"), std::string::npos) << error;
    // The PNG signature is intact and the rest is junk, so recognising the kind succeeds and the
    // failure has to come from decoding.
    const auto broken = writeFile("broken.png", "\x89PNG\r\n\x1a\n garbage");
    EXPECT_FALSE(ImageLoader::loadFile(broken, &error));
    // The string still held the message about missing.png before this call, so finding the new
    // name shows that the second failure reported itself.
    EXPECT_NE(error.find("broken.png"), std::string::npos) << error;
}

} // namespace
