#pragma once

#include <memory>
#include <string>

#include "os/java_bridge.h"

namespace eng {

// The Java bridge over JNI. On Android it uses the JNIEnv of SDL's activity
// thread and finds classes through the activity's class loader, so the app's
// own classes (the notification plugin) are reachable. On the desktop it
// runs an embedded JVM: one per process, started by the first bridge and kept
// until the process ends (a JVM cannot be started twice in one process).
// Everything is called on the main thread.
class JniBridge : public JavaBridge {
public:
#if !defined(__ANDROID__)
    // Desktop: starts the process's JVM with this class path, or joins the
    // one already running (whose class path then stays). Null, with the
    // reason in error, when no JVM can be started.
    static std::unique_ptr<JniBridge> Embedded(const std::string& classPath,
                                               std::string* error = nullptr);
#else
    // Android: the JVM and activity SDL runs in.
    static std::unique_ptr<JniBridge> FromSdl();
#endif

    ~JniBridge() override;

    bool available() const override {
        return true;
    }
    JavaRef GetClass(const std::string& className) override;
    std::optional<JavaValue> CallStatic(const JavaRef& cls, const std::string& method,
                                        JavaReturn returns,
                                        const std::vector<JavaValue>& args) override;
    JavaRef New(const JavaRef& cls, const std::vector<JavaValue>& args) override;
    std::optional<JavaValue> Call(const JavaRef& object, const std::string& method,
                                  JavaReturn returns, const std::vector<JavaValue>& args) override;

    struct Impl;

private:
    explicit JniBridge(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
