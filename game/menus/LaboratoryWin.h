// The laboratory window: the labs in a carousel, the lab in use, and the start of a locked lab's
// activation. While a lab is being activated it opens the task screen instead. `inst` is the
// open window (the tutorial looks for it).
#pragma once

#include "game/ui/BaseWindow.h"

namespace Tankorb {

class LaboratoryWin : public BaseWindow {
public:
    LaboratoryWin();
    ~LaboratoryWin() override;

    static inline LaboratoryWin* inst = nullptr;
};

} // namespace Tankorb
