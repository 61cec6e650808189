// A label: a component whose text is its child "title" (a text field) and whose icon is its
// child "icon" (a loader), either of which may be missing. text()/setText() are the title's.
#pragma once

#include "uikit/UiComponent.h"

#include <glm/vec4.hpp>
#include <string>

namespace uikit {

class UiLoader;
class UiTextField;

class UiLabel : public UiComponent {
public:
    UiLabel() = default;

    [[nodiscard]] std::string title() const;
    void setTitle(std::string_view title);
    [[nodiscard]] std::string text() const override { return title(); }
    void setText(std::string_view text) override { setTitle(text); }
    [[nodiscard]] std::string icon() const override;
    void setIcon(std::string_view url) override;

    [[nodiscard]] glm::vec4 titleColor() const;
    void setTitleColor(glm::vec4 color);
    [[nodiscard]] float titleFontSize() const;
    void setTitleFontSize(float size);

    // The "title" and "icon" children, or null.
    [[nodiscard]] UiTextField* titleField() const;
    [[nodiscard]] UiLoader* iconLoader() const;
};

} // namespace uikit
