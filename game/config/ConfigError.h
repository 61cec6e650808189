// A fatal error of the configuration text: the message names the file and the position
// ("assets/tankorb/kwib.json:12:5: ..." for syntax, "...: /tanks/3/fire_power: ..." for a value,
// "...: /levels: ..." for a table).
#pragma once

#include <string>

namespace Tankorb {

struct ConfigError {
    std::string message;
};

} // namespace Tankorb
