// A copy of a picture on screen (a loader or an image): the same picture, fill, tint and size,
// not in any parent and taking no touches, for effects that fly copies of it around (diamonds
// into the currency bar, a bottle into the lab's counter). Where it stands is the caller's.
#pragma once

#include <memory>

namespace uikit {
class UiObject;
}

namespace Tankorb {

class PictureCopy {
public:
    // Null when `source` shows no picture (neither a loader nor an image). Named after the
    // source with "_copy".
    [[nodiscard]] static std::shared_ptr<uikit::UiObject> Of(uikit::UiObject& source);
};

} // namespace Tankorb
