// Turns the JSON of a component file into a checked UiComponentDef, through the engine's
// JsonReader (engine/util) with the colours and page references of UI files. Every problem is reported,
// not just the first: "<file>: <JSON pointer>: <what>" (syntax errors, with line:column, come
// from engine::parseJson before this). Unknown keys are errors, so that a misspelt key does not
// quietly do nothing. References inside the component (gear controllers and pages, groups,
// transition targets) are checked here; references to package items by UiPackage::add().
#pragma once

#include "uikit/UiObjectDef.h"

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace uikit {

class UiDefParser {
public:
    struct Result {
        std::shared_ptr<UiComponentDef> def; // null when there were errors
        std::vector<std::string> errors;
    };
    [[nodiscard]] static Result parseComponent(const nlohmann::json& json, std::string_view source);
    // A shape object ({"color", "radius", "border", "borderColor", "gradient"}); errors are added
    // to `errors` under `pointer`.
    [[nodiscard]] static std::optional<UiShape> parseShape(const nlohmann::json& json,
                                                           std::string_view source,
                                                           const std::string& pointer,
                                                           std::vector<std::string>& errors);
};

} // namespace uikit
