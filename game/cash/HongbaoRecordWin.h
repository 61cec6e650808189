// The withdrawal history ("HongbaoRecordWinUI", top-most layer, modal, no animations): one row per
// record of the cash server's last answer (HongbaoData::tixianRecords) with its date ("time"),
// amount ("jine") and description ("desc"), as they came; controller "noRecord" 1 when there is
// none.
#pragma once

#include "game/ui/BaseWindow.h"

namespace Tankorb {

class HongbaoRecordWin : public BaseWindow {
public:
    HongbaoRecordWin();

private:
    void onUIComplete();
};

} // namespace Tankorb
