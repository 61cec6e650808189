// A Java object as the SDK bridge sees it: instance methods called by name. Arguments are Java
// strings, Java ints, or string-to-string maps that the implementation passes as a
// java.util.HashMap built by calling "put" for each pair. The JNI implementation (Android
// start-up) finds the method from the arguments' types and the call's return type; an
// exception thrown by the Java method is rethrown as a std::runtime_error of the call.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Qs {

using JavaStringMap = std::map<std::string, std::string>;
using JavaArg = std::variant<std::string, int, JavaStringMap>;
using JavaArgs = std::vector<JavaArg>;

class JavaObject {
public:
    virtual ~JavaObject();
    JavaObject(const JavaObject&) = delete;
    JavaObject& operator=(const JavaObject&) = delete;

    virtual void callVoid(std::string_view method, const JavaArgs& args) = 0;
    // A null Java string reads as "".
    [[nodiscard]] virtual std::string callString(std::string_view method, const JavaArgs& args) = 0;
    [[nodiscard]] virtual bool callBool(std::string_view method, const JavaArgs& args) = 0;
    [[nodiscard]] virtual int callInt(std::string_view method, const JavaArgs& args) = 0;

protected:
    JavaObject() = default;
};

} // namespace Qs
