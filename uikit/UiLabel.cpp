/*
 * Forwards text, icon and title style to the children named "title" and "icon". They are looked up
 * by name on each call, so a child swapped at run time is picked up, and a missing one makes
 * setters do nothing.
 */
#include "uikit/UiLabel.h"

#include "uikit/UiLoader.h"
#include "uikit/UiTextField.h"

namespace uikit {

UiTextField* UiLabel::titleField() const {
    UiObject* o = getChild("title");
    return o ? o->as<UiTextField>() : nullptr;
}

UiLoader* UiLabel::iconLoader() const {
    UiObject* o = getChild("icon");
    return o ? o->as<UiLoader>() : nullptr;
}

std::string UiLabel::title() const {
    UiObject* o = getChild("title");
    // Goes through the general object interface, so the child need not be a text field; colour and
    // font size do need one.
    return o ? o->text() : std::string();
}

void UiLabel::setTitle(std::string_view title) {
    if (UiObject* o = getChild("title"))
        o->setText(title);
}

std::string UiLabel::icon() const {
    UiObject* o = getChild("icon");
    return o ? o->icon() : std::string();
}

void UiLabel::setIcon(std::string_view url) {
    if (UiObject* o = getChild("icon"))
        o->setIcon(url);
}

glm::vec4 UiLabel::titleColor() const {
    UiTextField* t = titleField();
    // Opaque black stands in when there is no title field.
    return t ? t->color() : glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
}

void UiLabel::setTitleColor(glm::vec4 color) {
    if (UiTextField* t = titleField())
        t->setColor(color);
}

float UiLabel::titleFontSize() const {
    UiTextField* t = titleField();
    return t ? t->fontSize() : 0.0f;
}

void UiLabel::setTitleFontSize(float size) {
    if (UiTextField* t = titleField())
        t->setFontSize(size);
}

} // namespace uikit
