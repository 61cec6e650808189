// Loaders: package images (pictures and shapes) fitted into the box, package components shown
// as the loader's child, the URL filter, unknown addresses, and web pictures fetched through the
// engine's HTTP client from a local server and decoded to pixels (success, HTTP errors,
// non-pictures, undecodable pictures, a loader gone or pointed elsewhere before the answer).
#include "support/LoopbackHttpServer.h"
#include "support/UiFixture.h"

#include "engine/net/HttpClient.h"
#include "uikit/UiLoader.h"

namespace {

using nlohmann::json;
using uikit::UiLoader;
using uikit::UiLoaderFill;

// Points one loader at package items and web addresses and checks its state, content box and draw
// list. The fixture writes a package whose PNG files are headers only, enough to give a size, and
// puts a 100 x 100 loader under the root. Package addresses settle inside setUrl, so those tests
// check at once, while web addresses go through Loading and need frames or a callback. The HTTP
// test needs real pixels, so encodePng builds a complete file with its checksums.
std::string pngHeader(uint32_t w, uint32_t h) {
    std::string s("\x89PNG\r\n\x1a\n", 8);
    s += std::string("\0\0\0\x0d", 4) + "IHDR";
    for (uint32_t v : {w, h})
        for (int shift = 24; shift >= 0; shift -= 8)
            s += char((v >> shift) & 0xFF);
    s += std::string("\x08\x06\0\0\0", 5);
    return s;
}

// A real PNG of `w` x `h` RGBA pixels (one colour per row), compressed with stored deflate
// blocks so that it needs no zlib.
std::string encodePng(uint32_t w, uint32_t h, const std::vector<uint32_t>& rowColours) {
    // CRC-32 as PNG uses it, low bit first: it starts with all bits set and is inverted at the
    // end. The mask 0 - (c & 1) is all ones when the bit shifted out is 1 and zero otherwise, so
    // the polynomial is applied without a branch.
    auto crc32 = [](std::string_view data) {
        uint32_t c = 0xFFFFFFFFu;
        for (unsigned char b : data) {
            c ^= b;
            for (int k = 0; k < 8; ++k)
                c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
        }
        return c ^ 0xFFFFFFFFu;
    };
    // PNG stores numbers with the highest byte first. The same order turns a colour written
    // 0xRRGGBBAA into the bytes red, green, blue, alpha.
    auto be32 = [](uint32_t v) {
        return std::string{char(v >> 24), char((v >> 16) & 0xFF), char((v >> 8) & 0xFF), char(v & 0xFF)};
    };
    // The length counts the data alone, while the checksum covers the type and the data.
    auto chunk = [&](const std::string& type, const std::string& data) {
        return be32(uint32_t(data.size())) + type + data + be32(crc32(type + data));
    };
    // Each row is one filter byte and w * 4 colour bytes, so 3 x 2 pixels give 2 * (1 + 12) = 26
    // bytes. rowColours needs at least h entries, as it is indexed without a check.
    std::string raw;
    for (uint32_t y = 0; y < h; ++y) {
        raw += '\0'; // no filter
        for (uint32_t x = 0; x < w; ++x)
            raw += be32(rowColours[y]);
    }
    // Adler-32 over the uncompressed bytes, filter bytes included, which must close the zlib
    // stream. Both sums stay below 65521, so each fits in 16 bits.
    uint32_t a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521u;
        b = (b + a) % 65521u;
    }
    std::string z = "\x78\x01";
    z += char(1); // the final block, stored
    // A stored block gives its length in 16 bits, so raw may hold at most 65535 bytes and the
    // pictures must stay small.
    const uint16_t len = uint16_t(raw.size());
    // Deflate wants the low byte first, unlike PNG, and then the complement as a check: 26 bytes
    // become 1A 00 E5 FF.
    z += char(len & 0xFF);
    z += char(len >> 8);
    z += char(~len & 0xFF);
    z += char((~len >> 8) & 0xFF);
    z += raw + be32((b << 16) | a);
    std::string ihdr = be32(w) + be32(h) + std::string("\x08\x06\0\0\0", 5);
    return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", ihdr) + chunk("IDAT", z) + chunk("IEND", "");
}

class UiLoaderTest : public testsupport::UiFixture {
protected:
    // The picture files are written before the package that names them, because adding a package
    // reports a missing file as an error.
    void SetUp() override {
        UiFixture::SetUp();
        writeFile("UI/T/gem.png", pngHeader(200, 100));
        writeFile("UI/T/title@cn.png", pngHeader(10, 10));
        writeFile("UI/T/title@en.png", pngHeader(20, 10));
        writeFile("UI/T/click.wav", "RIFF");
        const json button = {{"size", {80, 40}}, {"extension", "button"}};
        addPackage("T",
                   {{{"name", "gem"}, {"type", "image"}, {"file", "gem.png"}},
                    {{"name", "title@cn"}, {"type", "image"}, {"file", "title@cn.png"}},
                    {{"name", "title@en"}, {"type", "image"}, {"file", "title@en.png"}},
                    {{"name", "dot"},
                     {"type", "image"},
                     {"size", {10, 10}},
                     {"shape", {{"color", "#FF0000"}, {"radius", 5}}}},
                    {{"name", "click"}, {"type", "sound"}, {"file", "click.wav"}},
                    {{"name", "Btn"}, {"type", "component"}, {"file", "Btn.json"}}},
                   {{"Btn.json", button}});
        loader = std::make_shared<UiLoader>();
        loader->setSize(100, 100);
        root().addChild(loader);
    }
    // Runs engine frames until the loader is no longer loading (at most a few seconds).
    void waitForLoader() {
        // After 600 frames this returns with the state still Loading, so callers check the state
        // themselves.
        for (int i = 0; i < 600 && loader->state() == UiLoader::State::Loading; ++i)
            runFrames(1);
    }
    std::shared_ptr<UiLoader> loader;
};

// gem is 200 x 100 in a 100 x 100 box. Scale takes the smaller factor, min(0.5, 1) = 0.5, which
// gives 100 x 50 and, when centred, 25 units above. ScaleMatchHeight has factor 1, so right
// alignment starts the picture at 100 - 200 = -100. ScaleMatchWidth has factor 0.5, and bottom
// alignment puts all 50 spare units above.
TEST_F(UiLoaderTest, PackagePicturesFitTheBox) {
    const struct {
        UiLoaderFill fill;
        engine::UiTextAlign align;
        uikit::UiVertAlign valign;
        glm::vec2 position;
        glm::vec2 size;
    } cases[] = {
        {UiLoaderFill::None, engine::UiTextAlign::Left, uikit::UiVertAlign::Top, {0, 0}, {200, 100}},
        {UiLoaderFill::Scale, engine::UiTextAlign::Left, uikit::UiVertAlign::Top, {0, 0}, {100, 50}},
        {UiLoaderFill::Scale, engine::UiTextAlign::Center, uikit::UiVertAlign::Middle, {0, 25}, {100, 50}},
        {UiLoaderFill::ScaleFree, engine::UiTextAlign::Left, uikit::UiVertAlign::Top, {0, 0}, {100, 100}},
        {UiLoaderFill::ScaleMatchHeight,
         engine::UiTextAlign::Right,
         uikit::UiVertAlign::Top,
         {-100, 0},
         {200, 100}},
        {UiLoaderFill::ScaleMatchWidth,
         engine::UiTextAlign::Left,
         uikit::UiVertAlign::Bottom,
         {0, 50},
         {100, 50}},
    };
    loader->setUrl("ui://T/gem");
    EXPECT_EQ(loader->state(), UiLoader::State::Ready);
    EXPECT_EQ(loader->contentSize(), glm::vec2(200, 100));
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.fill));
        loader->setFill(c.fill);
        loader->setAlign(c.align);
        loader->setVerticalAlign(c.valign);
        EXPECT_EQ(loader->contentBox().position, c.position);
        EXPECT_EQ(loader->contentBox().size, c.size);
    }
    loader->setFill(UiLoaderFill::Scale);
    loader->setAlign(engine::UiTextAlign::Left);
    loader->setVerticalAlign(uikit::UiVertAlign::Top);
    const auto& list = root().buildDrawList();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].kind, engine::UiDrawKind::Image);
    EXPECT_EQ(list[0].texturePath, "UI/T/gem.png");
    EXPECT_EQ(list[0].size, glm::vec2(100, 50));
}

TEST_F(UiLoaderTest, AutoSizeTakesTheNaturalSize) {
    loader->setAutoSize(true);
    loader->setUrl("ui://T/gem");
    EXPECT_EQ(loader->size(), glm::vec2(200, 100));
    loader->setUrl("ui://T/dot");
    EXPECT_EQ(loader->size(), glm::vec2(10, 10));
    ASSERT_EQ(root().buildDrawList().size(), 1u);
    EXPECT_EQ(root().drawList()[0].kind, engine::UiDrawKind::Rect);
    EXPECT_EQ(root().drawList()[0].color, glm::vec4(1, 0, 0, 1));
}

// Btn is 80 x 40, so Scale takes min(100 / 80, 100 / 40) = 1.25 and the component covers 100 x 50
// at the top of the box, with (50, 25) as its middle.
TEST_F(UiLoaderTest, ComponentsBecomeTheLoadersChildAndTakeTouches) {
    loader->setFill(UiLoaderFill::Scale);
    loader->setUrl("ui://T/Btn");
    ASSERT_NE(loader->component(), nullptr);
    EXPECT_EQ(loader->numChildren(), 1u);
    EXPECT_EQ(loader->component()->scale(), glm::vec2(1.25f, 1.25f));
    int clicks = 0;
    loader->component()->onClick([&] { ++clicks; });
    tap(screenOf(*loader, {50, 25}));
    EXPECT_EQ(clicks, 1);
    tap(screenOf(*loader, {50, 90})); // the loader's own box, outside its content
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(root().hitTest(screenOf(*loader, {50, 90})), nullptr);
    auto* old = loader->component();
    // The raw pointer must not be used once the address changes, so the weak pointer is taken
    // first; its expiry shows that the loader held the last reference.
    std::weak_ptr<uikit::UiObject> weak = old->weak_from_this();
    loader->setUrl("ui://T/gem");
    EXPECT_EQ(loader->component(), nullptr);
    EXPECT_TRUE(weak.expired());
}

TEST_F(UiLoaderTest, TheUrlFilterSwapsAddressesBeforeLoading) {
    std::vector<std::string> seen;
    UiLoader::setUrlFilter([&](std::string_view url) {
        seen.emplace_back(url);
        std::string u(url);
        if (auto at = u.rfind("@cn"); at != std::string::npos)
            u.replace(at, 3, "@en");
        return u;
    });
    loader->setUrl("ui://T/title@cn");
    EXPECT_EQ(seen, std::vector<std::string>{"ui://T/title@cn"});
    EXPECT_EQ(loader->url(), "ui://T/title@cn");         // the address as given
    EXPECT_EQ(loader->contentSize(), glm::vec2(20, 10)); // the English picture
}

// Each address fails inside setUrl, with no frame run. The loader is reused, so every error has to
// replace the one before it.
TEST_F(UiLoaderTest, AddressesThatShowNothingFail) {
    const struct {
        const char* url;
        const char* error;
    } cases[] = {{"ui://T/none", "no package item ui://T/none"},
                 {"ui://T/click", "is a sound"},
                 {"ftp://x/y.png", "not a package or web address"},
                 {"file:///etc/passwd", "not a package or web address"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        loader->setUrl(c.url);
        EXPECT_EQ(loader->state(), UiLoader::State::Failed);
        EXPECT_NE(loader->error().find(c.error), std::string::npos) << loader->error();
    }
    loader->setUrl("");
    EXPECT_EQ(loader->state(), UiLoader::State::Empty);
    EXPECT_TRUE(root().buildDrawList().empty());
}

TEST_F(UiLoaderTest, WebPicturesComeThroughTheEnginesHttpClient) {
    tests::LoopbackHttpServer server;
    // Three wide, two tall: a red row over a half-transparent green one.
    const std::string picture = encodePng(3, 2, {0xFF0000FFu, 0x00FF0080u});
    server.on("GET", "/broken.png", [](const tests::LoopbackRequest&) {
        tests::LoopbackReply r;
        // This body starts like a PNG, so it gets past the check that turns away the HTML page and
        // fails only at decoding.
        r.body = pngHeader(64, 32) + std::string(100, 'x'); // a PNG header over nonsense
        return r;
    });
    server.on("GET", "/banner@en.png", [&](const tests::LoopbackRequest&) {
        tests::LoopbackReply r;
        r.body = picture;
        r.contentType = "image/png";
        return r;
    });
    server.on("GET", "/page.html", [](const tests::LoopbackRequest&) {
        tests::LoopbackReply r;
        r.body = "<html></html>";
        return r;
    });
    ASSERT_TRUE(server.start()) << server.error();

    loader->setUrl(server.url("/banner@en.png"));
    EXPECT_EQ(loader->state(), UiLoader::State::Loading);
    waitForLoader();
    ASSERT_EQ(loader->state(), UiLoader::State::Ready) << loader->error();
    ASSERT_NE(loader->image(), nullptr);
    const engine::UiImageData& img = *loader->image();
    EXPECT_EQ(img.format, "png");
    ASSERT_TRUE(img.decoded());
    EXPECT_EQ(img.width, 3);
    EXPECT_EQ(img.height, 2);
    // 3 * 2 pixels of 4 bytes each. The second row begins at byte 3 * 4 = 12, and its alpha 0x80
    // is 128.
    ASSERT_EQ(img.rgba.size(), 24u);
    EXPECT_EQ(std::vector<uint8_t>(img.rgba.begin(), img.rgba.begin() + 4),
              (std::vector<uint8_t>{255, 0, 0, 255}));
    EXPECT_EQ(std::vector<uint8_t>(img.rgba.begin() + 12, img.rgba.begin() + 16),
              (std::vector<uint8_t>{0, 255, 0, 128}));
    EXPECT_EQ(loader->contentSize(), glm::vec2(3, 2));
    const auto& list = root().buildDrawList();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].image, loader->image());
    EXPECT_EQ(list[0].size, glm::vec2(3, 2));

    const struct {
        const char* path;
        const char* error;
    } failures[] = {{"/missing.png", "HTTP status 404"},
                    {"/page.html", "not a PNG or JPEG picture"},
                    {"/broken.png", "cannot decode the picture"}};
    // The first round starts with the banner still loaded, so the null image also shows that a
    // failure drops the previous picture.
    for (const auto& f : failures) {
        SCOPED_TRACE(f.path);
        loader->setUrl(server.url(f.path));
        waitForLoader();
        EXPECT_EQ(loader->state(), UiLoader::State::Failed);
        EXPECT_NE(loader->error().find(f.error), std::string::npos) << loader->error();
        EXPECT_EQ(loader->image(), nullptr);
    }
    EXPECT_TRUE(logged("could not load"));

    // Disposed before the answer: the answer finds nothing to fill.
    loader->setUrl(server.url("/banner@en.png"));
    loader->dispose();
    // Frames run until the client has nothing pending; without this wait the check below could
    // pass before the answer had arrived.
    for (int i = 0; i < 600 && engine().http().pendingCount() > 0; ++i)
        runFrames(1);
    EXPECT_EQ(loader->image(), nullptr);
}

TEST_F(UiLoaderTest, AnAnswerForAnEarlierAddressIsIgnored) {
    std::vector<std::pair<std::string, UiLoader::WebDone>> pending;
    // Takes the place of the HTTP client and only stores the callbacks, so the test decides in
    // which order the answers come.
    UiLoader::setWebLoader(
        [&](const std::string& url, UiLoader::WebDone done) { pending.emplace_back(url, done); });
    loader->setUrl("https://a.example/one.png");
    loader->setUrl("https://a.example/two.png");
    ASSERT_EQ(pending.size(), 2u);
    auto image = std::make_shared<engine::UiImageData>();
    image->width = 5;
    image->height = 5;
    pending[0].second(image, {}); // the first answer comes late
    // Both callbacks deliver the same image, so only the request they belong to tells them apart.
    EXPECT_EQ(loader->state(), UiLoader::State::Loading);
    pending[1].second(image, {});
    EXPECT_EQ(loader->state(), UiLoader::State::Ready);
    EXPECT_EQ(loader->image(), image);
}

} // namespace
