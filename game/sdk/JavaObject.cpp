#include "game/sdk/JavaObject.h"

namespace Qs {

JavaObject::~JavaObject() = default;

} // namespace Qs
