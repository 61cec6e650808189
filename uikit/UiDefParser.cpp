/*
 * Turns the JSON of one component into a UiComponentDef, collecting errors instead of stopping at
 * the first. parseComponent reads the extension before the settings that depend on it, then
 * controllers, children and transitions, and checks the references between them last, when their
 * names are known. The helpers share one Reader, which carries the source and the error list, and
 * pass along a JSON pointer such as /children/2/gears/0 that says where an error lies. A
 * definition is handed out only when the error list is empty, so partly filled ones never leave.
 */
#include "uikit/UiDefParser.h"

#include "engine/util/JsonReader.h"
#include "uikit/UiTextMarkup.h"

#include <algorithm>
#include <charconv>
#include <fmt/format.h>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <set>

namespace uikit {
namespace {

using nlohmann::json;

// The engine's reader with the values only UI files have: colours and controller pages.
class Reader : public engine::JsonReader {
public:
    using JsonReader::JsonReader;
    using JsonReader::vec2;

    // Lets parseChild compare the count before and after a read to see whether that read reported
    // an error.
    [[nodiscard]] size_t count() const { return errorCount(); }

    // A string that parseColor refuses falls through to the same error as a wrong type. An array
    // needs three or four numbers; [1, 0, 0] becomes opaque red, (1, 0, 0, 1).
    std::optional<glm::vec4> color(const json& j, const std::string& ptr) {
        if (j.is_string()) {
            if (auto c = UiTextMarkup::parseColor(j.get<std::string>()))
                return c;
        } else if (j.is_array() && (j.size() == 3 || j.size() == 4) &&
                   std::all_of(j.begin(), j.end(), [](const json& v) { return v.is_number(); })) {
            return glm::vec4(j[0].get<float>(), j[1].get<float>(), j[2].get<float>(),
                             j.size() == 4 ? j[3].get<float>() : 1.0f);
        }
        error(ptr, "expected a colour \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b(, a)] in 0..1");
        return std::nullopt;
    }
    // A missing or malformed colour leaves out as it was, so the default in the definition stays;
    // only the malformed one is reported.
    void color(const json& j, const char* key, const std::string& ptr, glm::vec4& out) {
        auto it = j.find(key);
        if (it == j.end())
            return;
        if (auto c = color(*it, child(ptr, key)))
            out = *c;
    }

    // A page reference: a page name or an index, as a string.
    std::optional<std::string> pageRef(const json& j, const std::string& ptr) {
        if (j.is_string())
            return j.get<std::string>();
        // The index is kept as text, 2 as "2", so that names and indices share one type; hasPage
        // tells them apart once the controller is known.
        if (j.is_number_integer())
            return std::to_string(j.get<int>());
        error(ptr, "expected a page name or index");
        return std::nullopt;
    }
};

// Text and loader children share these names. The array behind an initializer_list declared like
// this lives as long as the list itself; a list returned from a function would point at a dead
// array.
const std::initializer_list<std::pair<std::string_view, engine::UiTextAlign>> kAligns = {
    {"left", engine::UiTextAlign::Left},
    {"center", engine::UiTextAlign::Center},
    {"right", engine::UiTextAlign::Right}};
const std::initializer_list<std::pair<std::string_view, UiVertAlign>> kVAligns = {
    {"top", UiVertAlign::Top}, {"middle", UiVertAlign::Middle}, {"bottom", UiVertAlign::Bottom}};
// Used for both the component itself and its list children, so a new mode reaches the two
// together; the same holds for kScrolls.
const std::initializer_list<std::pair<std::string_view, UiOverflow>> kOverflows = {
    {"visible", UiOverflow::Visible}, {"hidden", UiOverflow::Hidden}, {"scroll", UiOverflow::Scroll}};
const std::initializer_list<std::pair<std::string_view, UiScrollDirection>> kScrolls = {
    {"vertical", UiScrollDirection::Vertical},
    {"horizontal", UiScrollDirection::Horizontal},
    {"both", UiScrollDirection::Both}};

void parseFill(Reader& r, const json& j, const std::string& ptr, engine::UiFill& fill) {
    if (!r.object(j, ptr))
        return;
    r.keys(j, ptr, {"method", "amount", "origin", "clockwise"});
    r.choice(j, "method", ptr, fill.method,
             {{"none", engine::UiFillMethod::None},
              {"horizontal", engine::UiFillMethod::Horizontal},
              {"vertical", engine::UiFillMethod::Vertical},
              {"radial", engine::UiFillMethod::Radial}});
    r.number(j, "amount", ptr, fill.amount);
    // Keeps the amount a fraction of the whole: 1.5 becomes 1 and -0.2 becomes 0, without an
    // error.
    fill.amount = std::clamp(fill.amount, 0.0f, 1.0f);
    // A straight fill has two possible starts, so left and top are 0, right and bottom 1. This
    // read also reports unknown names, which the radial step below would simply take for left.
    r.choice(j, "origin", ptr, fill.origin, {{"left", 0}, {"top", 0}, {"right", 1}, {"bottom", 1}});
    // Radial fills name their start with the edges in clockwise order.
    if (fill.method == engine::UiFillMethod::Radial && j.contains("origin") && j["origin"].is_string()) {
        // Overwrites the 0 or 1 from above: top 0, right 1, bottom 2, left 3. The method must have
        // been read before this, since the same word gives another number for a straight fill:
        // bottom is 1 there and 2 here.
        const std::string o = j["origin"].get<std::string>();
        fill.origin = o == "top" ? 0 : o == "right" ? 1 : o == "bottom" ? 2 : 3;
    }
    r.boolean(j, "clockwise", ptr, fill.clockwise);
}

// Gives null only when the value is not an object; errors inside it still give a shape, so callers
// must judge by the error list. Members left out keep the defaults of UiShape.
std::optional<UiShape> shapeOf(Reader& r, const json& j, const std::string& ptr) {
    if (!r.object(j, ptr))
        return std::nullopt;
    r.keys(j, ptr, {"color", "radius", "border", "borderColor", "gradient"});
    UiShape s;
    r.color(j, "color", ptr, s.color);
    r.number(j, "radius", ptr, s.radius);
    r.number(j, "border", ptr, s.borderWidth);
    r.color(j, "borderColor", ptr, s.borderColor);
    if (auto g = j.find("gradient"); g != j.end()) {
        const std::string gp = ptr + "/gradient";
        if (r.object(*g, gp)) {
            r.keys(*g, gp, {"to", "vertical"});
            // The mere presence of the object turns the gradient on; without "to" the end colour
            // would silently be the default, so that is an error.
            s.gradient = true;
            if (!g->contains("to"))
                r.error(gp, "a gradient needs \"to\" (the end colour)");
            r.color(*g, "to", gp, s.gradientEnd);
            r.boolean(*g, "vertical", gp, s.gradientVertical);
        }
    }
    return s;
}

// Fills one gear from either pages or values, depending on its kind: a display gear lists pages,
// the other kinds map a page to a value. A key that belongs to the other form is reported, since
// it would have no effect. Whether the pages exist is not checked here, because the controllers
// are not at hand; checkInnerReferences does that.
void parseGear(Reader& r, const json& j, const std::string& ptr, UiGearDef& g) {
    if (!r.object(j, ptr))
        return;
    r.keys(j, ptr, {"type", "controller", "pages", "values"});
    if (!j.contains("type"))
        r.error(ptr, "a gear needs a \"type\"");
    r.choice(j, "type", ptr, g.kind,
             {{"display", UiGearKind::Display},
              {"xy", UiGearKind::XY},
              {"size", UiGearKind::Size},
              {"alpha", UiGearKind::Alpha},
              {"text", UiGearKind::Text},
              {"icon", UiGearKind::Icon}});
    if (!j.contains("controller"))
        r.error(ptr, "a gear needs a \"controller\"");
    r.string(j, "controller", ptr, g.controller);
    if (g.kind == UiGearKind::Display) {
        if (j.contains("values"))
            r.error(ptr + "/values", "a display gear has \"pages\", not values");
        auto p = j.find("pages");
        if (p == j.end() || !p->is_array()) {
            r.error(ptr + "/pages", "expected an array of pages");
            return;
        }
        for (size_t i = 0; i < p->size(); ++i)
            if (auto ref = r.pageRef((*p)[i], ptr + "/pages/" + std::to_string(i)))
                g.pages.push_back(*ref);
        return;
    }
    if (j.contains("pages"))
        r.error(ptr + "/pages", "only a display gear has pages; this one has \"values\"");
    auto v = j.find("values");
    if (v == j.end() || !v->is_object()) {
        r.error(ptr + "/values", "expected an object of page -> value");
        return;
    }
    // nlohmann::json keeps objects sorted by key, so g.values comes out in the order of the page
    // references, not in that of the file.
    for (auto it = v->begin(); it != v->end(); ++it) {
        const std::string vp = ptr + "/values/" + it.key();
        UiGearValue value;
        // A value of the wrong type is reported and left out, while the loop goes on to find
        // further errors.
        bool ok = true;
        switch (g.kind) {
        case UiGearKind::XY:
        case UiGearKind::Size:
            if (auto x = r.vec2(*it, vp))
                value.vec = *x;
            else
                ok = false;
            break;
        case UiGearKind::Alpha:
            if (it->is_number())
                value.number = it->get<float>();
            else
                ok = (r.error(vp, "expected a number"), false);
            // The comma expression reports the error and then yields false for ok.
            break;
        case UiGearKind::Text:
        case UiGearKind::Icon:
            if (it->is_string())
                value.text = it->get<std::string>();
            else
                ok = (r.error(vp, "expected a string"), false);
            break;
        // Not reached, as display gears returned above; the case keeps the switch complete.
        case UiGearKind::Display:
            break;
        }
        if (ok)
            g.values.emplace_back(it.key(), std::move(value));
    }
}

// The keys a child of that kind may have: the common ones and its own.
std::vector<std::string_view> allowedChildKeys(UiChildKind kind) {
    // The views point at string literals, so they outlive this function. A key missing here is
    // reported by r.keys in parseChild even if a parser below reads it, so a new member needs an
    // entry in this table as well.
    std::vector<std::string_view> allowed = {
        "type",  "id",      "name",      "xy",     "size",    "pivot", "anchor", "scale",    "rotation",
        "alpha", "visible", "touchable", "grayed", "enabled", "group", "gears",  "relations"};
    auto allow = [&](std::initializer_list<std::string_view> more) { allowed.insert(allowed.end(), more); };
    switch (kind) {
    case UiChildKind::Image:
        allow({"src", "shape", "color", "fill"});
        break;
    case UiChildKind::Graph:
        allow({"shape"});
        break;
    case UiChildKind::Text:
        allow({"text", "font", "fontSize", "color", "align", "valign", "autoSize", "singleLine", "bold",
               "markup", "lineSpacing"});
        break;
    case UiChildKind::Loader:
        allow({"url", "fit", "align", "valign", "autoSize", "color", "fill"});
        break;
    case UiChildKind::Component:
        allow({"src", "title", "icon", "selected", "value", "max", "controllers", "relatedController",
               "relatedPage"});
        break;
    case UiChildKind::List:
        allow({"defaultItem", "layout", "lineGap", "columnGap", "lineItemCount", "overflow", "scroll",
               "snapToItem", "virtual", "selection", "items"});
        break;
    case UiChildKind::Group:
        break;
    }
    return allowed;
}

void parseGears(Reader& r, const json& j, const std::string& ptr, UiChildDef& c) {
    if (auto g = j.find("gears"); g != j.end()) {
        if (!g->is_array()) {
            r.error(ptr + "/gears", "expected an array");
        } else {
            for (size_t i = 0; i < g->size(); ++i) {
                UiGearDef gear;
                parseGear(r, (*g)[i], ptr + "/gears/" + std::to_string(i), gear);
                // Added even when parseGear failed, so that gear i in the definition matches
                // /gears/i in the file; checkInnerReferences builds its pointers from that index.
                c.gears.push_back(std::move(gear));
            }
        }
    }
}

void parseRelations(Reader& r, const json& j, const std::string& ptr, UiChildDef& c) {
    if (auto rel = j.find("relations"); rel != j.end()) {
        if (!rel->is_array()) {
            r.error(ptr + "/relations", "expected an array of relation names");
        } else {
            static const std::pair<std::string_view, UiRelation> kRelations[] = {
                {"width", UiRelation::Width},  {"height", UiRelation::Height}, {"size", UiRelation::Size},
                {"right", UiRelation::Right},  {"center", UiRelation::Center}, {"bottom", UiRelation::Bottom},
                {"middle", UiRelation::Middle}};
            for (size_t i = 0; i < rel->size(); ++i) {
                UiRelationDef d;
                const json& v = (*rel)[i];
                // A value that is not a string matches no entry and gets the same error as an
                // unknown name, without get throwing.
                auto known = std::find_if(std::begin(kRelations), std::end(kRelations), [&](const auto& k) {
                    return v.is_string() && v.get<std::string>() == k.first;
                });
                if (known == std::end(kRelations)) {
                    r.error(
                        ptr + "/relations/" + std::to_string(i),
                        "expected one of \"width\", \"height\", \"size\", \"right\", \"center\", \"bottom\", "
                        "\"middle\"");
                    continue;
                }
                d.kind = known->second;
                c.relations.push_back(d);
            }
        }
    }
}

// The members every kind of child has.
void parseCommon(Reader& r, const json& j, const std::string& ptr, UiChildDef& c) {
    r.string(j, "name", ptr, c.name);
    // The id falls back to the name: {"name": "ok"} gives the id "ok", and an "id" key then
    // replaces it. The name has to be read first.
    c.id = c.name;
    r.string(j, "id", ptr, c.id);
    r.vec2(j, "xy", ptr, c.xy);
    r.vec2(j, "size", ptr, c.size);
    r.vec2(j, "pivot", ptr, c.pivot);
    r.boolean(j, "anchor", ptr, c.anchor);
    r.vec2(j, "scale", ptr, c.scale);
    r.number(j, "rotation", ptr, c.rotation);
    r.number(j, "alpha", ptr, c.alpha);
    r.boolean(j, "visible", ptr, c.visible);
    r.boolean(j, "touchable", ptr, c.touchable);
    r.boolean(j, "grayed", ptr, c.grayed);
    r.boolean(j, "enabled", ptr, c.enabled);
    r.string(j, "group", ptr, c.group);
    parseGears(r, j, ptr, c);
    parseRelations(r, j, ptr, c);
}

void parseImageChild(Reader& r, const json& j, const std::string& ptr, UiChildDef& c) {
    r.string(j, "src", ptr, c.src);
    if (auto s = j.find("shape"); s != j.end())
        c.shape = shapeOf(r, *s, ptr + "/shape");
    // Exactly one source is required: neither is an error, and so are both, as nothing would tell
    // which to show. A shape that is not an object leaves c.shape empty and counts as missing
    // here.
    if (c.src.empty() && !c.shape)
        r.error(ptr, "an image needs a \"src\" (an image item) or a \"shape\"");
    if (!c.src.empty() && c.shape)
        r.error(ptr, "an image has a \"src\" or a \"shape\", not both");
    r.color(j, "color", ptr, c.color);
    if (auto f = j.find("fill"); f != j.end())
        parseFill(r, *f, ptr + "/fill", c.fill);
}

void parseGraphChild(Reader& r, const json& j, const std::string& ptr, UiChildDef& c) {
    // Unlike an image, a graph may have no shape; null means the same as leaving the key out.
    if (auto s = j.find("shape"); s != j.end() && !s->is_null())
        c.shape = shapeOf(r, *s, ptr + "/shape");
}

void parseTextChild(Reader& r, const json& j, const std::string& ptr, UiChildDef& c) {
    r.string(j, "text", ptr, c.text);
    r.string(j, "font", ptr, c.font);
    r.number(j, "fontSize", ptr, c.fontSize);
    // Goes to textColor; the same key on an image or a loader fills c.color.
    r.color(j, "color", ptr, c.textColor);
    r.choice(j, "align", ptr, c.align, kAligns);
    r.choice(j, "valign", ptr, c.verticalAlign, kVAligns);
    r.choice(j, "autoSize", ptr, c.autoSize,
             {{"none", UiAutoSize::None},
              {"both", UiAutoSize::Both},
              {"height", UiAutoSize::Height},
              {"shrink", UiAutoSize::Shrink}});
    r.boolean(j, "singleLine", ptr, c.singleLine);
    r.boolean(j, "bold", ptr, c.bold);
    r.boolean(j, "markup", ptr, c.markup);
    r.number(j, "lineSpacing", ptr, c.lineSpacing);
}

void parseLoaderChild(Reader& r, const json& j, const std::string& ptr, UiChildDef& c) {
    r.string(j, "url", ptr, c.url);
    // "fit" sets loaderFill; "fill" further down is the partial fill that images have too, stored
    // in c.fill.
    r.choice(j, "fit", ptr, c.loaderFill,
             {{"none", UiLoaderFill::None},
              {"scale", UiLoaderFill::Scale},
              {"scaleFree", UiLoaderFill::ScaleFree},
              {"matchHeight", UiLoaderFill::ScaleMatchHeight},
              {"matchWidth", UiLoaderFill::ScaleMatchWidth}});
    r.choice(j, "align", ptr, c.align, kAligns);
    r.choice(j, "valign", ptr, c.verticalAlign, kVAligns);
    // Kept in loaderAutoSize as a plain flag, since the same key on a text chooses a UiAutoSize.
    r.boolean(j, "autoSize", ptr, c.loaderAutoSize);
    r.color(j, "color", ptr, c.color);
    if (auto f = j.find("fill"); f != j.end())
        parseFill(r, *f, ptr + "/fill", c.fill);
}

void parseComponentChild(Reader& r, const json& j, const std::string& ptr, UiChildDef& c) {
    if (!j.contains("src"))
        r.error(ptr, "a component child needs a \"src\" (a component item)");
    r.string(j, "src", ptr, c.src);
    r.string(j, "title", ptr, c.text);
    r.string(j, "icon", ptr, c.icon);
    r.boolean(j, "selected", ptr, c.selected);
    r.number(j, "value", ptr, c.value);
    r.number(j, "max", ptr, c.max);
    r.string(j, "relatedController", ptr, c.relatedController);
    if (auto p = j.find("relatedPage"); p != j.end())
        if (auto ref = r.pageRef(*p, ptr + "/relatedPage"))
            c.relatedPage = *ref;
    // True when just one of the two is set. A controller without a page, or a page without a
    // controller, could not tie the child to anything.
    if (c.relatedController.empty() != c.relatedPage.empty())
        r.error(ptr, "\"relatedController\" and \"relatedPage\" go together");
    if (auto cs = j.find("controllers"); cs != j.end()) {
        if (!cs->is_object()) {
            r.error(ptr + "/controllers", "expected an object of controller -> page");
        } else {
            // Only the form is checked here; checkInnerReferences leaves these pairs alone.
            for (auto it = cs->begin(); it != cs->end(); ++it)
                if (auto ref = r.pageRef(*it, ptr + "/controllers/" + it.key()))
                    c.controllerPages.emplace_back(it.key(), *ref);
        }
    }
}

void parseListChild(Reader& r, const json& j, const std::string& ptr, UiChildDef& c) {
    r.string(j, "defaultItem", ptr, c.defaultItem);
    r.choice(j, "layout", ptr, c.listLayout,
             {{"column", UiListLayout::Column},
              {"row", UiListLayout::Row},
              {"flowHorizontal", UiListLayout::FlowHorizontal},
              {"flowVertical", UiListLayout::FlowVertical}});
    r.number(j, "lineGap", ptr, c.lineGap);
    r.number(j, "columnGap", ptr, c.columnGap);
    r.integer(j, "lineItemCount", ptr, c.lineItemCount);
    r.choice(j, "overflow", ptr, c.overflow, kOverflows);
    r.choice(j, "scroll", ptr, c.scroll, kScrolls);
    r.boolean(j, "snapToItem", ptr, c.snapToItem);
    r.boolean(j, "virtual", ptr, c.isVirtual);
    // Checked after both keys have been read, since neither value is wrong by itself.
    if (c.isVirtual &&
        (c.listLayout == UiListLayout::FlowHorizontal || c.listLayout == UiListLayout::FlowVertical))
        r.error(ptr + "/virtual", "a virtual list lays its items out in a column or a row");
    if (c.isVirtual && j.contains("items"))
        r.error(ptr + "/items", "a virtual list makes its items from numItems, it has no static items");
    r.choice(j, "selection", ptr, c.selection,
             {{"single", UiListSelection::Single}, {"none", UiListSelection::None}});
    if (auto items = j.find("items"); items != j.end()) {
        if (!items->is_array()) {
            r.error(ptr + "/items", "expected an array");
            return;
        }
        for (size_t i = 0; i < items->size(); ++i) {
            const std::string ip = ptr + "/items/" + std::to_string(i);
            const json& it = (*items)[i];
            if (!r.object(it, ip))
                continue;
            r.keys(it, ip, {"url", "name", "title", "icon"});
            UiListItemDef item;
            r.string(it, "url", ip, item.url);
            r.string(it, "name", ip, item.name);
            r.string(it, "title", ip, item.title);
            r.string(it, "icon", ip, item.icon);
            // An item must name what it is made from, either by its own url or through the list's
            // defaultItem, which therefore has to be read before the items.
            if (item.url.empty() && c.defaultItem.empty())
                r.error(ip, "an item needs a \"url\" when the list has no \"defaultItem\"");
            c.items.push_back(std::move(item));
        }
    }
}

// Reads the type first, because it decides which keys are allowed and which parser runs; then come
// the common members and those of the kind. On failure c stays as far as it got, and parseChildren
// stores it all the same.
void parseChild(Reader& r, const json& j, const std::string& ptr, UiChildDef& c) {
    if (!r.object(j, ptr))
        return;
    if (!j.contains("type")) {
        r.error(ptr, "a child needs a \"type\"");
        return;
    }
    // An unknown type shows only as a new error, so the count tells. Going on would check the keys
    // against the wrong kind and bury the real error under others.
    const size_t errorsBefore = r.count();
    r.choice(j, "type", ptr, c.kind,
             {{"image", UiChildKind::Image},
              {"graph", UiChildKind::Graph},
              {"text", UiChildKind::Text},
              {"loader", UiChildKind::Loader},
              {"component", UiChildKind::Component},
              {"list", UiChildKind::List},
              {"group", UiChildKind::Group}});
    if (r.count() != errorsBefore)
        return; // an unknown type: its other keys mean nothing
    r.keys(j, ptr, allowedChildKeys(c.kind));
    parseCommon(r, j, ptr, c);
    switch (c.kind) {
    case UiChildKind::Image:
        parseImageChild(r, j, ptr, c);
        break;
    case UiChildKind::Graph:
        parseGraphChild(r, j, ptr, c);
        break;
    case UiChildKind::Text:
        parseTextChild(r, j, ptr, c);
        break;
    case UiChildKind::Loader:
        parseLoaderChild(r, j, ptr, c);
        break;
    case UiChildKind::Component:
        parseComponentChild(r, j, ptr, c);
        break;
    case UiChildKind::List:
        parseListChild(r, j, ptr, c);
        break;
    case UiChildKind::Group:
        break;
    }
}

// Packs each property into a vec2, so one item type serves them all: pairs as they are, a number
// as (n, 0), and visible as (1, 0) or (0, 0). An alpha of 0.5 gives (0.5, 0). Null means the value
// had the wrong form.
std::optional<glm::vec2> transitionValue(Reader& r, const json& j, const std::string& ptr,
                                         UiTransitionProperty p) {
    switch (p) {
    case UiTransitionProperty::XY:
    case UiTransitionProperty::Size:
    case UiTransitionProperty::Scale:
        return r.vec2(j, ptr);
    case UiTransitionProperty::Alpha:
    case UiTransitionProperty::Rotation:
        if (j.is_number())
            return glm::vec2(j.get<float>(), 0.0f);
        r.error(ptr, "expected a number");
        return std::nullopt;
    case UiTransitionProperty::Visible:
        if (j.is_boolean())
            return glm::vec2(j.get<bool>() ? 1.0f : 0.0f, 0.0f);
        r.error(ptr, "expected true or false");
        return std::nullopt;
    }
    return std::nullopt;
}

void parseTransition(Reader& r, const json& j, const std::string& ptr, UiTransitionDef& t) {
    if (!r.object(j, ptr))
        return;
    r.keys(j, ptr, {"name", "autoPlay", "autoPlayTimes", "autoPlayDelay", "items"});
    if (!j.contains("name"))
        r.error(ptr, "a transition needs a \"name\"");
    r.string(j, "name", ptr, t.name);
    r.boolean(j, "autoPlay", ptr, t.autoPlay);
    r.integer(j, "autoPlayTimes", ptr, t.autoPlayTimes);
    r.number(j, "autoPlayDelay", ptr, t.autoPlayDelay);
    auto items = j.find("items");
    if (items == j.end() || !items->is_array()) {
        r.error(ptr + "/items", "expected an array of items");
        return;
    }
    for (size_t i = 0; i < items->size(); ++i) {
        const std::string ip = ptr + "/items/" + std::to_string(i);
        const json& it = (*items)[i];
        if (!r.object(it, ip))
            continue;
        r.keys(it, ip, {"target", "time", "type", "duration", "ease", "from", "to"});
        UiTransitionItemDef d;
        r.string(it, "target", ip, d.target);
        r.number(it, "time", ip, d.time);
        if (!it.contains("type"))
            r.error(ip, "an item needs a \"type\"");
        r.choice(it, "type", ip, d.property,
                 {{"xy", UiTransitionProperty::XY},
                  {"size", UiTransitionProperty::Size},
                  {"scale", UiTransitionProperty::Scale},
                  {"alpha", UiTransitionProperty::Alpha},
                  {"rotation", UiTransitionProperty::Rotation},
                  {"visible", UiTransitionProperty::Visible}});
        r.number(it, "duration", ip, d.duration);
        // Decided by the duration alone: 0.3 makes a tween, 0 does not. It has to be set before
        // "from" is read, which is accepted only for a tween.
        d.tween = d.duration > 0.0f;
        if (auto e = it.find("ease"); e != it.end()) {
            std::optional<UiEase> ease =
                e->is_string() ? uiEaseFromName(e->get<std::string>()) : std::nullopt;
            if (ease)
                d.ease = *ease;
            else
                r.error(ip + "/ease",
                        "unknown easing (linear, quadIn, quadOut, quadInOut, cubic..., sine..., "
                        "back..., elasticOut, bounceOut)");
        }
        if (auto f = it.find("from"); f != it.end()) {
            if (!d.tween)
                r.error(ip + "/from", "\"from\" needs a \"duration\" above 0");
            // The property must have been read by now, as it decides the form of the value: a pair
            // for xy, a number for alpha.
            d.from = transitionValue(r, *f, ip + "/from", d.property);
        }
        if (auto to = it.find("to"); to != it.end()) {
            // Unlike d.from, which may be null, d.to is a plain value and is set only when the
            // reading worked.
            if (auto v = transitionValue(r, *to, ip + "/to", d.property))
                d.to = *v;
        } else {
            r.error(ip, "an item needs a \"to\" value");
        }
        if (d.time < 0.0f || d.duration < 0.0f)
            r.error(ip, "times and durations cannot be negative");
        // Items with errors in them are stored as well; the reported error is enough to keep the
        // definition from being handed out.
        t.items.push_back(std::move(d));
    }
}

// Whether `ref` names a page of `c` (by name, or by index in range).
bool hasPage(const UiControllerDef& c, const std::string& ref) {
    // The name is tried first; the reference counts as an index only if no page has that name.
    if (std::find(c.pages.begin(), c.pages.end(), ref) != c.pages.end())
        return true;
    int index = -1;
    auto [p, ec] = std::from_chars(ref.data(), ref.data() + ref.size(), index);
    // The whole text must be a number: with 3 pages "2" passes, "3" is out of range, and "2x"
    // fails because from_chars stops before the end. A number too large for int sets ec, and so
    // does an empty text.
    return ec == std::errc() && p == ref.data() + ref.size() && index >= 0 && size_t(index) < c.pages.size();
}

// Needs def.extension, so parseComponent must read that first. Settings under the wrong extension
// are reported but still read, so their own errors show up in the same run.
void parseButtonSettings(Reader& r, const json& j, UiComponentDef& def) {
    if (auto b = j.find("button"); b != j.end()) {
        if (def.extension != UiExtension::Button)
            r.error("/button", "button settings need \"extension\": \"button\"");
        if (r.object(*b, "/button")) {
            r.keys(*b, "/button", {"mode", "selected", "sound", "downEffect"});
            r.choice(*b, "mode", "/button", def.button.mode,
                     {{"common", UiButtonMode::Common},
                      {"check", UiButtonMode::Check},
                      {"radio", UiButtonMode::Radio}});
            r.boolean(*b, "selected", "/button", def.button.selected);
            r.string(*b, "sound", "/button", def.button.sound);
            r.number(*b, "downEffect", "/button", def.button.downEffect);
        }
    }
}

// Works like parseButtonSettings, with the same need for the extension to be read first.
void parseProgressSettings(Reader& r, const json& j, UiComponentDef& def) {
    if (auto p = j.find("progressBar"); p != j.end()) {
        if (def.extension != UiExtension::ProgressBar)
            r.error("/progressBar", "progress bar settings need \"extension\": \"progressBar\"");
        if (r.object(*p, "/progressBar")) {
            r.keys(*p, "/progressBar", {"min", "max", "value", "titleType"});
            r.number(*p, "min", "/progressBar", def.progress.min);
            r.number(*p, "max", "/progressBar", def.progress.max);
            r.number(*p, "value", "/progressBar", def.progress.value);
            r.choice(*p, "titleType", "/progressBar", def.progress.titleType,
                     {{"percent", UiProgressTitle::Percent},
                      {"valueAndMax", UiProgressTitle::ValueAndMax},
                      {"value", UiProgressTitle::Value},
                      {"max", UiProgressTitle::Max}});
        }
    }
}

void parseControllers(Reader& r, const json& j, UiComponentDef& def) {
    if (auto cs = j.find("controllers"); cs != j.end()) {
        if (!cs->is_array()) {
            r.error("/controllers", "expected an array");
        } else {
            // Names must be unique, because controllers are looked up by name and the first match
            // would hide the others.
            std::set<std::string> names;
            for (size_t i = 0; i < cs->size(); ++i) {
                const std::string cp = "/controllers/" + std::to_string(i);
                const json& c = (*cs)[i];
                if (!r.object(c, cp))
                    continue;
                r.keys(c, cp, {"name", "pages", "selected"});
                UiControllerDef d;
                r.string(c, "name", cp, d.name);
                if (d.name.empty())
                    r.error(cp, "a controller needs a \"name\"");
                else if (!names.insert(d.name).second)
                    r.error(cp + "/name", "a second controller named \"" + d.name + "\"");
                auto pages = c.find("pages");
                // An empty array is refused as well, so an accepted controller has at least one
                // page and its selected index can be valid.
                if (pages == c.end() || !pages->is_array() || pages->empty()) {
                    r.error(cp + "/pages", "expected a non-empty array of page names");
                } else {
                    for (size_t k = 0; k < pages->size(); ++k) {
                        if ((*pages)[k].is_string())
                            d.pages.push_back((*pages)[k].get<std::string>());
                        else
                            r.error(cp + "/pages/" + std::to_string(k), "expected a page name");
                    }
                }
                r.integer(c, "selected", cp, d.selected);
                // "selected" is an index from 0: with two pages, 0 and 1 pass and 2 does not. With
                // no pages the check is skipped, as their absence was already reported.
                if (!d.pages.empty() && (d.selected < 0 || size_t(d.selected) >= d.pages.size()))
                    r.error(cp + "/selected", "no such page");
                def.controllers.push_back(std::move(d));
            }
        }
    }
}

void parseChildren(Reader& r, const json& j, UiComponentDef& def) {
    if (auto ch = j.find("children"); ch != j.end()) {
        if (!ch->is_array()) {
            r.error("/children", "expected an array");
        } else {
            for (size_t i = 0; i < ch->size(); ++i) {
                UiChildDef c;
                parseChild(r, (*ch)[i], "/children/" + std::to_string(i), c);
                // Stored even after a failed parse, so that def.children[i] stays the child at
                // /children/i; checkInnerReferences builds its pointers from that index.
                def.children.push_back(std::move(c));
            }
        }
    }
}

void parseTransitions(Reader& r, const json& j, UiComponentDef& def) {
    if (auto ts = j.find("transitions"); ts != j.end()) {
        if (!ts->is_array()) {
            r.error("/transitions", "expected an array");
        } else {
            for (size_t i = 0; i < ts->size(); ++i) {
                UiTransitionDef t;
                parseTransition(r, (*ts)[i], "/transitions/" + std::to_string(i), t);
                def.transitions.push_back(std::move(t));
            }
        }
    }
}

// References inside the component: groups, controllers and pages, transition targets.
void checkInnerReferences(Reader& r, const UiComponentDef& d) {
    // Points into d.controllers, which does not change during the check; null when the name is
    // unknown.
    auto controller = [&](const std::string& name) -> const UiControllerDef* {
        for (const auto& c : d.controllers)
            if (c.name == name)
                return &c;
        return nullptr;
    };
    // Both sets are filled in a pass of their own, so a child may belong to a group that is listed
    // after it.
    std::set<std::string> groups, names;
    for (const auto& c : d.children) {
        if (c.kind == UiChildKind::Group)
            groups.insert(c.name);
        names.insert(c.name);
    }
    for (size_t i = 0; i < d.children.size(); ++i) {
        const UiChildDef& c = d.children[i];
        const std::string cp = "/children/" + std::to_string(i);
        if (!c.group.empty() && !groups.count(c.group))
            r.error(cp + "/group", "no group child named \"" + c.group + "\"");
        if (!c.group.empty() && c.group == c.name && c.kind == UiChildKind::Group)
            r.error(cp + "/group", "a group cannot belong to itself");
        if (!c.relatedController.empty()) {
            // The controllers searched are those of this component, the parent of the child, which
            // is where setRelatedController expects them.
            const UiControllerDef* ctl = controller(c.relatedController);
            if (!ctl)
                r.error(cp + "/relatedController", "no controller named \"" + c.relatedController + "\"");
            else if (!hasPage(*ctl, c.relatedPage))
                r.error(cp + "/relatedPage",
                        "controller \"" + ctl->name + "\" has no page \"" + c.relatedPage + "\"");
        }
        for (size_t g = 0; g < c.gears.size(); ++g) {
            const UiGearDef& gear = c.gears[g];
            const std::string gp = cp + "/gears/" + std::to_string(g);
            const UiControllerDef* ctl = controller(gear.controller);
            if (!ctl) {
                // A gear without the "controller" key was reported by parseGear, so an empty name
                // gets no second error; either way there are no pages to check against.
                if (!gear.controller.empty())
                    r.error(gp + "/controller", "no controller named \"" + gear.controller + "\"");
                continue;
            }
            for (const auto& p : gear.pages)
                if (!hasPage(*ctl, p))
                    r.error(gp + "/pages", "controller \"" + ctl->name + "\" has no page \"" + p + "\"");
            for (const auto& [p, v] : gear.values)
                if (!hasPage(*ctl, p))
                    r.error(gp + "/values/" + p,
                            "controller \"" + ctl->name + "\" has no page \"" + p + "\"");
        }
    }
    for (size_t t = 0; t < d.transitions.size(); ++t)
        for (size_t i = 0; i < d.transitions[t].items.size(); ++i) {
            const std::string& target = d.transitions[t].items[i].target;
            // An empty target is allowed and not looked up. Otherwise the name of any child will
            // do, groups included, as names holds them all.
            if (!target.empty() && !names.count(target))
                r.error("/transitions/" + std::to_string(t) + "/items/" + std::to_string(i) + "/target",
                        "no child named \"" + target + "\"");
        }
}

} // namespace

// Lets other code read a shape by the same rules as a child's; pointer is put in front of the
// error positions. Errors go to the caller's list, and a shape can come back along with new ones,
// so the caller has to look at the list as well as the result.
std::optional<UiShape> UiDefParser::parseShape(const nlohmann::json& json, std::string_view source,
                                               const std::string& pointer, std::vector<std::string>& errors) {
    Reader r(source, errors);
    return shapeOf(r, json, pointer);
}

UiDefParser::Result UiDefParser::parseComponent(const nlohmann::json& j, std::string_view source) {
    Result result;
    Reader r(source, result.errors);
    auto def = std::make_shared<UiComponentDef>();
    // With anything but an object there is nothing to go on with, so the result comes back without
    // a definition.
    if (!r.object(j, "")) {
        return result;
    }
    r.keys(j, "",
           {"size", "pivot", "anchor", "opaque", "overflow", "scroll", "extension", "button", "progressBar",
            "controllers", "children", "transitions"});
    r.vec2(j, "size", "", def->size);
    r.vec2(j, "pivot", "", def->pivot);
    r.boolean(j, "anchor", "", def->anchor);
    r.boolean(j, "opaque", "", def->opaque);
    r.choice(j, "overflow", "", def->overflow, kOverflows);
    r.choice(j, "scroll", "", def->scroll, kScrolls);
    // Must come before the button and progress bar settings, which compare against it.
    r.choice(j, "extension", "", def->extension,
             {{"none", UiExtension::None},
              {"button", UiExtension::Button},
              {"label", UiExtension::Label},
              {"progressBar", UiExtension::ProgressBar}});
    parseButtonSettings(r, j, *def);
    parseProgressSettings(r, j, *def);
    parseControllers(r, j, *def);
    parseChildren(r, j, *def);
    parseTransitions(r, j, *def);
    // Comes last because a child may name a controller, and a transition a child; any earlier, the
    // lists would still be incomplete.
    checkInnerReferences(r, *def);
    // One error anywhere is enough to withhold the definition, which is what lets the parsers
    // above store partly filled parts.
    if (result.errors.empty())
        result.def = std::move(def);
    return result;
}

} // namespace uikit
