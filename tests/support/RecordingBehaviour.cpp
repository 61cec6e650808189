/*
 * Turns each hook into an entry in two lists: the shared journal, with a label, and the
 * behaviour's own list, without one. count() reads the own list, so it works even with a null
 * journal.
 */
#include "support/RecordingBehaviour.h"

#include "engine/util/JsonReader.h"

#include "engine/scene/GameObject.h"

#include <algorithm>

namespace testsupport {

RecordingBehaviour::RecordingBehaviour(std::vector<std::string>* journal, std::string label)
    : journal_(journal), label_(std::move(label)) {}

void RecordingBehaviour::record(std::string_view hook) {
    // The object's name is read at each hook, so a later rename shows in later entries.
    std::string label = label_.empty() ? gameObject().name() : label_;
    mine_.emplace_back(hook);
    if (journal_)
        journal_->push_back(label + ":" + std::string(hook));
    // Called last, so the entries already exist if the callback destroys the object.
    if (onHook)
        onHook(*this, hook);
}

void RecordingBehaviour::recordFrame(std::string_view hook) {
    if (recordFrameHooks) {
        record(hook);
    } else {
        // With frame hooks off, only the shared journal is spared; count() and onHook still see
        // them.
        mine_.emplace_back(hook);
        if (onHook)
            onHook(*this, hook);
    }
}

void RecordingBehaviour::onApplicationFocus(bool hasFocus) {
    focusEvents.push_back(hasFocus);
    record(hasFocus ? "focus:true" : "focus:false");
}

bool RecordingBehaviour::onMessage(std::string_view method, std::string_view arg) {
    // count() needs this whole text, such as "message:Hit:3".
    record("message:" + std::string(method) + ":" + std::string(arg));
    return true;
}

void RecordingBehaviour::load(const nlohmann::json& props, engine::JsonReader& /*in*/,
                              const std::string& /*at*/) {
    loadedProps = props;
    // Loading is left out of the shared journal and does not call onHook.
    mine_.emplace_back("load");
}

int RecordingBehaviour::count(std::string_view hook) const {
    return static_cast<int>(std::count(mine_.begin(), mine_.end(), hook));
}

} // namespace testsupport
