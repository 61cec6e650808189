/*
 * Builds a new loader or image to match the source's own type, carries over what it shows and how,
 * and returns null for any other type. Name, size and the touch setting are then applied in one
 * place for both kinds. The new object is put in no parent, so it lives only as long as the caller
 * holds it or adds it somewhere.
 */
#include "game/ui/PictureCopy.h"

#include "uikit/UiImage.h"
#include "uikit/UiLoader.h"
#include "uikit/UiObject.h"

#include <utility>

namespace Tankorb {

std::shared_ptr<uikit::UiObject> PictureCopy::Of(uikit::UiObject& source) {
    std::shared_ptr<uikit::UiObject> copy;
    if (auto* loader = source.as<uikit::UiLoader>()) {
        auto l = std::make_shared<uikit::UiLoader>();
        l->setFill(loader->fill());
        l->setAlign(loader->align());
        l->setVerticalAlign(loader->verticalAlign());
        l->setColor(loader->color());
        l->setImageFill(loader->imageFill());
        l->setSize(source.size()); // before the URL: the content is fitted into this box
        // A loader whose image was set directly has no URL to load from, so the image itself is
        // handed on.
        if (loader->image() && loader->url().empty())
            l->setImage(loader->image());
        else
            l->setUrl(loader->url());
        copy = std::move(l);
    } else if (auto* image = source.as<uikit::UiImage>()) {
        auto i = std::make_shared<uikit::UiImage>();
        if (!image->texturePath().empty())
            i->setTexture(image->texturePath());
        else if (image->shape())
            i->setShape(*image->shape());
        i->setColor(image->color());
        i->setFill(image->fill());
        copy = std::move(i);
    } else {
        return nullptr;
    }
    copy->setName(source.name() + "_copy");
    copy->setSize(source.size());
    copy->setTouchable(false);
    return copy;
}

} // namespace Tankorb
