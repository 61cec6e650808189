#include "game/util/WebManager.h"

#include "engine/core/Log.h"
#include "engine/core/StaticState.h"
#include "engine/render/UiDrawList.h"
#include "uikit/UiLoader.h"

namespace Tankorb {
namespace {

WebManager* liveInstance = nullptr;

engine::StaticState::Registrar resetWeb{[] { liveInstance = nullptr; }};

} // namespace

WebManager* WebManager::getInst() {
    return liveInstance;
}

void WebManager::awake() {
    liveInstance = this;
    // The desktop window keeps the screen from dimming while it is open (SDL disables the screen
    // saver for its windows); a phone's screen time-out has no counterpart in the engine yet.
    uikit::UiLoader::setWebLoader([](const std::string& url, uikit::UiLoader::WebDone done) {
        Fetch(url, [done = std::move(done)](Texture texture, std::string error) {
            done(std::move(texture), std::move(error));
        });
    });
}

void WebManager::onDestroy() {
    if (liveInstance != this)
        return;
    liveInstance = nullptr;
    uikit::UiLoader::setWebLoader(nullptr); // the toolkit's own fetching again
}

void WebManager::Fetch(const std::string& url, FetchDone done) {
    engine::log("loadURLImg " + url);
    // The toolkit's fetch is the engine's HTTP client (frame-polled GET, PNG and JPEG decoded to
    // pixels): one download path for every web picture.
    uikit::UiLoader::fetchWithEngine(
        url,
        [url, done = std::move(done)](std::shared_ptr<const engine::UiImageData> image, std::string error) {
            if (!error.empty())
                engine::log("loadURLImg failed " + url + " : " + error);
            if (done)
                done(std::move(image), std::move(error));
        });
}

void WebManager::loadURLImg(const std::string& url, FinishFun finishFun) {
    Fetch(url, [finishFun = std::move(finishFun)](Texture texture, const std::string&) {
        if (finishFun)
            finishFun(texture ? std::move(texture) : PlaceholderTexture());
    });
}

WebManager::Texture WebManager::PlaceholderTexture() {
    static const Texture placeholder = [] {
        auto image = std::make_shared<engine::UiImageData>();
        image->width = 8;
        image->height = 8;
        image->rgba.reserve(8 * 8 * 4);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                bool magenta = ((x / 4) + (y / 4)) % 2 == 0;
                image->rgba.insert(image->rgba.end(),
                                   {uint8_t(magenta ? 255 : 0), 0, uint8_t(magenta ? 255 : 0), 255});
            }
        return image;
    }();
    return placeholder;
}

} // namespace Tankorb
