/*
 * Empty defaults: a request that ends here sends nothing, so no result message follows.
 */
#include "game/sdk/SocialBase.h"

namespace Qs {

SocialBase::~SocialBase() = default;

void SocialBase::Login(int) {}
void SocialBase::GetUserInfo(int) {}

} // namespace Qs
