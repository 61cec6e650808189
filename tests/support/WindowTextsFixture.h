// The fixture of the tests that lay a window's texts out as the game draws them: the service UI
// fixture with the real fonts measuring text, the UI package, the configuration tables and the
// game's strings loaded. field() builds a package item and finds one of its text fields.
#pragma once

#include "engine/text/TextRasterizer.h"
#include "support/ServiceUiFixture.h"
#include "uikit/UiObject.h"

#include <memory>
#include <vector>

namespace uikit {
class UiTextField;
}

namespace testsupport {

class WindowTextsFixture : public ServiceUiFixture {
protected:
    void SetUp() override;
    void TearDown() override;
    // The font a text field without one of its own measures with.
    [[nodiscard]] virtual const char* defaultFont() const { return "DIN-Medium"; }

    // The text field at `path` of a freshly built `item` (the item itself for an empty path; a
    // label's or button's title field too), the item `width` wide when given.
    const uikit::UiTextField* field(const char* item, const char* path, float width = 0.0f);

    std::unique_ptr<engine::TextRasterizer> raster;
    std::vector<uikit::UiObjectPtr> built;
};

} // namespace testsupport
