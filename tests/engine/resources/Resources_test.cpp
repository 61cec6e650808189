// Resources: templates by path (missing -> null, malformed -> error with file and position),
// clips, text, and asynchronous loads that complete on a later frame, never the same one.
#include "support/EngineFixture.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Time.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Template.h"

#include <gmock/gmock.h>

using testing::HasSubstr;

namespace {

// Writes small asset files, loads them through Resources and checks what the caller gets back.
// Direct loads answer at once: a missing file gives a quiet null, a malformed one gives null and a
// log line, and tryLoadTemplate tells the two apart. Asynchronous loads return a request that
// finishes in a later frame, so those tests run frames before reading the asset.
class ResourcesTest : public testsupport::EngineFixture {
protected:
    engine::Resources& res() { return engine().resources(); }

    // A PCM WAV of `seconds` at 8 kHz, 8-bit mono (byte rate 8000).
    std::string wav(double seconds) {
        // One byte per sample, so 2.5 seconds make 20000 bytes.
        uint32_t data = static_cast<uint32_t>(seconds * 8000);
        std::string s = "RIFF";
        // RIFF numbers are little-endian, so the low byte goes first: 8000, or 0x1F40, is written
        // as 40 1F 00 00.
        auto u32 = [&](uint32_t v) {
            for (int i = 0; i < 4; ++i)
                s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
        };
        auto u16 = [&](uint16_t v) {
            s.push_back(static_cast<char>(v & 0xff));
            s.push_back(static_cast<char>(v >> 8));
        };
        // The RIFF size leaves out its own first 8 bytes. The 36 covers "WAVE" (4), the format
        // chunk (8 + 16) and the data chunk's header (8).
        u32(36 + data);
        s += "WAVEfmt ";
        u32(16);
        u16(1);
        u16(1);
        // Sample rate, then byte rate; they are equal because a mono 8-bit sample takes one byte.
        u32(8000);
        u32(8000);
        u16(1);
        u16(8);
        s += "data";
        u32(data);
        // Unsigned 8-bit samples rest at 0x80, so this is silence. Chunks of odd length would need
        // a padding byte; the lengths used here are even.
        s.append(data, '\x80');
        return s;
    }
};

TEST_F(ResourcesTest, TemplatesByPath) {
    writeFile("tankorb/tanks/03.json", R"({"name": "tank3", "children": [{"name": "turret"}]})");
    // The stray word starts on the third line after two spaces, hence the position 3:3 expected
    // below.
    writeFile("tankorb/bad.json", "{\n  \"name\": \"x\",\n  oops\n}");
    auto t = res().loadTemplate("tankorb/tanks/03");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->name(), "tank3");
    EXPECT_THAT(t->source(), HasSubstr("03.json"));
    EXPECT_TRUE(res().loadTemplate("tankorb/tanks/03.json"));

    EXPECT_EQ(res().loadTemplate("tankorb/tanks/99"), nullptr);
    EXPECT_TRUE(res().tryLoadTemplate("tankorb/tanks/99").missing());
    // Has to come before the malformed file is loaded, since that does write to the log.
    EXPECT_TRUE(logLines().empty()) << "a missing asset is not an error";

    auto bad = res().tryLoadTemplate("tankorb/bad");
    EXPECT_FALSE(bad.missing());
    EXPECT_THAT(bad.error, HasSubstr("bad.json:3:3:"));
    EXPECT_EQ(res().loadTemplate("tankorb/bad"), nullptr);
    EXPECT_TRUE(logged("bad.json:3:3:"));
}

TEST_F(ResourcesTest, ClipsCarryNameAndLengthWithoutDecoding) {
    writeFile("tankorb/sounds/bgm.wav", wav(2.5));
    writeFile("tankorb/sounds/junk.wav", "not audio");
    auto clip = res().loadClip("tankorb/sounds/bgm");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name(), "bgm");
    EXPECT_NEAR(clip->length(), 2.5, 1e-9);
    EXPECT_EQ(clip->backendData, nullptr);
    EXPECT_EQ(res().loadClip("tankorb/sounds/none"), nullptr);
    EXPECT_EQ(res().loadClip("tankorb/sounds/junk"), nullptr);
    EXPECT_TRUE(logged("junk.wav: not a readable WAV or Ogg Vorbis file"));
}

TEST_F(ResourcesTest, AsyncLoadsCompleteOnALaterFrame) {
    writeFile("fx/boom.json", R"({"name": "boom"})");
    writeFile("sounds/hit.wav", wav(0.25));
    writeFile("text/kwib.json", R"({"a": 1})");

    auto tmpl = res().loadTemplateAsync("fx/boom");
    auto clip = res().loadClipAsync("sounds/hit");
    auto text = res().loadTextAsync("text/kwib");
    auto missing = res().loadTemplateAsync("fx/none");
    std::shared_ptr<const engine::Template> viaCallback;
    bool called = false;
    // Registered before the request completes; running the frame below is what triggers it.
    tmpl->onLoaded([&](std::shared_ptr<const engine::Template> t) {
        called = true;
        viaCallback = t;
    });
    EXPECT_FALSE(tmpl->isDone());
    runFrames(1);
    // The requests have different asset types, so the loop goes through their common base.
    for (auto* op :
         std::initializer_list<engine::AsyncOperation*>{tmpl.get(), clip.get(), text.get(), missing.get()})
        EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(called);
    EXPECT_EQ(viaCallback, tmpl->asset());
    EXPECT_EQ(tmpl->asset()->name(), "boom");
    EXPECT_NEAR(clip->asset()->length(), 0.25, 1e-9);
    EXPECT_EQ(*text->asset(), R"({"a": 1})");
    // A missing asset counts as success with a null result, so callers must check the asset as
    // well as the state.
    EXPECT_TRUE(missing->succeeded());
    EXPECT_EQ(missing->asset(), nullptr);

    // Asked for inside a frame: still not done by the end of that frame.
    struct Asker : engine::Behaviour {
        std::shared_ptr<engine::ResourceRequest<const engine::Template>> request;
        bool doneSameFrame = false;
        void update() override {
            // Asks only once; a new request in each update would replace the one being watched.
            if (!request)
                request = engine::Engine::get().resources().loadTemplateAsync("fx/boom");
        }
        void lateUpdate() override {
            // One frame has already run, so the asker's first frame is number 2. Running another
            // frame before adding it would skip this check, and doneSameFrame would stay false
            // without proving anything.
            if (request && engine::Engine::get().time().frameCount() == 2)
                doneSameFrame = request->isDone();
        }
    };
    auto& asker = scene().createObject("asker").addBehaviour<Asker>();
    runFrames(1);
    // Makes sure update ran, as the lines below dereference the request.
    ASSERT_TRUE(asker.request);
    EXPECT_FALSE(asker.doneSameFrame);
    EXPECT_FALSE(asker.request->isDone());
    runFrames(1);
    EXPECT_TRUE(asker.request->isDone());
}

TEST_F(ResourcesTest, AMalformedAsyncTemplateFailsWithTheError) {
    writeFile("fx/broken.json", "[1, 2");
    auto r = res().loadTemplateAsync("fx/broken");
    runFrames(1);
    // Unlike a missing file, a malformed one makes the request fail, with the file and line in its
    // error.
    EXPECT_TRUE(r->failed());
    EXPECT_THAT(r->error(), HasSubstr("broken.json:1:"));
    EXPECT_EQ(r->asset(), nullptr);
}

} // namespace
