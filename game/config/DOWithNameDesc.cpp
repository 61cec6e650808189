/*
 * Chooses between the Chinese and English texts of a record by language code, on reading and on
 * writing.
 */
#include "game/config/DOWithNameDesc.h"

#include "game/i18n/Languages.h"

namespace Tankorb {
namespace {
// name() and desc() return references, so the empty text must outlive the call; a local string
// would leave the caller with a dangling one.
const std::string kEmpty;
} // namespace

const std::string& DOWithNameDesc::name() const {
    const std::string& lang = Languages::currLang();
    if (lang == "cn")
        return name_cn;
    if (lang == "en")
        return name_en;
    return kEmpty;
}

const std::string& DOWithNameDesc::desc() const {
    const std::string& lang = Languages::currLang();
    if (lang == "cn")
        return desc_cn;
    if (lang == "en")
        return desc_en;
    return kEmpty;
}

void DOWithNameDesc::SetNameDesc(std::string_view lan, std::string name, std::string desc) {
    if (lan == "cn") {
        name_cn = std::move(name);
        desc_cn = std::move(desc);
    } else if (lan == "en") {
        name_en = std::move(name);
        desc_en = std::move(desc);
    }
}

} // namespace Tankorb
