/*
 * Stands in for the Java side: it notes each field read and method call, and answers from tables
 * that the test fills. Install() registers the bridge, getStaticObjectField() hands out one
 * Activity, and calls on that object land back in the bridge's lists. describe() turns a recorded
 * call into text for comparison and for failure messages.
 */
#include "support/RecordingJavaBridge.h"

#include <ostream>
#include <stdexcept>

namespace testsupport {

// Refers to the bridge without owning it. The bridge owns this object, so a shared pointer back
// would form a cycle; in return, the object must not be called after the bridge is gone.
class RecordingJavaBridge::Activity : public Qs::JavaObject {
public:
    explicit Activity(RecordingJavaBridge& vm) : vm_(vm) {}

    void callVoid(std::string_view method, const Qs::JavaArgs& args) override {
        record(method, Returns::Void, args);
    }
    std::string callString(std::string_view method, const Qs::JavaArgs& args) override {
        record(method, Returns::String, args);
        auto it = vm_.stringAnswers.find(method);
        // A method with no prepared answer yields an empty string; the other typed calls fall back
        // to false and 0 in the same way.
        return it == vm_.stringAnswers.end() ? std::string() : it->second;
    }
    bool callBool(std::string_view method, const Qs::JavaArgs& args) override {
        record(method, Returns::Bool, args);
        auto it = vm_.boolAnswers.find(method);
        return it != vm_.boolAnswers.end() && it->second;
    }
    int callInt(std::string_view method, const Qs::JavaArgs& args) override {
        record(method, Returns::Int, args);
        auto it = vm_.intAnswers.find(method);
        return it == vm_.intAnswers.end() ? 0 : it->second;
    }

private:
    void record(std::string_view method, Returns returns, const Qs::JavaArgs& args) {
        // Stored before the throw, so a call that fails still appears in the list.
        vm_.calls.push_back({std::string(method), returns, args});
        if (vm_.throwing.count(method))
            throw std::runtime_error("java.lang.RuntimeException: " + std::string(method));
    }
    RecordingJavaBridge& vm_;
};

RecordingJavaBridge& RecordingJavaBridge::Install() {
    auto vm = std::make_shared<RecordingJavaBridge>();
    // Taken before the move empties vm. The object itself does not move, so the reference holds
    // for as long as the installed bridge lives.
    RecordingJavaBridge& ref = *vm;
    Qs::JavaBridge::Install(std::move(vm));
    return ref;
}

std::shared_ptr<Qs::JavaObject> RecordingJavaBridge::getStaticObjectField(std::string_view className,
                                                                          std::string_view fieldName) {
    // Noted first, so a read that returns null is recorded too.
    fieldReads.push_back(std::string(className) + "." + std::string(fieldName));
    if (!hasActivity)
        return nullptr;
    // Created on first use and then kept, so repeated reads return the same object.
    if (!activity_)
        activity_ = std::make_shared<Activity>(*this);
    return activity_;
}

std::string describe(const RecordingJavaBridge::Call& call) {
    // Indexed by the value of Returns, so the order here must follow that enum.
    static const char* const kinds[] = {"void", "String", "boolean", "int"};
    std::string text = std::string(kinds[static_cast<int>(call.returns)]) + " " + call.method + "(";
    bool first = true;
    for (const Qs::JavaArg& arg : call.args) {
        if (!first)
            text += ", ";
        first = false;
        if (const auto* s = std::get_if<std::string>(&arg))
            text += "\"" + *s + "\"";
        else if (const auto* i = std::get_if<int>(&arg))
            text += "int " + std::to_string(*i);
        else {
            // The remaining kind of argument is a string map. A full result looks like: void
            // send("a", int 3, HashMap{k=v}).
            text += "HashMap{";
            bool firstPair = true;
            for (const auto& [k, v] : std::get<Qs::JavaStringMap>(arg)) {
                text += (firstPair ? "" : ", ") + k + "=" + v;
                firstPair = false;
            }
            text += "}";
        }
    }
    return text + ")";
}

// GoogleTest finds this overload by argument-dependent lookup and uses it to print calls in failed
// assertions.
void PrintTo(const RecordingJavaBridge::Call& call, std::ostream* os) {
    *os << describe(call);
}

} // namespace testsupport
