// One named design constant.
#pragma once

#include <string>

namespace Tankorb {

struct DOConstants {
    std::string key;
    int intValue = 0;
    std::string strValue;
};

} // namespace Tankorb
