// A Java VM for tests of the SDK bridge: its activity records every call (method name, return
// kind and arguments in order, with their types) and answers from tables set by the test. It
// can have no activity, and a method can be made to throw like a Java exception.
#pragma once

#include "game/sdk/JavaBridge.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

class RecordingJavaBridge : public Qs::JavaBridge {
public:
    enum class Returns { Void, String, Bool, Int };
    struct Call {
        std::string method;
        Returns returns = Returns::Void;
        Qs::JavaArgs args;
        bool operator==(const Call&) const = default;
    };

    // Makes one and installs it as the process's Java VM (the reset between tests removes it).
    static RecordingJavaBridge& Install();

    // Whether the player class's "currentActivity" field holds an activity.
    bool hasActivity = true;
    std::map<std::string, std::string, std::less<>> stringAnswers;
    std::map<std::string, bool, std::less<>> boolAnswers;
    std::map<std::string, int, std::less<>> intAnswers;
    // Methods that throw std::runtime_error("java.lang.RuntimeException: " + method).
    std::set<std::string, std::less<>> throwing;

    std::vector<Call> calls;
    // "class.field" of every static field read.
    std::vector<std::string> fieldReads;

    std::shared_ptr<Qs::JavaObject> getStaticObjectField(std::string_view className,
                                                         std::string_view fieldName) override;

private:
    class Activity;
    std::shared_ptr<Activity> activity_;
};

// For readable failure messages.
std::string describe(const RecordingJavaBridge::Call& call);
void PrintTo(const RecordingJavaBridge::Call& call, std::ostream* os);

} // namespace testsupport
