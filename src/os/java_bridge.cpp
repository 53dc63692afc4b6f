/*
 * Registers the newest bridge as the process's one and reads the country through chained Java
 * calls, giving up at the first empty answer.
 */
#include "os/java_bridge.h"

namespace eng {

JavaBridge::JavaBridge() {
    instance = this;
}

JavaBridge::~JavaBridge() {
    // An older bridge dying must not unregister a newer one.
    if (instance == this) instance = nullptr;
}

std::string JavaDefaultCountry(JavaBridge& bridge) {
    const JavaRef locale = bridge.GetClass("java.util.Locale");
    if (!locale) return {};
    const auto current =
        bridge.CallStatic(locale, "getDefault", JavaReturn::Object("java.util.Locale"), {});
    if (!current || !current->object) return {};
    const auto country =
        bridge.Call(current->object, "getCountry", JavaReturn::Of(JavaType::String), {});
    return country && country->string ? *country->string : std::string();
}

}  // namespace eng
