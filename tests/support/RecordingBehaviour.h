// A behaviour that writes "<label>:<hook>" into a shared journal for every hook it receives,
// so tests can assert on the order of hooks across objects and frames. Per-frame hooks
// (fixedUpdate, update, lateUpdate) are recorded too unless recordFrameHooks is false.
// `onHook` lets a test act inside a given hook (destroy something, start a task...).
#pragma once

#include "engine/scene/Behaviour.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

class RecordingBehaviour : public engine::Behaviour {
public:
    // Does not own `journal`; it must outlive the behaviour. `label` defaults to the object's name.
    explicit RecordingBehaviour(std::vector<std::string>* journal, std::string label = {});

    bool recordFrameHooks = true;
    std::function<void(RecordingBehaviour&, std::string_view hook)> onHook;
    nlohmann::json loadedProps;
    std::vector<bool> focusEvents;

    void awake() override { record("awake"); }
    void onEnable() override { record("onEnable"); }
    void start() override { record("start"); }
    void update() override { recordFrame("update"); }
    void fixedUpdate() override { recordFrame("fixedUpdate"); }
    void lateUpdate() override { recordFrame("lateUpdate"); }
    void onDisable() override { record("onDisable"); }
    void onDestroy() override { record("onDestroy"); }
    void onApplicationFocus(bool hasFocus) override;
    bool onMessage(std::string_view method, std::string_view arg) override;
    void load(const nlohmann::json& props, engine::JsonReader& in, const std::string& at) override;

    // Counts of hooks received, by name.
    [[nodiscard]] int count(std::string_view hook) const;

private:
    void record(std::string_view hook);
    void recordFrame(std::string_view hook);
    std::vector<std::string>* journal_;
    std::string label_;
    std::vector<std::string> mine_;
};

} // namespace testsupport
