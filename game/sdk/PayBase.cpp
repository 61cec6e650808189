/*
 * Answers for platforms without an exit dialog: unsupported, and opening does nothing.
 */
#include "game/sdk/PayBase.h"

namespace Qs {

PayBase::~PayBase() = default;

bool PayBase::IsSupportExit() {
    return false;
}
void PayBase::OpenExitGame() {}

} // namespace Qs
