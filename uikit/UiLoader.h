// A loader shows what a URL names, fitted into its box:
//   "ui://<package>/<item>"  an image item (picture or shape) or a component item, which becomes
//                            the loader's one child (component());
//   "http://..." or "https://..."  a picture from the web, fetched by the web loader (by default
//                            a GET through the engine's HttpClient, decoded to pixels by
//                            engine::ImageLoader) and carried in the draw list as
//                            engine::UiImageData.
// Every URL first passes the URL filter (the program's language swap) when one is set.
// Fitting: None (natural size), Scale (fits inside, proportions kept), ScaleFree (fills the box),
// ScaleMatchHeight / ScaleMatchWidth (that side fills, proportions kept); placed by the alignment.
// With autoSize and fill None the box takes the content's natural size.
// A loader takes no touches itself; a component it shows does.
#pragma once

#include "engine/render/UiDrawList.h"
#include "uikit/UiComponent.h"
#include "uikit/UiShape.h"
#include "uikit/UiTextLayout.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace uikit {

enum class UiLoaderFill { None, Scale, ScaleFree, ScaleMatchHeight, ScaleMatchWidth };

class UiLoader : public UiComponent {
public:
    enum class State { Empty, Loading, Ready, Failed };
    using WebDone = std::function<void(std::shared_ptr<const engine::UiImageData> image, std::string error)>;
    // Fetches `url` and calls `done` once, on the main thread (null image and an error text on
    // failure). `done` may be called after the loader is gone: it checks.
    using WebLoader = std::function<void(const std::string& url, WebDone done)>;
    using UrlFilter = std::function<std::string(std::string_view url)>;

    // Process-wide hooks (reset with engine::StaticState).
    static void setUrlFilter(UrlFilter filter);
    static void setWebLoader(WebLoader loader);
    // The default web loader: an HTTP GET through Engine::get().http() (10 s time-out); only PNG
    // and JPEG are accepted (recognised by their header, whatever the server calls them), and
    // decoded to pixels.
    static void fetchWithEngine(const std::string& url, WebDone done);

    UiLoader();

    [[nodiscard]] const std::string& url() const { return url_; }
    void setUrl(std::string_view url);
    [[nodiscard]] std::string icon() const override { return url_; }
    void setIcon(std::string_view url) override { setUrl(url); }
    // Shows a picture given directly (the URL is cleared).
    void setImage(std::shared_ptr<const engine::UiImageData> image);

    [[nodiscard]] UiLoaderFill fill() const { return fill_; }
    void setFill(UiLoaderFill fill);
    [[nodiscard]] engine::UiTextAlign align() const { return align_; }
    void setAlign(engine::UiTextAlign align);
    [[nodiscard]] UiVertAlign verticalAlign() const { return verticalAlign_; }
    void setVerticalAlign(UiVertAlign align);
    [[nodiscard]] bool autoSize() const { return autoSize_; }
    void setAutoSize(bool autoSize);
    [[nodiscard]] glm::vec4 color() const { return color_; }
    void setColor(glm::vec4 color) { color_ = color; }
    [[nodiscard]] const engine::UiFill& imageFill() const { return imageFill_; }
    void setImageFill(const engine::UiFill& fill) { imageFill_ = fill; }

    [[nodiscard]] State state() const { return state_; }
    // Why the last load failed.
    [[nodiscard]] const std::string& error() const { return error_; }
    // The component shown, or null.
    [[nodiscard]] UiComponent* component() const;
    // The downloaded (or given) picture, or null.
    [[nodiscard]] const std::shared_ptr<const engine::UiImageData>& image() const { return image_; }
    // The content's natural size (0 when empty).
    [[nodiscard]] glm::vec2 contentSize() const { return natural_; }
    // Where the content is drawn in the box, after fitting.
    struct ContentBox {
        glm::vec2 position{0.0f};
        glm::vec2 size{0.0f};
    };
    [[nodiscard]] ContentBox contentBox() const;

    [[nodiscard]] UiObject* hitTest(glm::vec2 local) override;

protected:
    void drawContent(UiDrawContext& ctx) const override;
    void onSizeChanged(glm::vec2 oldSize) override;
    void onDispose() override;

private:
    void clearContent();
    void load(const std::string& url);
    void contentArrived(glm::vec2 naturalSize);
    void placeContent();

    std::string url_;
    UiLoaderFill fill_ = UiLoaderFill::None;
    engine::UiTextAlign align_ = engine::UiTextAlign::Left;
    UiVertAlign verticalAlign_ = UiVertAlign::Top;
    bool autoSize_ = false;
    glm::vec4 color_{1.0f};
    engine::UiFill imageFill_;

    State state_ = State::Empty;
    std::string error_;
    glm::vec2 natural_{0.0f};
    std::optional<UiShape> shape_; // an image item made of a shape
    std::string texturePath_;      // an image item's picture file
    std::shared_ptr<const engine::UiImageData> image_;
    std::shared_ptr<UiComponent> component_;
    uint64_t request_ = 0; // which web request may still fill this loader
    bool placing_ = false;
};

} // namespace uikit
