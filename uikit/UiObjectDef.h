// What a package's component file says, parsed and checked (UiDefParser): plain data from which
// UiBuilder makes objects. The file format is described in uikit/PACKAGES.md.
#pragma once

#include "engine/render/UiDrawList.h"
#include "uikit/UiButton.h"
#include "uikit/UiComponent.h"
#include "uikit/UiEase.h"
#include "uikit/UiGear.h"
#include "uikit/UiList.h"
#include "uikit/UiLoader.h"
#include "uikit/UiObject.h"
#include "uikit/UiProgressBar.h"
#include "uikit/UiShape.h"
#include "uikit/UiTextField.h"
#include "uikit/UiTransition.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace uikit {

enum class UiChildKind { Image, Graph, Text, Loader, Component, List, Group };

struct UiGearDef {
    UiGearKind kind = UiGearKind::Display;
    std::string controller;
    std::vector<std::string> pages;                          // Display: page names or indices
    std::vector<std::pair<std::string, UiGearValue>> values; // others: page -> value
};

struct UiRelationDef {
    UiRelation kind = UiRelation::Width;
};

struct UiListItemDef {
    std::string url; // empty: the list's default item
    std::string name;
    std::optional<std::string> title;
    std::optional<std::string> icon;
};

struct UiChildDef {
    UiChildKind kind = UiChildKind::Image;
    std::string id;
    std::string name;
    glm::vec2 xy{0.0f};
    std::optional<glm::vec2> size;
    glm::vec2 pivot{0.0f};
    bool anchor = false;
    glm::vec2 scale{1.0f};
    float rotation = 0.0f;
    float alpha = 1.0f;
    bool visible = true;
    std::optional<bool> touchable;
    bool grayed = false;
    bool enabled = true;
    std::string group;
    std::vector<UiGearDef> gears;
    std::vector<UiRelationDef> relations; // to the parent

    // image, graph, loader
    std::string src; // image or component item URL
    std::optional<UiShape> shape;
    glm::vec4 color{1.0f};
    engine::UiFill fill;
    // text (and the title override of labels and buttons)
    std::optional<std::string> text;
    std::string font;
    float fontSize = 24.0f;
    glm::vec4 textColor{0.0f, 0.0f, 0.0f, 1.0f};
    engine::UiTextAlign align = engine::UiTextAlign::Left;
    UiVertAlign verticalAlign = UiVertAlign::Top;
    UiAutoSize autoSize = UiAutoSize::None;
    bool singleLine = false;
    bool bold = false;
    bool markup = true;
    float lineSpacing = 3.0f;
    // loader
    std::string url;
    UiLoaderFill loaderFill = UiLoaderFill::None;
    bool loaderAutoSize = false;
    // component overrides
    std::optional<std::string> icon;
    std::optional<bool> selected;
    std::optional<float> value;
    std::optional<float> max;
    std::vector<std::pair<std::string, std::string>> controllerPages; // child controller -> page
    std::string relatedController; // a button tied to a page of this controller of the parent
    std::string relatedPage;       // page name or index
    // list
    std::string defaultItem;
    UiListLayout listLayout = UiListLayout::Column;
    float lineGap = 0.0f;
    float columnGap = 0.0f;
    int lineItemCount = 0;
    UiOverflow overflow = UiOverflow::Visible;
    UiScrollDirection scroll = UiScrollDirection::Vertical;
    bool snapToItem = false;
    bool isVirtual = false; // objects only for the items in view (UiList::setVirtual)
    UiListSelection selection = UiListSelection::Single;
    std::vector<UiListItemDef> items;
};

struct UiControllerDef {
    std::string name;
    std::vector<std::string> pages;
    int selected = 0;
};

struct UiTransitionItemDef {
    std::string target; // a child's name; empty: the component itself
    float time = 0.0f;
    UiTransitionProperty property = UiTransitionProperty::XY;
    bool tween = false;
    float duration = 0.0f;
    UiEase ease = UiEase::QuadOut;
    std::optional<glm::vec2> from;
    glm::vec2 to{0.0f};
};

struct UiTransitionDef {
    std::string name;
    bool autoPlay = false;
    int autoPlayTimes = 1;
    float autoPlayDelay = 0.0f;
    std::vector<UiTransitionItemDef> items;
};

enum class UiExtension { None, Button, Label, ProgressBar };

struct UiButtonDef {
    UiButtonMode mode = UiButtonMode::Common;
    bool selected = false;
    std::string sound;
    float downEffect = 1.0f;
};

struct UiProgressDef {
    float min = 0.0f;
    float max = 100.0f;
    float value = 50.0f;
    UiProgressTitle titleType = UiProgressTitle::Percent;
};

struct UiComponentDef {
    glm::vec2 size{100.0f, 100.0f};
    glm::vec2 pivot{0.0f};
    bool anchor = false;
    std::optional<bool> opaque;
    UiOverflow overflow = UiOverflow::Visible;
    UiScrollDirection scroll = UiScrollDirection::Vertical;
    UiExtension extension = UiExtension::None;
    UiButtonDef button;
    UiProgressDef progress;
    std::vector<UiControllerDef> controllers;
    std::vector<UiChildDef> children;
    std::vector<UiTransitionDef> transitions;
};

} // namespace uikit
