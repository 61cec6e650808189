// Makes UI objects from package items: a component item becomes a tree (children, controllers,
// gears, groups, relations, transitions, extension settings, texts from UiTranslation), an image
// item an image. Circular component references are refused (logged), as are items that failed to
// parse.
#pragma once

#include "uikit/UiObject.h"

#include <memory>

namespace uikit {

struct UiPackageItem;

class UiBuilder {
public:
    [[nodiscard]] static UiObjectPtr build(const std::shared_ptr<const UiPackageItem>& item);
};

} // namespace uikit
