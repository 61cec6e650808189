// The base of the platform managers: T is the manager (a behaviour on a scene object named after
// its class, "ADManager"), V the base class of its platform implementations (ADBase).
//
// Instance() returns the live manager, or finds it among the scene's objects, or makes it: a
// scene object named after the class (found or created) gets a T behaviour. The manager's
// object is kept across scene loads; its platform implementation (mInterface) is made by
// SingletonInterfaceExtend::AssemblyCreate for the tag (the class name without "Manager"),
// then init() runs. Two or more T behaviours in the scene are an error ("More than 1!"): the
// first one found is used as it is, without an implementation. When the manager's object is
// destroyed the next Instance() starts over; the reset between tests forgets the manager.
#pragma once

#include "engine/runtime/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/StaticState.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectHandle.h"
#include "engine/scene/Scene.h"
#include "game/sdk/extend/SingletonCreator.h"
#include "game/sdk/extend/SingletonInterfaceExtend.h"

#include <memory>
#include <string>
#include <typeinfo>

namespace Qs::Extend {

template <typename T, typename V>
class MonoSingleton : public engine::Behaviour {
public:
    // The manager, or null when no engine is running. Not owned: the scene owns the behaviour.
    [[nodiscard]] static T* Instance();

    // The manager's class name without its namespace ("ADManager").
    [[nodiscard]] static std::string ClassName() { return SingletonCreator::TypeName(typeid(T)); }

    [[nodiscard]] const std::string& Tag() const { return mTag; }
    // The platform implementation; null when none exists for this platform (stub answers).
    [[nodiscard]] V* Interface() const { return mInterface.get(); }

    // Called once after the implementation is made.
    virtual void init() {}

    void onDestroy() override {
        T* live = mInstance.get();
        if (!live || live == static_cast<T*>(this))
            mInstance.reset();
    }

protected:
    MonoSingleton() = default;

    static inline engine::ObjectHandle<T> mInstance;
    std::string mTag;
    std::unique_ptr<V> mInterface;

private:
    static void registerReset() {
        static const bool registered = [] {
            engine::StaticState::add([] { mInstance.reset(); });
            return true;
        }();
        (void)registered;
    }
};

template <typename T, typename V>
T* MonoSingleton<T, V>::Instance() {
    if (T* live = mInstance.get())
        return live;
    if (!engine::Engine::exists())
        return nullptr;
    registerReset();
    engine::Scene& scene = engine::Engine::get().scene();
    const std::string name = ClassName();

    const auto existing = scene.findBehaviours<T>(true);
    T* instance = existing.empty() ? nullptr : existing.front();
    if (existing.size() < 2) {
        if (!instance) {
            engine::log("Instance Name: " + name);
            engine::GameObject* object = scene.findByName(name, true);
            if (!object)
                object = &scene.createObject(name);
            instance = &object->template addBehaviour<T>();
        }
        mInstance = engine::ObjectHandle<T>(instance);
        auto& base = static_cast<MonoSingleton&>(*instance);
        base.mTag = name;
        for (auto pos = base.mTag.find("Manager"); pos != std::string::npos; pos = base.mTag.find("Manager"))
            base.mTag.erase(pos, 7);
        SingletonInterfaceExtend::AssemblyCreate(*instance, base.mTag, base.mInterface);
        instance->init();
    } else {
        engine::log("More than 1!");
        mInstance = engine::ObjectHandle<T>(instance);
    }
    scene.dontDestroyOnLoad(instance->gameObject());
    return instance;
}

} // namespace Qs::Extend
