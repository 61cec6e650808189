/*
 * Supplies the neutral defaults of the platform interface: opening and closing do nothing, and
 * both queries answer false.
 */
#include "game/sdk/ADBase.h"

namespace Qs {

ADBase::~ADBase() = default;

void ADBase::OpenAd(std::string_view) {}
void ADBase::OpenAd(std::string_view, int, int, int, int) {}
void ADBase::CloseAd(std::string_view) {}
bool ADBase::IsAdReady(std::string_view) {
    return false;
}
bool ADBase::IsAdBeOpenInLevel(std::string_view, int) {
    return false;
}

} // namespace Qs
