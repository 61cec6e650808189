// The analytics manager (the behaviour on the scene object "TjManager"). It only holds the
// platform implementation: TJUtils calls Interface() directly.
#pragma once

#include "game/sdk/TjBase.h"
#include "game/sdk/extend/MonoSingleton.h"

namespace Qs {

class TjManager : public Extend::MonoSingleton<TjManager, TjBase> {};

} // namespace Qs
