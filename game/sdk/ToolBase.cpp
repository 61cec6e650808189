/*
 * Empty defaults, so a subclass overrides just the tools its platform has.
 */
#include "game/sdk/ToolBase.h"

namespace Qs {

ToolBase::~ToolBase() = default;

void ToolBase::ShockPhone() {}
void ToolBase::ApplicationExit() {}
void ToolBase::SetKeyEnable() {}

} // namespace Qs
