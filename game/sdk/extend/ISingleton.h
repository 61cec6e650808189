// The interface of the framework's plain singletons: OnSingletonInit() runs once, right after
// the instance is made (SingletonCreator::CreateSingleton).
#pragma once

namespace Qs::Extend {

class ISingleton {
public:
    virtual ~ISingleton() = default;
    virtual void OnSingletonInit() = 0;

protected:
    ISingleton() = default;
    ISingleton(const ISingleton&) = delete;
    ISingleton& operator=(const ISingleton&) = delete;
};

} // namespace Qs::Extend
