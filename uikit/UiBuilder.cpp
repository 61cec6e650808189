/*
 * Turns package item definitions into live UI objects. The public build call makes an image
 * directly and hands a component to buildComponent, which calls buildChild for its children;
 * buildChild calls back into buildComponent for nested components, so a whole tree is built depth
 * first. Within one component the order matters: controllers, then children, then groups,
 * relations and gears, then the controllers are applied, then button or progress state, and
 * transitions last. A child that cannot be built is dropped and the rest of the component goes on.
 * The stack of items under construction is shared by all nested builds.
 */
#include "uikit/UiBuilder.h"

#include "engine/core/Log.h"
#include "uikit/UiButton.h"
#include "uikit/UiController.h"
#include "uikit/UiGear.h"
#include "uikit/UiGraph.h"
#include "uikit/UiGroup.h"
#include "uikit/UiImage.h"
#include "uikit/UiLabel.h"
#include "uikit/UiList.h"
#include "uikit/UiLoader.h"
#include "uikit/UiObjectDef.h"
#include "uikit/UiPackage.h"
#include "uikit/UiPackageItem.h"
#include "uikit/UiProgressBar.h"
#include "uikit/UiScrollPane.h"
#include "uikit/UiTextField.h"
#include "uikit/UiTransition.h"
#include "uikit/UiTranslation.h"

#include <algorithm>
#include <charconv>
#include <vector>

namespace uikit {
namespace {

// The items being built now, outermost first: a component that (through loaders or children)
// asks for itself again is refused instead of recursing forever.
std::vector<const UiPackageItem*>& buildStack() {
    // One stack for the whole process, with no lock, so builds must not run on two threads at
    // once.
    static std::vector<const UiPackageItem*> stack;
    return stack;
}

// Resolves a page reference: first whatever pageIndex accepts, then a plain decimal index. With
// three pages and no pageIndex match, "2" gives 2, while "3" (out of range) and "2a" (text left
// after the number) give -1.
int pageOf(const UiController& c, const std::string& ref) {
    int i = c.pageIndex(ref);
    if (i >= 0)
        return i;
    int index = -1;
    auto [p, ec] = std::from_chars(ref.data(), ref.data() + ref.size(), index);
    if (ec == std::errc() && p == ref.data() + ref.size() && index >= 0 && size_t(index) < c.pageCount())
        return index;
    return -1;
}

// The picture and the stored package item come from the filtered item, which may differ from the
// one passed in. The size is left to the callers, who take it from the item they asked for.
void showImageItem(UiImage& image, const std::shared_ptr<const UiPackageItem>& itemIn) {
    auto item = UiPackage::filterItem(itemIn);
    if (item->shape)
        image.setShape(*item->shape);
    else
        image.setTexture(item->texturePath);
    image.setPackageItem(item);
}

// Declared early because buildChild and buildComponent call each other.
std::shared_ptr<UiComponent> buildComponent(const std::shared_ptr<const UiPackageItem>& item);

// Size and touchability are written only when the definition gives them, so a value the object
// already has, such as an image's own size, survives. Call it after setting such defaults, or they
// would overwrite the definition.
void applyCommon(UiObject& o, const UiChildDef& d) {
    o.setName(d.name);
    o.setId(d.id);
    if (d.size)
        o.setSize(*d.size);
    o.setPivot(d.pivot.x, d.pivot.y, d.anchor);
    o.setPosition(d.xy);
    o.setScale(d.scale);
    o.setRotation(d.rotation);
    o.setAlpha(d.alpha);
    o.setVisible(d.visible);
    if (d.touchable)
        o.setTouchable(*d.touchable);
    if (!d.enabled)
        o.setEnabled(false);
    if (d.grayed)
        o.setGrayed(true);
}

// Looks up by the id of the component that contains the element, not of the item the element
// shows. Null means there is no translation and the definition's text applies.
const std::string* translated(const UiPackageItem& owner, const std::string& elementId) {
    return UiTranslation::find(owner.id, elementId);
}

// Builds one child but does not attach it; buildComponent does that. The parent must already have
// its controllers, since a button child may refer to one. A null result means the child is to be
// skipped.
UiObjectPtr buildChild(const UiChildDef& d, const UiPackageItem& owner, UiComponent& parent) {
    switch (d.kind) {
    case UiChildKind::Image: {
        auto image = std::make_shared<UiImage>();
        if (d.shape) {
            image->setShape(*d.shape);
        } else if (auto item = UiPackage::getItemPtrByUrl(d.src); item && item->type == UiItemType::Image) {
            showImageItem(*image, item);
            image->setSize(item->size);
        } else {
            // Only logged: the image is still returned, without a picture, so groups, gears and
            // transitions that refer to it keep working.
            engine::logf("UI builder: image \"{}\" of {}: no image item {}", d.name, owner.url(), d.src);
        }
        applyCommon(*image, d);
        image->setColor(d.color);
        image->setFill(d.fill);
        if (d.touchable.value_or(false))
            image->setTouchableBox(true);
        return image;
    }
    case UiChildKind::Graph: {
        auto graph = std::make_shared<UiGraph>();
        if (d.shape)
            graph->setShape(*d.shape);
        applyCommon(*graph, d);
        return graph;
    }
    case UiChildKind::Text: {
        auto text = std::make_shared<UiTextField>();
        applyCommon(*text, d);
        text->setFont(d.font);
        text->setFontSize(d.fontSize);
        text->setColor(d.textColor);
        text->setAlign(d.align);
        text->setVerticalAlign(d.verticalAlign);
        text->setSingleLine(d.singleLine);
        text->setBold(d.bold);
        text->setMarkup(d.markup);
        text->setLineSpacing(d.lineSpacing);
        text->setAutoSize(d.autoSize);
        // A translation wins over the text in the definition.
        const std::string* t = translated(owner, d.id);
        text->setText(t ? *t : d.text.value_or(""));
        if (d.touchable.value_or(false))
            text->setTouchableBox(true);
        return text;
    }
    case UiChildKind::Loader: {
        auto loader = std::make_shared<UiLoader>();
        applyCommon(*loader, d);
        loader->setFill(d.loaderFill);
        loader->setAlign(d.align);
        loader->setVerticalAlign(d.verticalAlign);
        loader->setAutoSize(d.loaderAutoSize);
        loader->setColor(d.color);
        loader->setImageFill(d.fill);
        loader->setUrl(d.url);
        return loader;
    }
    case UiChildKind::Component: {
        auto item = UiPackage::getItemPtrByUrl(d.src);
        if (!item || item->type != UiItemType::Component) {
            engine::logf("UI builder: child \"{}\" of {}: no component item {}", d.name, owner.url(), d.src);
            return nullptr;
        }
        // Null when the item has no definition or is already being built further up; the reason
        // has been logged there.
        std::shared_ptr<UiComponent> comp = buildComponent(item);
        if (!comp)
            return nullptr;
        // The nested component is complete by now, so the settings of this use override those of
        // its own definition, including name, size and pivot.
        applyCommon(*comp, d);
        if (const std::string* t = translated(owner, d.id))
            comp->setText(*t);
        else if (d.text)
            comp->setText(*d.text);
        if (d.icon)
            comp->setIcon(*d.icon);
        if (auto* b = comp->as<UiButton>()) {
            // The controller belongs to the parent, not to the button's own component. An unknown
            // page is passed on as -1.
            if (!d.relatedController.empty())
                if (UiController* c = parent.getController(d.relatedController))
                    b->setRelatedController(c, pageOf(*c, d.relatedPage));
            if (d.selected)
                b->setSelected(*d.selected);
        }
        if (auto* p = comp->as<UiProgressBar>()) {
            if (d.max)
                p->setMax(*d.max);
            if (d.value)
                p->setValue(*d.value);
        }
        for (const auto& [name, page] : d.controllerPages) {
            UiController* c = comp->getController(name);
            // A missing controller also yields -1, so the else branch below can use c without a
            // null check.
            const int index = c ? pageOf(*c, page) : -1;
            if (index < 0)
                engine::logf("UI builder: child \"{}\" of {}: no controller page {}/{}", d.name, owner.url(),
                             name, page);
            else
                c->setSelectedIndex(index);
        }
        return comp;
    }
    case UiChildKind::List: {
        auto list = std::make_shared<UiList>();
        applyCommon(*list, d);
        list->setDefaultItem(d.defaultItem);
        list->setLineGap(d.lineGap);
        list->setColumnGap(d.columnGap);
        list->setLineItemCount(d.lineItemCount);
        list->setOverflow(d.overflow, d.scroll);
        if (UiScrollPane* pane = list->scrollPane())
            pane->setSnapToItem(d.snapToItem);
        list->setSelectionMode(d.selection);
        list->setLayout(d.listLayout);
        list->setVirtual(d.isVirtual);
        for (size_t i = 0; i < d.items.size(); ++i) {
            const UiListItemDef& it = d.items[i];
            // A failed entry is skipped but still uses up its index, which keeps translation ids
            // in step with the definition: the third entry of list "n5" is "n5-2" even if the
            // second was not created.
            UiObject* item = list->addItemFromPool(it.url);
            if (!item)
                continue;
            if (!it.name.empty())
                item->setName(it.name);
            if (const std::string* t = translated(owner, d.id + "-" + std::to_string(i)))
                item->setText(*t);
            else if (it.title)
                item->setText(*it.title);
            if (it.icon)
                item->setIcon(*it.icon);
        }
        return list;
    }
    case UiChildKind::Group: {
        auto group = std::make_shared<UiGroup>();
        applyCommon(*group, d);
        return group;
    }
    }
    return nullptr;
}

// Reads the property a gear of this kind drives, into the matching field: vec, number or text.
// Display has no value to read, so its result stays default.
UiGearValue currentValue(const UiObject& o, UiGearKind kind) {
    UiGearValue v;
    switch (kind) {
    case UiGearKind::XY:
        v.vec = o.position();
        break;
    case UiGearKind::Size:
        v.vec = o.size();
        break;
    case UiGearKind::Alpha:
        v.number = o.alpha();
        break;
    case UiGearKind::Text:
        v.text = o.text();
        break;
    case UiGearKind::Icon:
        v.text = o.icon();
        break;
    case UiGearKind::Display:
        break;
    }
    return v;
}

// Returns null, after logging, for an item without a definition or one that is already being
// built.
std::shared_ptr<UiComponent> buildComponent(const std::shared_ptr<const UiPackageItem>& item) {
    if (!item->component) {
        engine::logf("UI builder: {} cannot be built: {}", item->url(),
                     item->error.empty() ? "no definition" : item->error);
        return nullptr;
    }
    auto& stack = buildStack();
    // Compares item addresses. If A holds B and B holds A, the stack is [A, B] when A is asked for
    // again, and that inner A is refused. Two siblings showing the same item are fine, because the
    // first is popped before the second starts.
    if (std::find(stack.begin(), stack.end(), item.get()) != stack.end()) {
        engine::logf("UI builder: {} contains itself", item->url());
        return nullptr;
    }
    stack.push_back(item.get());
    // Pops on every way out, including an exception; a leftover entry would make later builds of
    // this item fail as self-containing.
    struct Pop {
        ~Pop() { buildStack().pop_back(); }
    } pop;

    const UiComponentDef& def = *item->component;
    std::shared_ptr<UiComponent> comp;
    switch (def.extension) {
    case UiExtension::Button:
        comp = std::make_shared<UiButton>();
        break;
    case UiExtension::Label:
        comp = std::make_shared<UiLabel>();
        break;
    case UiExtension::ProgressBar:
        comp = std::make_shared<UiProgressBar>();
        break;
    case UiExtension::None:
        comp = std::make_shared<UiComponent>();
        break;
    }
    comp->setName(item->name);
    comp->setPackageItem(item);
    comp->setSize(def.size);
    comp->setPivot(def.pivot.x, def.pivot.y, def.anchor);
    if (def.opaque)
        comp->setOpaque(*def.opaque);
    comp->setOverflow(def.overflow, def.scroll);

    // Controllers come before the children because buildChild looks them up for related buttons.
    // Their selected pages take effect on gears only in the applyController loop further down.
    for (const UiControllerDef& c : def.controllers) {
        UiController* ctl = comp->addController(std::make_unique<UiController>(c.name, c.pages));
        ctl->setSelectedIndex(c.selected, false);
    }

    // Pairs each definition with its object for the second pass; children that failed are absent,
    // so positions here can differ from those in def.children.
    std::vector<std::pair<const UiChildDef*, UiObjectPtr>> built;
    for (const UiChildDef& d : def.children) {
        UiObjectPtr o = buildChild(d, *item, *comp);
        if (!o)
            continue;
        comp->addChild(o);
        built.emplace_back(&d, std::move(o));
    }
    // A second pass, because a child may name a group that comes later in the list. The kind check
    // makes the static cast valid, and go != o keeps a group from joining itself.
    for (auto& [d, o] : built) {
        if (!d->group.empty())
            for (auto& [gd, go] : built)
                if (gd->kind == UiChildKind::Group && gd->name == d->group && go != o)
                    o->setGroup(std::static_pointer_cast<UiGroup>(go));
        for (const UiRelationDef& r : d->relations)
            o->addRelation(*comp, r.kind);
        for (const UiGearDef& g : d->gears) {
            UiController* ctl = comp->getController(g.controller);
            if (!ctl)
                continue;
            auto gear = std::make_unique<UiGear>(g.kind, ctl);
            for (const auto& p : g.pages)
                if (int i = pageOf(*ctl, p); i >= 0)
                    gear->addVisiblePage(i);
            for (const auto& [p, v] : g.values)
                if (int i = pageOf(*ctl, p); i >= 0)
                    gear->setValue(i, v);
            // Taken before any controller is applied, so the default is the child's state as
            // defined. Read later, it would pick up the value of the selected page.
            gear->setDefault(currentValue(*o, g.kind));
            o->addGear(std::move(gear));
        }
    }
    // Needs all gears in place: this brings the children to the initially selected pages.
    for (size_t i = 0; i < comp->numControllers(); ++i)
        comp->applyController(*comp->getControllerAt(i));

    if (auto* b = comp->as<UiButton>()) {
        b->setMode(def.button.mode);
        b->setSound(def.button.sound);
        b->setDownEffect(def.button.downEffect);
        b->setSelected(def.button.selected);
        // The state page shows from the start.
        b->setEnabled(b->enabled());
    }
    // Runs once the children exist, and the bars are captured before the range and value are set.
    // A parent's own max and value come later, in buildChild, and replace these.
    if (auto* p = comp->as<UiProgressBar>()) {
        p->captureBars();
        p->setTitleType(def.progress.titleType);
        p->setMin(def.progress.min);
        p->setMax(def.progress.max);
        p->setValue(def.progress.value);
    }

    for (const UiTransitionDef& td : def.transitions) {
        auto t = std::make_unique<UiTransition>(*comp, td.name);
        for (const UiTransitionItemDef& id : td.items) {
            UiTransitionItem it;
            // An empty target means the component itself. Children are found by name, so this must
            // follow the child loop; an unknown name drops just this item, not the transition.
            UiObject* target = id.target.empty() ? comp.get() : comp->getChild(id.target);
            if (!target)
                continue;
            // A weak reference, because the component owns its transitions: a strong one to the
            // component itself would keep it alive forever.
            it.target = target->weak_from_this();
            it.time = id.time;
            it.property = id.property;
            it.tween = id.tween;
            it.duration = id.duration;
            it.ease = id.ease;
            // Records whether a start value was given, since the zero vector stored otherwise
            // could also be a real one.
            it.hasFrom = id.from.has_value();
            it.from = id.from.value_or(glm::vec2(0.0f));
            it.to = id.to;
            t->addItem(std::move(it));
        }
        UiTransition* added = comp->addTransition(std::move(t));
        // For a nested component, playing starts before buildChild applies the settings of that
        // use.
        if (td.autoPlay)
            added->play(nullptr, td.autoPlayTimes, td.autoPlayDelay);
    }
    return comp;
}

} // namespace

// Entry point for a single item. Null comes back for a null item, a sound, or a component that
// could not be built, so callers must check.
UiObjectPtr UiBuilder::build(const std::shared_ptr<const UiPackageItem>& item) {
    if (!item)
        return nullptr;
    switch (item->type) {
    case UiItemType::Component:
        return buildComponent(item);
    case UiItemType::Image: {
        auto image = std::make_shared<UiImage>();
        showImageItem(*image, item);
        image->setName(item->name);
        image->setSize(item->size);
        return image;
    }
    case UiItemType::Sound:
        engine::logf("UI builder: {} is a sound, not an object", item->url());
        return nullptr;
    }
    return nullptr;
}

} // namespace uikit
