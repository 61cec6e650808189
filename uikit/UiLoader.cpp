/*
 * Turns a URL or a given picture into content, which is a package shape or texture, a child
 * component or decoded pixels, and fits it into the loader's box. setUrl and setImage first drop
 * the old content through clearContent; load then picks the route by the start of the address, and
 * each route that succeeds ends in contentArrived, which records the natural size, may resize the
 * box and places a child component. Shapes and pictures get no stored place: drawContent asks
 * contentBox at each draw. A web answer comes later, and request_ decides whether it still counts.
 */
#include "uikit/UiLoader.h"

#include "engine/runtime/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/StaticState.h"
#include "engine/net/HttpClient.h"
#include "engine/render/ImageLoader.h"
#include "uikit/UiDrawContext.h"
#include "uikit/UiImageProbe.h"
#include "uikit/UiPackage.h"
#include "uikit/UiPackageItem.h"

#include <algorithm>
#include <cctype>
#include <glm/common.hpp>

namespace uikit {
namespace {

struct Hooks {
    UiLoader::UrlFilter filter;
    UiLoader::WebLoader web;
};

Hooks& hooks() {
    // Built on first use, so a call made during the static initialisation of another file finds it
    // ready.
    static Hooks h;
    return h;
}

// Assigning an empty Hooks drops both functions; load then uses addresses as they are and
// fetchWithEngine for the web.
engine::StaticState::Registrar gReset{[] { hooks() = Hooks{}; }};

bool startsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i])
            return false;
    return true;
}

} // namespace

void UiLoader::setUrlFilter(UrlFilter filter) {
    hooks().filter = std::move(filter);
}

void UiLoader::setWebLoader(WebLoader loader) {
    hooks().web = std::move(loader);
}

// Each failure reports through done and returns, so done is not called twice. Without an engine it
// runs before this function returns.
void UiLoader::fetchWithEngine(const std::string& url, WebDone done) {
    if (!engine::Engine::exists()) {
        done(nullptr, "no engine to fetch " + url + " with");
        return;
    }
    engine::HttpRequest req;
    req.url = url;
    req.timeoutMs = 10000;
    req.followRedirects = true;
    engine::Engine::get().http().start(std::move(req), [done, url](const engine::HttpResponse& r) {
        if (!r.ok) {
            done(nullptr, r.error.empty() ? "the request failed" : r.error);
            return;
        }
        if (!r.succeeded()) {
            done(nullptr, "HTTP status " + std::to_string(r.status));
            return;
        }
        // The format found in the bytes also tells the decoder what to expect, so an empty one
        // ends the work here.
        const UiImageProbe::Info info = UiImageProbe::probe(r.body);
        if (info.format.empty()) {
            done(nullptr, "not a PNG or JPEG picture: " + url);
            return;
        }
        std::string why;
        std::optional<engine::DecodedImage> decoded = engine::ImageLoader::decode(r.body, info.format, &why);
        if (!decoded) {
            done(nullptr, why + ": " + url);
            return;
        }
        auto image = std::make_shared<engine::UiImageData>();
        image->format = info.format;
        image->width = decoded->width;
        image->height = decoded->height;
        image->rgba = std::move(decoded->rgba);
        done(std::move(image), {});
    });
}

UiLoader::UiLoader() {
    setHitSelf(false);
}

// Setting the address already held does nothing, even while it is loading, but after a failure it
// tries again. The comparison uses the address before filtering.
void UiLoader::setUrl(std::string_view url) {
    if (url == url_ && state_ != State::Failed)
        return;
    url_ = url;
    clearContent();
    if (url_.empty())
        return;
    // url_ keeps the address the program gave; only load sees what the filter made of it.
    load(hooks().filter ? hooks().filter(url_) : url_);
}

void UiLoader::setImage(std::shared_ptr<const engine::UiImageData> image) {
    // With url_ emptied, setting the former address again later counts as a change and loads it.
    url_.clear();
    clearContent();
    if (!image)
        return;
    image_ = std::move(image);
    state_ = State::Ready;
    contentArrived(glm::vec2(image_->width, image_->height));
}

void UiLoader::clearContent() {
    ++request_; // a web answer still on its way no longer applies
    if (component_) {
        // dispose also takes the component out of this loader's children; dropping the pointer
        // alone would leave it there.
        component_->dispose();
        component_.reset();
    }
    shape_.reset();
    texturePath_.clear();
    image_.reset();
    natural_ = glm::vec2(0.0f);
    state_ = State::Empty;
    error_.clear();
}

// Expects clearContent to have run: each route fills only its own content field and leaves the
// others alone.
void UiLoader::load(const std::string& url) {
    if (startsWithNoCase(url, "ui://")) {
        const UiPackageItem* item = UiPackage::getItemByUrl(url);
        if (!item) {
            state_ = State::Failed;
            error_ = "no package item " + url;
            engine::logf("UI loader \"{}\": {}", name(), error_);
            return;
        }
        if (item->type == UiItemType::Image) {
            if (item->shape)
                shape_ = item->shape;
            else
                texturePath_ = item->texturePath;
            state_ = State::Ready;
            contentArrived(item->size);
            return;
        }
        if (item->type == UiItemType::Component) {
            UiObjectPtr obj = UiPackage::createObjectFromUrl(url);
            // The cast gives null both for a failed build and for an object that is no component,
            // so one test covers both.
            auto comp = std::dynamic_pointer_cast<UiComponent>(obj);
            if (!comp) {
                state_ = State::Failed;
                error_ = "cannot build " + url;
                return;
            }
            component_ = comp;
            addChild(comp);
            state_ = State::Ready;
            contentArrived(comp->size());
            return;
        }
        state_ = State::Failed;
        error_ = url + " is a sound, not something to show";
        engine::logf("UI loader \"{}\": {}", name(), error_);
        return;
    }
    if (startsWithNoCase(url, "http://") || startsWithNoCase(url, "https://")) {
        // Set before the fetch starts, since the answer may come at once and would otherwise be
        // overwritten with Loading.
        state_ = State::Loading;
        // On a new loader, the first web URL takes request_ to 1 in clearContent and to 2 here. A
        // second one makes it 3 and then 4, so the late answer carrying 2 is dropped.
        const uint64_t request = ++request_;
        // A weak pointer lets the loader die while the fetch is under way; the answer then finds
        // nothing and returns.
        std::weak_ptr<UiObject> weak = weak_from_this();
        WebDone done = [weak, request](std::shared_ptr<const engine::UiImageData> image, std::string error) {
            auto self = weak.lock();
            auto* loader = self ? self->as<UiLoader>() : nullptr;
            if (!loader || loader->isDisposed() || loader->request_ != request)
                return;
            if (!image) {
                loader->state_ = State::Failed;
                loader->error_ = std::move(error);
                engine::logf("UI loader \"{}\" could not load {}: {}", loader->name(), loader->url_,
                             loader->error_);
                return;
            }
            loader->image_ = std::move(image);
            loader->state_ = State::Ready;
            loader->contentArrived(glm::vec2(loader->image_->width, loader->image_->height));
        };
        if (hooks().web)
            hooks().web(url, std::move(done));
        else
            fetchWithEngine(url, std::move(done));
        return;
    }
    state_ = State::Failed;
    error_ = "not a package or web address: " + url;
    engine::logf("UI loader \"{}\": {}", name(), error_);
}

void UiLoader::contentArrived(glm::vec2 naturalSize) {
    natural_ = naturalSize;
    if (autoSize_ && fill_ == UiLoaderFill::None && natural_.x > 0.0f && natural_.y > 0.0f) {
        // Keeps onSizeChanged from placing the content during setSize; the call below does it
        // once, even when the size did not change.
        placing_ = true;
        setSize(natural_);
        placing_ = false;
    }
    placeContent();
}

UiComponent* UiLoader::component() const {
    return component_.get();
}

// Only a child component has to be placed again here; shapes and pictures follow the new setting
// at their next draw. The same goes for both alignments.
void UiLoader::setFill(UiLoaderFill fill) {
    fill_ = fill;
    placeContent();
}

void UiLoader::setAlign(engine::UiTextAlign align) {
    align_ = align;
    placeContent();
}

void UiLoader::setVerticalAlign(UiVertAlign align) {
    verticalAlign_ = align;
    placeContent();
}

void UiLoader::setAutoSize(bool autoSize) {
    autoSize_ = autoSize;
    // Replays the arrival with the stored size, so content already shown resizes the box now. An
    // empty loader has size 0 and keeps its box.
    if (autoSize)
        contentArrived(natural_);
}

// For a 200x100 box and 50x50 content, Scale takes min(4, 2) = 2 and gives 100x100, which Center
// puts at x = 50. ScaleMatchWidth takes 4 and gives 200x200, which Middle puts at y = -50, hanging
// over equally above and below.
UiLoader::ContentBox UiLoader::contentBox() const {
    ContentBox b;
    const glm::vec2 box = size();
    glm::vec2 n = natural_;
    if (n.x <= 0.0f || n.y <= 0.0f)
        n = box; // a picture of unknown size fills the box
    switch (fill_) {
    case UiLoaderFill::None:
        b.size = n;
        break;
    case UiLoaderFill::Scale:
        b.size = n * std::min(box.x / n.x, box.y / n.y);
        break;
    case UiLoaderFill::ScaleFree:
        b.size = box;
        break;
    case UiLoaderFill::ScaleMatchHeight:
        b.size = n * (box.y / n.y);
        break;
    case UiLoaderFill::ScaleMatchWidth:
        b.size = n * (box.x / n.x);
        break;
    }
    // Written as a negation to catch NaN too: with no natural size and an empty box, the divisions
    // above are 0/0, and a plain "< 0" test would let that through.
    if (!(b.size.x >= 0.0f) || !(b.size.y >= 0.0f))
        b.size = glm::vec2(0.0f);
    const float hf = align_ == engine::UiTextAlign::Left     ? 0.0f
                     : align_ == engine::UiTextAlign::Center ? 0.5f
                                                             : 1.0f;
    const float vf = verticalAlign_ == UiVertAlign::Top      ? 0.0f
                     : verticalAlign_ == UiVertAlign::Middle ? 0.5f
                                                             : 1.0f;
    b.position = (box - b.size) * glm::vec2(hf, vf);
    return b;
}

void UiLoader::placeContent() {
    if (!component_)
        return;
    const ContentBox b = contentBox();
    const glm::vec2 n = component_->size();
    component_->setPosition(b.position);
    // The child is scaled, not resized, so its own layout stays as built. A side of 0 would divide
    // by zero, hence the scale of 1.
    component_->setScale(n.x > 0.0f && n.y > 0.0f ? b.size / n : glm::vec2(1.0f));
}

void UiLoader::onSizeChanged(glm::vec2 oldSize) {
    UiComponent::onSizeChanged(oldSize);
    if (!placing_)
        placeContent();
}

UiObject* UiLoader::hitTest(glm::vec2 local) {
    UiObject* hit = UiComponent::hitTest(local);
    // Only children can be hit, even if hitSelf is switched on later.
    return hit == this ? nullptr : hit;
}

void UiLoader::drawContent(UiDrawContext& ctx) const {
    // A component draws itself as a child, so nothing is drawn for it here.
    if (component_ || state_ != State::Ready)
        return;
    const ContentBox b = contentBox();
    if (shape_) {
        engine::UiDrawCommand& c =
            ctx.box(engine::UiDrawKind::Rect, b.position, b.size, shape_->color * color_);
        const float px = ctx.pixelScale();
        c.radius = shape_->radius * px;
        c.borderWidth = shape_->borderWidth * px;
        c.borderColor = shape_->borderColor;
        // color_ tints the fill and the gradient's end but not the border, which takes only the
        // context's alpha.
        c.borderColor.a *= ctx.alpha();
        c.gradient = shape_->gradient;
        c.gradientVertical = shape_->gradientVertical;
        c.gradientEnd = shape_->gradientEnd * color_;
        c.gradientEnd.a *= ctx.alpha();
        c.fill = imageFill_;
        return;
    }
    if (texturePath_.empty() && !image_)
        return;
    engine::UiDrawCommand& c = ctx.box(engine::UiDrawKind::Image, b.position, b.size, color_);
    c.texturePath = texturePath_;
    c.image = image_;
    c.fill = imageFill_;
}

void UiLoader::onDispose() {
    // Makes a web answer still under way stale, as clearContent does.
    ++request_;
    UiComponent::onDispose();
    component_.reset();
}

} // namespace uikit
