// Web pictures for the UI: downloads an image over the engine's HTTP client and hands it over as a
// texture. Lives on the controller's object (kept across scene loads); while it lives, the UI
// toolkit's loaders fetch every web address through it (after the language swap).
#pragma once

#include "engine/scene/Behaviour.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {
struct UiImageData;
}

namespace Tankorb {

class WebManager : public engine::Behaviour {
public:
    using Texture = std::shared_ptr<const engine::UiImageData>;
    // Receives the image, or the placeholder for a failed download.
    using FinishFun = std::function<void(Texture texture)>;
    // Receives the image, or null and the reason.
    using FetchDone = std::function<void(Texture texture, std::string error)>;

    // The live instance, or null.
    [[nodiscard]] static WebManager* getInst();

    // Becomes the instance and takes over the UI loaders' web fetching.
    void awake() override;
    void onDestroy() override;

    // Logs the address and downloads it; when the request ends, logs the error text if there is
    // one and calls finishFun with the picture, or after a failure with PlaceholderTexture().
    // finishFun runs on the main thread when the engine polls the request (a later frame).
    void loadURLImg(const std::string& url, FinishFun finishFun);
    // The same download for the UI loaders: a failure hands null and the error text.
    static void Fetch(const std::string& url, FetchDone done);

    // The picture handed over for a failed download: 8 x 8 pixels in a magenta and black check.
    [[nodiscard]] static Texture PlaceholderTexture();
};

} // namespace Tankorb
