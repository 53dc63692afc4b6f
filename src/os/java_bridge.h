#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace eng {

// A Java class or object held by a bridge; empty stands for null. Copies
// share one reference, released on the Java side when the last copy goes.
class JavaRef {
public:
    JavaRef() = default;
    JavaRef(std::shared_ptr<void> handle, std::string className)
        : handle_(std::move(handle)), className_(std::move(className)) {}
    explicit operator bool() const { return handle_ != nullptr; }
    void* get() const { return handle_.get(); }
    // The dotted Java name of the class (of the object's declared type).
    const std::string& className() const { return className_; }

private:
    std::shared_ptr<void> handle_;
    std::string className_;
};

enum class JavaType { Void, Boolean, Int, Long, String, LongArray, Object };

// One argument or result of a Java call, typed as the Java method declares
// it. Strings and objects may be null; an object carries the dotted name of
// the parameter's declared class, which picks the method's signature.
struct JavaValue {
    JavaType type = JavaType::Void;
    bool boolean = false;
    std::int32_t i = 0;
    std::int64_t j = 0;
    std::optional<std::string> string{};  // UTF-8
    std::vector<std::int64_t> longs{};
    JavaRef object{};
    std::string className{};

    static JavaValue Boolean(bool v) { return {.type = JavaType::Boolean, .boolean = v}; }
    static JavaValue Int(std::int32_t v) { return {.type = JavaType::Int, .i = v}; }
    static JavaValue Long(std::int64_t v) { return {.type = JavaType::Long, .j = v}; }
    static JavaValue String(std::string v) {
        return {.type = JavaType::String, .string = std::move(v)};
    }
    static JavaValue NullString() { return {.type = JavaType::String}; }
    static JavaValue LongArray(std::vector<std::int64_t> v) {
        return {.type = JavaType::LongArray, .longs = std::move(v)};
    }
    // A null object of the declared class when ref is empty.
    static JavaValue Object(JavaRef ref, std::string declaredClass) {
        return {.type = JavaType::Object,
                .object = std::move(ref),
                .className = std::move(declaredClass)};
    }
};

// What a method returns: its type and, for objects, the declared class.
struct JavaReturn {
    JavaType type = JavaType::Void;
    std::string className;
    static JavaReturn Void() { return {}; }
    static JavaReturn Of(JavaType t) { return {t, ""}; }
    static JavaReturn Object(std::string declaredClass) {
        return {JavaType::Object, std::move(declaredClass)};
    }
};

// The platform's Java bridge: classes by name, static and instance calls,
// object creation. A class or method that cannot be found, or a call that
// throws, logs one line and answers empty; nothing is thrown to the caller.
// The bridge that exists last is the process's one (instance), until it dies.
class JavaBridge {
public:
    static inline JavaBridge* instance = nullptr;

    JavaBridge();
    virtual ~JavaBridge();
    JavaBridge(const JavaBridge&) = delete;
    JavaBridge& operator=(const JavaBridge&) = delete;

    // False where there is no Java at all: every call then answers empty.
    virtual bool available() const = 0;
    // A class by its dotted name ("java.util.Locale").
    virtual JavaRef GetClass(const std::string& className) = 0;
    virtual std::optional<JavaValue> CallStatic(const JavaRef& cls, const std::string& method,
                                                JavaReturn returns,
                                                const std::vector<JavaValue>& args) = 0;
    // A new object through the constructor that takes these arguments.
    virtual JavaRef New(const JavaRef& cls, const std::vector<JavaValue>& args) = 0;
    virtual std::optional<JavaValue> Call(const JavaRef& object, const std::string& method,
                                          JavaReturn returns,
                                          const std::vector<JavaValue>& args) = 0;
};

// For machines without Java: never available, every call answers empty.
class NoJavaBridge : public JavaBridge {
public:
    bool available() const override { return false; }
    JavaRef GetClass(const std::string&) override { return {}; }
    std::optional<JavaValue> CallStatic(const JavaRef&, const std::string&, JavaReturn,
                                        const std::vector<JavaValue>&) override {
        return std::nullopt;
    }
    JavaRef New(const JavaRef&, const std::vector<JavaValue>&) override { return {}; }
    std::optional<JavaValue> Call(const JavaRef&, const std::string&, JavaReturn,
                                  const std::vector<JavaValue>&) override {
        return std::nullopt;
    }
};

// The device's country through java.util.Locale.getDefault().getCountry(),
// empty when the bridge cannot tell.
std::string JavaDefaultCountry(JavaBridge& bridge);

}  // namespace eng
