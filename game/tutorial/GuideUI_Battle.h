// The base of the battle's tutorial overlays: while one is open the HUD's chapter panel (the
// sequencer's progress at the top) is hidden, so the step's words stand alone; it shows again
// when the overlay goes.
#pragma once

#include "game/tutorial/GuideBaseUI.h"

#include <memory>

namespace Tankorb {

class GuideUI_Battle : public GuideBaseUI {
public:
    void Dispose() override;

protected:
    // `chapterPanel`: the HUD's chapter panel (may be null); not owned, watched until it goes.
    explicit GuideUI_Battle(uikit::UiObject* chapterPanel);
    void onUIComlete() override;

private:
    std::weak_ptr<uikit::UiObject> chapterPanel_;
    bool panelHidden_ = false;
};

} // namespace Tankorb
