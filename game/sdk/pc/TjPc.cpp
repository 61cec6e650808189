/*
 * Only registers a factory for itself; other behaviour comes from TjBase unchanged.
 */
#include "game/sdk/pc/TjPc.h"

#include "game/sdk/extend/SingletonInterfaceExtend.h"

namespace Qs {

void TjPc::Register() {
    Extend::SingletonInterfaceExtend::Register<TjBase>("Qs.TjPc", [] { return std::make_unique<TjPc>(); });
}

} // namespace Qs
