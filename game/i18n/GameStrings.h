// The texts that code puts into the UI, in every language, from the XML text resource
// "TankorbStrings": one root element; each child of the root is a key, named by the key; each
// child of a key is a language, named by its code ("cn", "en"), holding the text. Texts may
// carry the UI toolkit's markup; keys beginning with "fmt" hold {0}-style placeholders.
#pragma once

#include "game/i18n/LanguageString.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace Tankorb {

class GameStrings {
public:
    GameStrings() = delete;

    static constexpr const char* RESOURCE = "TankorbStrings";

    // key -> its texts.
    static inline std::map<std::string, LanguageString, std::less<>> strings;

    // Reads the resource through the engine's resources (start-up). A missing resource or
    // malformed XML is fatal: the answer is the message, naming the file and line:column,
    // and the strings loaded before stay as they were. Empty on success. A document without a
    // root element loads nothing and is no error.
    [[nodiscard]] static std::optional<std::string> Load();
    // The same from a given text; `source` names it in the message.
    [[nodiscard]] static std::optional<std::string> LoadFromText(std::string_view text,
                                                                 std::string_view source);

    // The current language's text of `name`; "" when the key or its language is missing.
    [[nodiscard]] static std::string Get(std::string_view name);

    [[nodiscard]] static std::string NeedMorePlane() { return Get("needMorePlane"); }
    [[nodiscard]] static std::string NeedMoreGold() { return Get("needMoreGold"); }
    [[nodiscard]] static std::string NeedMoreDiamond() { return Get("needMoreDiamond"); }
    [[nodiscard]] static std::string BuySuccess() { return Get("buySuccess"); }
    [[nodiscard]] static std::string English() { return Get("English"); }
    [[nodiscard]] static std::string Chinese() { return Get("Chinese"); }

    // Forgets every string (tests; registered with engine::StaticState).
    static void Reset();
};

} // namespace Tankorb
