/*
 * Carries out the bridge's calls through JNI. Embedded or FromSdl obtains the VM, and WithLoader
 * finds the class loader that GetClass later asks for classes. Call and CallStatic share Invoke,
 * which builds a signature from the declared types, converts the arguments, makes the call, checks
 * for an exception and converts the result. Local references live in a LocalFrame during these
 * calls, so objects handed out become global references inside a JavaRef. The environment is
 * looked up for each call because a JNIEnv is valid on one thread only.
 */
#include "os/jni/jni_bridge.h"

#include <jni.h>

#include <string_view>

#include "os/log.h"

#if defined(__ANDROID__)
#include <SDL_system.h>
#endif

namespace eng {
namespace {

// The process's JVM: started (or found) once, never destroyed.
JavaVM* g_vm = nullptr;

JNIEnv* EnvOf(JavaVM* vm) {
    JNIEnv* env = nullptr;
    // This succeeds when the thread is already attached; otherwise the thread is attached below,
    // so calls may come from native threads too.
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) == JNI_OK) return env;
#if defined(__ANDROID__)
    // Android's jni.h declares this parameter as JNIEnv**, the desktop one as void**, hence the
    // two forms.
    if (vm->AttachCurrentThread(&env, nullptr) != JNI_OK) return nullptr;
#else
    if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) return nullptr;
#endif
    return env;
}

// Turns UTF-8 into UTF-16 for NewString. NewStringUTF would expect JNI's modified UTF-8, which
// encodes characters above U+FFFF differently. Malformed input becomes U+FFFD instead of failing.
std::u16string Utf16(std::string_view s) {
    std::u16string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        // These defaults serve a byte that cannot start a sequence: one replacement character, one
        // byte consumed.
        char32_t cp = 0xfffd;
        std::size_t len = 1;
        if (c < 0x80) {
            cp = c;
        } else if ((c >> 5) == 0x6 || (c >> 4) == 0xe || (c >> 3) == 0x1e) {
            // The lead byte's high bits give the length: 110 means 2 bytes, 1110 means 3 and 11110
            // means 4.
            len = (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xe ? 3 : 4;
            if (i + len <= s.size()) {
                // The mask keeps the lead byte's payload: 0x1f, 0x0f or 0x07 for lengths 2, 3 and
                // 4. For E2 82 AC, cp goes 0x2, 0x82, 0x20AC.
                cp = c & (0x3f >> (len - 1));
                for (std::size_t k = 1; k < len; ++k) {
                    const auto cc = static_cast<unsigned char>(s[i + k]);
                    if ((cc >> 6) != 0x2) {
                        cp = 0xfffd;
                        // Only the bytes before the offending one are consumed, so that one is
                        // read afresh: E2 41 42 gives U+FFFD, then A and B.
                        len = k;
                        break;
                    }
                    cp = (cp << 6) | (cc & 0x3f);
                }
            } else {
                len = s.size() - i;
            }
        }
        // Surrogate values and numbers above U+10FFFF are not characters, though the bit patterns
        // can spell them.
        if (cp > 0x10ffff || (cp >= 0xd800 && cp < 0xe000)) cp = 0xfffd;
        if (cp >= 0x10000) {
            // Above U+FFFF two units are needed: U+1F600 less 0x10000 is 0xF600, whose top bits
            // give D83D and whose low ten give DE00.
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xd800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xdc00 + (cp & 0x3ff)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
        i += len;
    }
    return out;
}

// Expects a code point up to U+10FFFF with surrogates already replaced, as Utf8 ensures. Each
// following byte carries six bits: U+00E9 becomes C3 A9.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xc0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3f)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xe0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3f)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3f)));
    } else {
        out.push_back(static_cast<char>(0xf0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3f)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3f)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3f)));
    }
}

// Reads the UTF-16 units and encodes them itself, because GetStringUTFChars would give modified
// UTF-8. `s` must not be null.
std::string Utf8(JNIEnv* env, jstring s) {
    std::string out;
    const jsize n = env->GetStringLength(s);
    const jchar* units = env->GetStringChars(s, nullptr);
    if (units == nullptr) return out;
    for (jsize i = 0; i < n; ++i) {
        char32_t cp = units[i];
        if (cp >= 0xd800 && cp < 0xdc00 && i + 1 < n && units[i + 1] >= 0xdc00 &&
            units[i + 1] < 0xe000) {
            // Joins the halves of a pair: D83D and DE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
            // The extra step of `i` then skips the second half.
            cp = 0x10000 + ((cp - 0xd800) << 10) + (units[i + 1] - 0xdc00);
            ++i;
        } else if (cp >= 0xd800 && cp < 0xe000) {
            // A half without its partner has no UTF-8 form.
            cp = 0xfffd;
        }
        AppendUtf8(out, cp);
    }
    // The characters stay held by the VM until released, so this must follow each successful
    // GetStringChars.
    env->ReleaseStringChars(s, units);
    return out;
}

// JNI descriptors write java/util/Locale, while the bridge's callers use dots.
std::string Slashed(std::string name) {
    for (char& c : name) {
        if (c == '.') c = '/';
    }
    return name;
}

std::string Descriptor(JavaType type, const std::string& className) {
    switch (type) {
        case JavaType::Void:
            return "V";
        case JavaType::Boolean:
            return "Z";
        case JavaType::Int:
            return "I";
        case JavaType::Long:
            return "J";
        case JavaType::String:
            return "Ljava/lang/String;";
        case JavaType::LongArray:
            return "[J";
        case JavaType::Object:
            return "L" + Slashed(className) + ";";
    }
    return "V";
}

// A String and an Int argument with a Boolean result give "(Ljava/lang/String;I)Z". JNI matches
// this text exactly, so the declared classes must be used, not the classes of the objects passed.
std::string Signature(const std::vector<JavaValue>& args, const JavaReturn& returns) {
    std::string sig = "(";
    for (const JavaValue& a : args) sig += Descriptor(a.type, a.className);
    return sig + ")" + Descriptor(returns.type, returns.className);
}

// Clears a pending exception and describes it (its toString()).
std::string TakeException(JNIEnv* env) {
    jthrowable t = env->ExceptionOccurred();
    // An empty answer tells the caller that no exception was pending.
    if (t == nullptr) return {};
    // Clearing comes first, since JNI forbids most calls, toString among them, while an exception
    // is pending.
    env->ExceptionClear();
    std::string text = "an exception";
    jclass cls = env->GetObjectClass(t);
    jmethodID toString = env->GetMethodID(cls, "toString", "()Ljava/lang/String;");
    if (toString != nullptr) {
        auto s = static_cast<jstring>(env->CallObjectMethod(t, toString));
        // toString may throw as well; that exception is dropped and the general text stays.
        if (env->ExceptionCheck())
            env->ExceptionClear();
        else if (s != nullptr)
            text = Utf8(env, s);
    } else {
        env->ExceptionClear();
    }
    return text;
}

// Local references of one call are freed together when it returns.
class LocalFrame {
public:
    // A failed push leaves no frame of ours, so `ok_` keeps the destructor from popping someone
    // else's.
    LocalFrame(JNIEnv* env, jint capacity) : env_(env) { ok_ = env->PushLocalFrame(capacity) == 0; }
    ~LocalFrame() {
        // With nullptr no reference is carried out of the frame, so a result must be copied or
        // made global before this runs.
        if (ok_) env_->PopLocalFrame(nullptr);
    }
    bool ok() const { return ok_; }

private:
    JNIEnv* env_;
    bool ok_ = false;
};

}  // namespace

struct JniBridge::Impl {
    JavaVM* vm = nullptr;
    jobject loader = nullptr;  // global: the class loader that finds the app's classes
    jmethodID loadClass = nullptr;

    // Fetched on each use and not stored, because the bridge may be used from several threads.
    JNIEnv* env() const { return EnvOf(vm); }

    // Makes a reference that outlives the caller's local frame. A null object gives an empty
    // JavaRef.
    JavaRef Global(JNIEnv* e, jobject local, std::string className) const {
        if (local == nullptr) return {};
        jobject global = e->NewGlobalRef(local);
        if (global == nullptr) return {};
        JavaVM* v = vm;
        // The last copy may go on another thread, so the deleter asks for that thread's
        // environment. It captures the VM and not this Impl, so a JavaRef may outlive the bridge.
        auto handle = std::shared_ptr<void>(global, [v](void* p) {
            if (JNIEnv* en = EnvOf(v)) en->DeleteGlobalRef(static_cast<jobject>(p));
        });
        return JavaRef(std::move(handle), std::move(className));
    }

    // Arguments as JNI values, made inside the caller's local frame.
    bool Convert(JNIEnv* e, const std::vector<JavaValue>& args, std::vector<jvalue>& out) const {
        // Zeroed values matter: a null string is skipped below and reaches Java as null.
        out.assign(args.size(), jvalue{});
        for (std::size_t k = 0; k < args.size(); ++k) {
            const JavaValue& a = args[k];
            switch (a.type) {
                case JavaType::Void:
                    // Void is no argument type. No exception is pending here, which is how Invoke
                    // comes to log "bad arguments".
                    return false;
                case JavaType::Boolean:
                    out[k].z = a.boolean ? JNI_TRUE : JNI_FALSE;
                    break;
                case JavaType::Int:
                    out[k].i = a.i;
                    break;
                case JavaType::Long:
                    out[k].j = a.j;
                    break;
                case JavaType::String:
                    if (a.string) {
                        // The size is passed along, so a string may contain zero characters.
                        const std::u16string u = Utf16(*a.string);
                        out[k].l = e->NewString(reinterpret_cast<const jchar*>(u.data()),
                                                static_cast<jsize>(u.size()));
                        if (out[k].l == nullptr) return false;
                    }
                    break;
                case JavaType::LongArray: {
                    jlongArray arr = e->NewLongArray(static_cast<jsize>(a.longs.size()));
                    if (arr == nullptr) return false;
                    // jlong may be a different 64-bit type from std::int64_t, so the values are
                    // copied, not cast by pointer.
                    std::vector<jlong> values(a.longs.begin(), a.longs.end());
                    e->SetLongArrayRegion(arr, 0, static_cast<jsize>(values.size()), values.data());
                    out[k].l = arr;
                    break;
                }
                case JavaType::Object:
                    // The JavaRef's own reference is passed on; the argument list keeps it alive
                    // during the call. An empty one is Java null.
                    out[k].l = static_cast<jobject>(a.object.get());
                    break;
            }
        }
        return true;
    }

    // The shared path of static and instance calls. A null `object` means static and then `cls`
    // must be set; otherwise `cls` is null and comes from the object. `className` is used for log
    // lines only. nullopt means the call failed, while a null Java result is a JavaValue without
    // content.
    std::optional<JavaValue> Invoke(jclass cls, jobject object, const std::string& className,
                                    const std::string& method, const JavaReturn& returns,
                                    const std::vector<JavaValue>& args) const {
        JNIEnv* e = env();
        if (e == nullptr) return std::nullopt;
        // Room for one reference per argument plus spare ones for the class, the result and an
        // exception with its text.
        LocalFrame frame(e, static_cast<jint>(args.size()) + 8);
        if (!frame.ok()) {
            // A failed push leaves an exception pending, which would hinder the thread's next JNI
            // call.
            TakeException(e);
            return std::nullopt;
        }
        // The object's actual class will do, since GetMethodID also finds inherited methods.
        if (cls == nullptr) cls = e->GetObjectClass(object);
        const std::string sig = Signature(args, returns);
        const bool isStatic = object == nullptr;
        jmethodID m = isStatic ? e->GetStaticMethodID(cls, method.c_str(), sig.c_str())
                               : e->GetMethodID(cls, method.c_str(), sig.c_str());
        // A wrong argument or return type also ends here, so the log line includes the signature.
        if (m == nullptr) {
            TakeException(e);
            Log("Java method not found: " + className + "." + method + sig);
            return std::nullopt;
        }
        std::vector<jvalue> values;
        if (!Convert(e, args, values)) {
            const std::string why = TakeException(e);
            Log("Java call " + className + "." + method +
                " not made: " + (why.empty() ? "bad arguments" : why));
            return std::nullopt;
        }
        const jvalue* v = values.data();
        JavaValue result;
        result.type = returns.type;
        jobject obj = nullptr;
        // JNI has a separate call function for each kind of result, and it must agree with the
        // signature. Strings, arrays and other objects share the object one and are told apart
        // afterwards.
        switch (returns.type) {
            case JavaType::Void:
                if (isStatic)
                    e->CallStaticVoidMethodA(cls, m, v);
                else
                    e->CallVoidMethodA(object, m, v);
                break;
            case JavaType::Boolean:
                result.boolean = (isStatic ? e->CallStaticBooleanMethodA(cls, m, v)
                                           : e->CallBooleanMethodA(object, m, v)) != JNI_FALSE;
                break;
            case JavaType::Int:
                result.i =
                    isStatic ? e->CallStaticIntMethodA(cls, m, v) : e->CallIntMethodA(object, m, v);
                break;
            case JavaType::Long:
                result.j = isStatic ? e->CallStaticLongMethodA(cls, m, v)
                                    : e->CallLongMethodA(object, m, v);
                break;
            case JavaType::String:
            case JavaType::LongArray:
            case JavaType::Object:
                obj = isStatic ? e->CallStaticObjectMethodA(cls, m, v)
                               : e->CallObjectMethodA(object, m, v);
                break;
        }
        // A Java exception does not interrupt native code, so it must be checked before the result
        // is used or further JNI calls are made.
        if (e->ExceptionCheck()) {
            Log("Java call " + className + "." + method + " threw " + TakeException(e));
            return std::nullopt;
        }
        if (obj != nullptr) {
            if (returns.type == JavaType::String) {
                result.string = Utf8(e, static_cast<jstring>(obj));
            } else if (returns.type == JavaType::LongArray) {
                auto arr = static_cast<jlongArray>(obj);
                // The array is copied out because its local reference ends with the frame.
                std::vector<jlong> values2(static_cast<std::size_t>(e->GetArrayLength(arr)));
                e->GetLongArrayRegion(arr, 0, static_cast<jsize>(values2.size()), values2.data());
                result.longs.assign(values2.begin(), values2.end());
            } else {
                // The result carries the declared class name, not the name of the object's actual
                // class.
                result.object = Global(e, obj, returns.className);
                result.className = returns.className;
            }
        }
        return result;
    }
};

JniBridge::JniBridge(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

JniBridge::~JniBridge() {
    // Only the loader is released: each JavaRef has its own reference, and the VM keeps running
    // for later bridges.
    if (JNIEnv* e = impl_->env(); e != nullptr && impl_->loader != nullptr)
        e->DeleteGlobalRef(impl_->loader);
}

namespace {

// The bridge finds classes through a class loader (the activity's on
// Android, the system one on the desktop); JNI's FindClass on a native
// thread sees only the system classes.
std::unique_ptr<JniBridge::Impl> WithLoader(JavaVM* vm, JNIEnv* e, jobject loader,
                                            std::string* error) {
    auto impl = std::make_unique<JniBridge::Impl>();
    impl->vm = vm;
    // FindClass is enough for ClassLoader itself, which is a system class.
    jclass loaderClass = e->FindClass("java/lang/ClassLoader");
    if (loaderClass != nullptr) {
        impl->loadClass =
            e->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
        if (loader == nullptr) {
            jmethodID system = e->GetStaticMethodID(loaderClass, "getSystemClassLoader",
                                                    "()Ljava/lang/ClassLoader;");
            // Without a loader from the caller, the system one serves, which knows the VM's class
            // path.
            if (system != nullptr) loader = e->CallStaticObjectMethod(loaderClass, system);
        }
    }
    // The exception check comes before NewGlobalRef, which must not be called with one pending.
    if (loader != nullptr && impl->loadClass != nullptr && !e->ExceptionCheck())
        impl->loader = e->NewGlobalRef(loader);
    if (impl->loader == nullptr) {
        const std::string why = TakeException(e);
        if (error != nullptr)
            *error = "no class loader" + (why.empty() ? std::string() : ": " + why);
        return nullptr;
    }
    return impl;
}

}  // namespace

#if !defined(__ANDROID__)
// `classPath` counts only when the VM is started here; one already running keeps its own. On
// failure the result is null and `error`, if given, says why.
std::unique_ptr<JniBridge> JniBridge::Embedded(const std::string& classPath, std::string* error) {
    JNIEnv* e = nullptr;
    if (g_vm == nullptr) {
        JavaVM* found = nullptr;
        jsize count = 0;
        // A process can hold only one JVM, so one started elsewhere is adopted instead of creating
        // another.
        if (JNI_GetCreatedJavaVMs(&found, 1, &count) == JNI_OK && count > 0) g_vm = found;
    }
    if (g_vm == nullptr) {
        std::string cp = "-Djava.class.path=" + classPath;
        // -Xrs leaves the process's signals to the game; a small serial heap
        // and the quick compiler keep the embedded VM light.
        std::string opts[] = {cp, "-Xrs", "-XX:+UseSerialGC", "-Xmx64m", "-XX:TieredStopAtLevel=1"};
        JavaVMOption options[std::size(opts)];
        // The options point into `opts`, which must stay alive until the VM has been created.
        for (std::size_t k = 0; k < std::size(opts); ++k) options[k] = {opts[k].data(), nullptr};
        JavaVMInitArgs init{};
        init.version = JNI_VERSION_1_8;
        init.nOptions = static_cast<jint>(std::size(opts));
        init.options = options;
        // An option the VM does not know makes the start fail instead of being ignored.
        init.ignoreUnrecognized = JNI_FALSE;
        JavaVM* vm = nullptr;
        const jint rc = JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&e), &init);
        if (rc != JNI_OK) {
            if (error != nullptr)
                *error = "cannot start a Java VM (JNI error " + std::to_string(rc) + ")";
            return nullptr;
        }
        // Stored only after success, so a failed start leaves a later call free to try again.
        g_vm = vm;
    }
    // A VM that was found or kept from before has not filled `e`, and this thread may not be
    // attached to it yet.
    e = EnvOf(g_vm);
    if (e == nullptr) {
        if (error != nullptr) *error = "cannot attach to the Java VM";
        return nullptr;
    }
    auto impl = WithLoader(g_vm, e, nullptr, error);
    if (!impl) return nullptr;
    return std::unique_ptr<JniBridge>(new JniBridge(std::move(impl)));
}

#else
std::unique_ptr<JniBridge> JniBridge::FromSdl() {
    auto* e = static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv());
    if (e == nullptr) return nullptr;
    JavaVM* vm = nullptr;
    if (e->GetJavaVM(&vm) != JNI_OK) return nullptr;
    g_vm = vm;
    auto activity = static_cast<jobject>(SDL_AndroidGetActivity());
    // Stays null without an activity, and WithLoader then falls back to the system loader.
    jobject loader = nullptr;
    if (activity != nullptr) {
        jclass cls = e->GetObjectClass(activity);
        jmethodID get = e->GetMethodID(cls, "getClassLoader", "()Ljava/lang/ClassLoader;");
        if (get != nullptr) loader = e->CallObjectMethod(activity, get);
        // No LocalFrame covers this function, so its references are dropped by hand.
        e->DeleteLocalRef(cls);
        e->DeleteLocalRef(activity);
    }
    std::string error;
    auto impl = WithLoader(vm, e, loader, &error);
    // The bridge has its own global reference by now, so the local one can go.
    if (loader != nullptr) e->DeleteLocalRef(loader);
    if (!impl) {
        Log("Java bridge not available: " + error);
        return nullptr;
    }
    return std::unique_ptr<JniBridge>(new JniBridge(std::move(impl)));
}
#endif

JavaRef JniBridge::GetClass(const std::string& className) {
    JNIEnv* e = impl_->env();
    if (e == nullptr) return {};
    LocalFrame frame(e, 4);
    jstring name = e->NewStringUTF(className.c_str());
    // loadClass takes the dotted name, so no slashes are put in. A null `name` means an exception
    // is pending, and calling Java then is not allowed.
    jobject cls =
        name != nullptr ? e->CallObjectMethod(impl_->loader, impl_->loadClass, name) : nullptr;
    if (e->ExceptionCheck() || cls == nullptr) {
        const std::string why = TakeException(e);
        Log("Java class not found: " + className +
            (why.empty() ? std::string() : " (" + why + ")"));
        return {};
    }
    // The class is a local reference that dies with the frame, so callers get a global one.
    return impl_->Global(e, cls, className);
}

std::optional<JavaValue> JniBridge::CallStatic(const JavaRef& cls, const std::string& method,
                                               JavaReturn returns,
                                               const std::vector<JavaValue>& args) {
    if (!cls) return std::nullopt;
    // The null object is what makes Invoke treat the call as static.
    return impl_->Invoke(static_cast<jclass>(cls.get()), nullptr, cls.className(), method, returns,
                         args);
}

std::optional<JavaValue> JniBridge::Call(const JavaRef& object, const std::string& method,
                                         JavaReturn returns, const std::vector<JavaValue>& args) {
    if (!object) return std::nullopt;
    // Here the class is left null for Invoke to take from the object.
    return impl_->Invoke(nullptr, static_cast<jobject>(object.get()), object.className(), method,
                         returns, args);
}

JavaRef JniBridge::New(const JavaRef& cls, const std::vector<JavaValue>& args) {
    if (!cls) return {};
    JNIEnv* e = impl_->env();
    if (e == nullptr) return {};
    LocalFrame frame(e, static_cast<jint>(args.size()) + 8);
    // To JNI a constructor is a method named <init> that returns void, so the arguments alone tell
    // constructors apart.
    const std::string sig = Signature(args, JavaReturn::Void());
    jmethodID ctor = e->GetMethodID(static_cast<jclass>(cls.get()), "<init>", sig.c_str());
    if (ctor == nullptr) {
        TakeException(e);
        Log("Java constructor not found: " + cls.className() + sig);
        return {};
    }
    std::vector<jvalue> values;
    if (!impl_->Convert(e, args, values)) {
        // The exception must be cleared even though its text is not logged.
        TakeException(e);
        Log("Java object " + cls.className() + " not made: bad arguments");
        return {};
    }
    jobject obj = e->NewObjectA(static_cast<jclass>(cls.get()), ctor, values.data());
    // An exception thrown by the constructor shows up here, and TakeException both clears it and
    // supplies the text.
    if (e->ExceptionCheck() || obj == nullptr) {
        Log("Java object " + cls.className() + " not made: " + TakeException(e));
        return {};
    }
    return impl_->Global(e, obj, cls.className());
}

}  // namespace eng
