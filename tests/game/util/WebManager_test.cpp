// Web pictures through the engine's HTTP client, against a loopback server: the decoded image, the
// placeholder after a failure, and the UI loaders fetching through the live instance.
#include "game/util/WebManager.h"

#include "engine/render/UiDrawList.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestImages.h"
#include "support/UiFixture.h"
#include "uikit/UiLoader.h"

#include <gtest/gtest.h>

namespace Tankorb {
namespace {

// Each test starts with a running loopback server that has one good and one bad picture route, and
// with a WebManager living on an object in the scene.
class WebManagerTest : public testsupport::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // Six pixels of four bytes, 24 in all. Width and height differ, so a decoder that swapped
        // them would fail the size checks.
        std::vector<uint8_t> rgba(3 * 2 * 4, 200);
        ASSERT_EQ(testsupport::writePng(tempDir() / "pic.png", 3, 2, rgba), "");
        // The handler below copies these bytes into its closure, because it answers after SetUp
        // has returned and on a server thread.
        std::string png = testsupport::readBytes(tempDir() / "pic.png");
        server.on("GET", "/pic.png", [png](const tests::LoopbackRequest&) {
            tests::LoopbackReply r;
            r.body = png;
            r.contentType = "image/png";
            return r;
        });
        // The route exists but its body is no image, so this failure comes from decoding rather
        // than from a missing path.
        server.on("GET", "/text.png", [](const tests::LoopbackRequest&) {
            tests::LoopbackReply r;
            r.body = "not a picture";
            return r;
        });
        ASSERT_TRUE(server.start()) << server.error();
        web = &scene().createObject("WebManager").addBehaviour<WebManager>();
    }
    // Frames until `done` holds (the loopback server answers on its own threads).
    template <typename F>
    void runUntil(F done) {
        // The condition is tested before each frame, so nothing runs if it already holds, and the
        // wait gives up after 600 frames. The assertion below then leaves only this helper; the
        // calling test carries on.
        for (int i = 0; i < 600 && !done(); ++i)
            runFrames(1);
        ASSERT_TRUE(done());
    }
    tests::LoopbackHttpServer server;
    // Not owned: the scene object holds the component, so the pointer is good only until that
    // object is destroyed.
    WebManager* web = nullptr;
};

TEST_F(WebManagerTest, ADownloadedPictureArrivesDecodedAndTheAddressIsLogged) {
    EXPECT_EQ(WebManager::getInst(), web);
    WebManager::Texture got;
    bool called = false;
    web->loadURLImg(server.url("/pic.png"), [&](WebManager::Texture t) {
        called = true;
        got = std::move(t);
    });
    EXPECT_FALSE(called); // on a later frame, not inside the call
    runUntil([&] { return called; });
    // Stops the test here if no picture came, since the next lines dereference it.
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->width, 3);
    EXPECT_EQ(got->height, 2);
    EXPECT_TRUE(got->decoded());
    EXPECT_TRUE(logged("loadURLImg " + server.url("/pic.png")));
}

TEST_F(WebManagerTest, FailedDownloadsLogTheErrorAndHandOverThePlaceholder) {
    // Three ways to fail: a path with no handler, a body that is not an image, and an address
    // outside this server.
    const std::string urls[] = {server.url("/missing.png"), server.url("/text.png"),
                                "http://127.0.0.1:9/x.png"};
    for (const std::string& url : urls) {
        WebManager::Texture got;
        bool called = false;
        web->loadURLImg(url, [&](WebManager::Texture t) {
            called = true;
            got = std::move(t);
        });
        runUntil([&] { return called; });
        EXPECT_EQ(got, WebManager::PlaceholderTexture()) << url;
        EXPECT_TRUE(logged("loadURLImg failed " + url)) << url;
    }
    auto placeholder = WebManager::PlaceholderTexture();
    EXPECT_EQ(placeholder->rgba.size(), size_t(placeholder->width * placeholder->height * 4));
}

TEST_F(WebManagerTest, UiLoadersFetchThroughTheLiveInstanceUntilItGoes) {
    // Loaders are shared objects: a download reaches only a loader that still exists.
    auto goodPtr = std::make_shared<uikit::UiLoader>();
    auto badPtr = std::make_shared<uikit::UiLoader>();
    uikit::UiLoader& good = *goodPtr;
    uikit::UiLoader& bad = *badPtr;
    good.setUrl(server.url("/pic.png"));
    bad.setUrl(server.url("/missing.png"));
    runUntil([&] {
        // Waits for both loaders to leave Loading, not for Ready, because the bad one ends in
        // Failed.
        return good.state() != uikit::UiLoader::State::Loading &&
               bad.state() != uikit::UiLoader::State::Loading;
    });
    EXPECT_EQ(good.state(), uikit::UiLoader::State::Ready);
    EXPECT_EQ(good.contentSize(), glm::vec2(3, 2));
    EXPECT_EQ(bad.state(), uikit::UiLoader::State::Failed); // a loader shows nothing, not the placeholder
    EXPECT_TRUE(logged("loadURLImg " + server.url("/pic.png")));

    scene().destroy(web->gameObject());
    runFrames(1);
    EXPECT_EQ(WebManager::getInst(), nullptr);
    // The earlier downloads logged the same words, which would otherwise make the last check fail.
    clearLog();
    auto afterPtr = std::make_shared<uikit::UiLoader>();
    uikit::UiLoader& after = *afterPtr;
    after.setUrl(server.url("/pic.png"));
    runUntil([&] { return after.state() != uikit::UiLoader::State::Loading; });
    EXPECT_EQ(after.state(), uikit::UiLoader::State::Ready); // the toolkit's own fetch again
    EXPECT_FALSE(logged("loadURLImg"));
}

} // namespace
} // namespace Tankorb
