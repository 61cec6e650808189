/*
 * Empty defaults for the analytics events: an implementation that leaves one of these methods out
 * drops that event silently, with no log line.
 */
#include "game/sdk/TjBase.h"

namespace Qs {

TjBase::~TjBase() = default;

void TjBase::TJCustomEvent(std::string_view) {}
void TjBase::TJCustomEvent(std::string_view, std::string_view) {}
void TjBase::TJCustomEvent(std::string_view, const JavaStringMap&) {}
void TjBase::StartLevel(std::string_view) {}
void TjBase::FinishLevel(std::string_view, std::string_view) {}
void TjBase::FailLevel(std::string_view, std::string_view) {}

} // namespace Qs
