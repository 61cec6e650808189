// Base of the configuration records that carry display texts in both languages.
#pragma once

#include <string>
#include <string_view>

namespace Tankorb {

struct DOWithNameDesc {
    std::string name_cn;
    std::string name_en;
    std::string desc_cn;
    std::string desc_en;

    // The text of the current language (Languages::currLang()): Chinese for "cn", English for
    // "en", "" for any other code.
    [[nodiscard]] const std::string& name() const;
    [[nodiscard]] const std::string& desc() const;
    // Sets the pair of one language ("cn" or "en"); other codes change nothing.
    void SetNameDesc(std::string_view lan, std::string name, std::string desc);
};

} // namespace Tankorb
