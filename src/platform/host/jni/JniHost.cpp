/*
 * Calls a named method of the Java activity by reflection and reports failures as a
 * HostCallResult. create() finds the bridge class, registers its native method and keeps the class
 * loader as a global reference; call() then gets the thread's JNIEnv and a local frame, and
 * callOn() goes from loader to class, activity, method and invocation. The helpers at the top take
 * and clear a pending Java exception before anything else runs, since most JNI functions may not
 * be called while one is pending. Local references sit in LocalRef, so early returns release them
 * too.
 */
#include "platform/host/jni/JniHost.h"

#include <algorithm>
#include <cstdio>

#ifdef __ANDROID__
#include <android/log.h>
#endif

#include "platform/host/jni/JniAttach.h"
#include "platform/host/jni/JniLocalRef.h"
#include "platform/host/jni/JniNatives.h"
#include "platform/host/jni/JniStrings.h"

namespace rb {

using jni::envForThisThread;
using jni::LocalRef;

namespace {

// Room for every local reference one call makes at its peak.
constexpr jint kCallFrame = 24;

// A host method that threw, in one line outside the game's log (which, as the game's own, keeps no word
// of host failures): logcat on a phone, stderr elsewhere.
void traceThrow(std::string_view method, const std::string& what) {
    const std::string line = "host method " + std::string(method) + " threw " + what;
#ifdef __ANDROID__
    __android_log_write(ANDROID_LOG_WARN, "railblade", line.c_str());
#else
    std::fprintf(stderr, "%s\n", line.c_str());
#endif
}

// Takes the pending exception, if any, and clears it.
LocalRef<jthrowable> takeException(JNIEnv* env) {
    if (!env->ExceptionCheck()) return {env, nullptr};
    // ExceptionOccurred gives a new local reference and must come before ExceptionClear, after
    // which the throwable can no longer be fetched. Once cleared, further JNI calls are allowed
    // again.
    LocalRef<jthrowable> t(env, env->ExceptionOccurred());
    env->ExceptionClear();
    return t;
}

// Throwable.toString(), or a stand-in when even that fails.
std::string describe(JNIEnv* env, jthrowable t) {
    // Expects no exception to be pending, because it calls into Java itself. The reference `t`
    // stays the caller's.
    if (!t) return "a Java exception";
    LocalRef<jclass> cls(env, env->GetObjectClass(t));
    const jmethodID toString = env->GetMethodID(cls.get(), "toString", "()Ljava/lang/String;");
    if (!toString) {
        // A failed GetMethodID leaves a NoSuchMethodError pending, which would spoil the caller's
        // next JNI call.
        env->ExceptionClear();
        return "a Java exception";
    }
    LocalRef<jstring> text(env, static_cast<jstring>(env->CallObjectMethod(t, toString)));
    if (takeException(env)) return "a Java exception";
    return jni::readString(env, text.get());
}

// For an exception thrown inside Method.invoke, the host method's own exception.
LocalRef<jthrowable> causeOf(JNIEnv* env, jthrowable t) {
    LocalRef<jclass> wrapper(env, env->FindClass("java/lang/reflect/InvocationTargetException"));
    // A null result means "not a wrapper, or its cause cannot be read"; the caller then treats `t`
    // itself as the failure.
    if (takeException(env) || !env->IsInstanceOf(t, wrapper.get())) return {env, nullptr};
    const jmethodID getCause = env->GetMethodID(wrapper.get(), "getCause", "()Ljava/lang/Throwable;");
    if (!getCause) {
        env->ExceptionClear();
        return {env, nullptr};
    }
    LocalRef<jthrowable> cause(env, static_cast<jthrowable>(env->CallObjectMethod(t, getCause)));
    if (takeException(env)) return {env, nullptr};
    return cause;
}

// Builds a BridgeError from `what` plus the pending exception, if there is one, and leaves none
// pending. A class that cannot be loaded gives "no class org.railblade.host.GameHost:
// java.lang.ClassNotFoundException: ..."; a step that returned null without throwing gives `what`
// alone.
HostCallResult bridgeError(JNIEnv* env, std::string what) {
    LocalRef<jthrowable> t = takeException(env);
    if (t) what += ": " + describe(env, t.get());
    return HostCallResult::failure(HostCallStatus::BridgeError, std::move(what));
}

// Pops the call's local frame on every path (the references inside are released one by one before).
class LocalFrame {
  public:
    explicit LocalFrame(JNIEnv* env) : env_(env), pushed_(env->PushLocalFrame(kCallFrame) == 0) {
        // A failed PushLocalFrame leaves an OutOfMemoryError pending. There is then no frame to
        // pop, which is why pushed_ guards the destructor.
        if (!pushed_) env_->ExceptionClear();
    }
    ~LocalFrame() {
        // Null means no reference is carried out to the outer frame, so what leaves a call must be
        // C++ data, such as the strings in HostCallResult.
        if (pushed_) env_->PopLocalFrame(nullptr);
    }
    // A copy would pop the same frame twice.
    LocalFrame(const LocalFrame&) = delete;
    LocalFrame& operator=(const LocalFrame&) = delete;
    bool pushed() const { return pushed_; }

  private:
    JNIEnv* env_;
    bool pushed_;
};

}  // namespace

// The message sink is replaced only after every step that can fail, so a failed create() leaves
// the current one in place.
std::unique_ptr<JniHost> JniHost::create(JavaVM* vm, std::shared_ptr<HostMessageQueue> messages,
                                         std::string& error, const char* bridgeClass) {
    JNIEnv* env = envForThisThread(vm);
    if (!env) {
        error = "this thread cannot attach to the Java VM";
        return nullptr;
    }
    LocalRef<jclass> bridge(env, env->FindClass(bridgeClass));
    if (!bridge) {
        error = bridgeError(env, std::string("no class ") + bridgeClass).detail;
        return nullptr;
    }
    if (!jni::registerSendMessage(env, bridge.get())) {
        error = std::string("cannot register ") + bridgeClass + ".sendMessage";
        return nullptr;
    }
    // `bridge` is itself a java.lang.Class object, so its class is java.lang.Class, where
    // getClassLoader is declared.
    LocalRef<jclass> classClass(env, env->GetObjectClass(bridge.get()));
    const jmethodID getLoader =
        env->GetMethodID(classClass.get(), "getClassLoader", "()Ljava/lang/ClassLoader;");
    if (!getLoader) {
        error = bridgeError(env, "no Class.getClassLoader").detail;
        return nullptr;
    }
    LocalRef<jobject> loader(env, env->CallObjectMethod(bridge.get(), getLoader));
    // Null is a valid answer here, so only a pending exception tells failure from a class of the
    // boot loader.
    if (env->ExceptionCheck()) {
        error = bridgeError(env, "cannot read the bridge class's loader").detail;
        return nullptr;
    }
    // A class of the boot loader has none: FindClass finds it from every thread.
    jobject global = loader ? env->NewGlobalRef(loader.get()) : nullptr;
    // loadClass wants dots and FindClass wants slashes: "org/railblade/host/GameHost" is kept as
    // "org.railblade.host.GameHost", and callOn() turns it back when there is no loader.
    std::string dotted(bridgeClass);
    std::replace(dotted.begin(), dotted.end(), '/', '.');
    jni::setMessageSink(std::move(messages));
    return std::unique_ptr<JniHost>(new JniHost(vm, global, std::move(dotted)));
}

JniHost::JniHost(JavaVM* vm, jobject loader, std::string bridgeClass)
    : vm_(vm), loader_(loader), bridgeName_(std::move(bridgeClass)) {}

JniHost::~JniHost() {
    // The sink goes first, so a sendMessage arriving from now on is dropped instead of queued for
    // a host that is going away. The global reference can be deleted from any attached thread, not
    // just the one that made it.
    jni::setMessageSink(nullptr);
    if (JNIEnv* env = loader_ ? envForThisThread(vm_) : nullptr) env->DeleteGlobalRef(loader_);
}

HostCallResult JniHost::call(std::string_view method, std::span<const std::string> args) {
    JNIEnv* env = envForThisThread(vm_);
    if (!env)
        return HostCallResult::failure(HostCallStatus::BridgeError,
                                       "this thread cannot attach to the Java VM");
    // An exception left pending by someone else would make every JNI call below undefined.
    env->ExceptionClear();
    // The frame outlives everything callOn() creates: its LocalRefs are deleted before it returns,
    // and the frame is popped after that.
    LocalFrame frame(env);
    if (!frame.pushed())
        return HostCallResult::failure(HostCallStatus::BridgeError, "out of local references");
    return callOn(env, method, args);
}

HostCallResult JniHost::callOn(JNIEnv* env, std::string_view method, std::span<const std::string> args) {
    // The bridge class, by name, through its own loader.
    LocalRef<jclass> bridge(env, nullptr);
    // On a natively created thread FindClass sees only the system classes, so the bridge class is
    // asked of its own loader when it has one.
    if (loader_) {
        LocalRef<jclass> loaderClass(env, env->GetObjectClass(loader_));
        const jmethodID loadClass =
            env->GetMethodID(loaderClass.get(), "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
        if (!loadClass) return bridgeError(env, "no ClassLoader.loadClass");
        LocalRef<jstring> name(env, jni::newString(env, bridgeName_));
        if (!name) return bridgeError(env, "cannot make a string");
        bridge =
            LocalRef<jclass>(env, static_cast<jclass>(env->CallObjectMethod(loader_, loadClass, name.get())));
    } else {
        std::string slashed = bridgeName_;
        std::replace(slashed.begin(), slashed.end(), '.', '/');
        bridge = LocalRef<jclass>(env, env->FindClass(slashed.c_str()));
    }
    if (!bridge || env->ExceptionCheck()) return bridgeError(env, "no class " + bridgeName_);

    // The activity.
    const jmethodID current = env->GetStaticMethodID(bridge.get(), "currentActivity", "()Ljava/lang/Object;");
    if (!current) return bridgeError(env, "no " + bridgeName_ + ".currentActivity");
    LocalRef<jobject> activity(env, env->CallStaticObjectMethod(bridge.get(), current));
    // The exception is checked before the null: a throwing currentActivity() also returns null and
    // must be a BridgeError, while a plain null means there is no activity at the moment.
    if (env->ExceptionCheck()) return bridgeError(env, bridgeName_ + ".currentActivity failed");
    if (!activity) return HostCallResult::failure(HostCallStatus::NoActivity, "no current activity");

    // Its public method of that name taking that many Strings: activity.getClass().getMethod(name, types).
    LocalRef<jclass> classClass(env, env->FindClass("java/lang/Class"));
    LocalRef<jclass> stringClass(env, env->FindClass("java/lang/String"));
    if (!classClass || !stringClass) return bridgeError(env, "no java.lang.Class or java.lang.String");
    const auto n = static_cast<jsize>(args.size());
    LocalRef<jobjectArray> types(env, env->NewObjectArray(n, classClass.get(), nullptr));
    if (!types) return bridgeError(env, "cannot make an array");
    // Each parameter type is String, so two arguments look up name(String, String). An overload
    // with another count or other parameter types does not match.
    for (jsize i = 0; i < n; ++i) env->SetObjectArrayElement(types.get(), i, stringClass.get());
    const jmethodID getMethod = env->GetMethodID(
        classClass.get(), "getMethod", "(Ljava/lang/String;[Ljava/lang/Class;)Ljava/lang/reflect/Method;");
    if (!getMethod) return bridgeError(env, "no Class.getMethod");
    LocalRef<jclass> activityClass(env, env->GetObjectClass(activity.get()));
    LocalRef<jstring> name(env, jni::newString(env, method));
    if (!name) return bridgeError(env, "cannot make a string");
    LocalRef<jobject> reflected(
        env, env->CallObjectMethod(activityClass.get(), getMethod, name.get(), types.get()));
    // getMethod sees public methods only, inherited ones included. An exception from it is
    // reported as NoSuchMethod, with the exception's text as the detail.
    if (LocalRef<jthrowable> t = takeException(env)) {
        return HostCallResult::failure(HostCallStatus::NoSuchMethod, describe(env, t.get()));
    }

    // The call, with its arguments as Java strings; a result, if the method has one, is dropped.
    LocalRef<jclass> objectClass(env, env->FindClass("java/lang/Object"));
    LocalRef<jclass> methodClass(env, env->FindClass("java/lang/reflect/Method"));
    if (!objectClass || !methodClass) return bridgeError(env, "no java.lang.reflect.Method");
    LocalRef<jobjectArray> values(env, env->NewObjectArray(n, objectClass.get(), nullptr));
    if (!values) return bridgeError(env, "cannot make an array");
    for (jsize i = 0; i < n; ++i) {
        // The reference is dropped at the end of each round, since the array keeps the string
        // alive. The argument count therefore does not add to the local references held at once.
        LocalRef<jstring> value(env, jni::newString(env, args[static_cast<std::size_t>(i)]));
        if (!value) return bridgeError(env, "cannot make a string");
        env->SetObjectArrayElement(values.get(), i, value.get());
    }
    const jmethodID invoke = env->GetMethodID(methodClass.get(), "invoke",
                                              "(Ljava/lang/Object;[Ljava/lang/Object;)Ljava/lang/Object;");
    if (!invoke) return bridgeError(env, "no Method.invoke");
    LocalRef<jobject> result(env,
                             env->CallObjectMethod(reflected.get(), invoke, activity.get(), values.get()));
    // A void method returns null from invoke, so the result says nothing about success; only a
    // pending exception does.
    if (LocalRef<jthrowable> t = takeException(env)) {
        // An exception from the host method arrives wrapped in InvocationTargetException, and its
        // cause is reported as HostThrew. One that invoke raises itself, such as
        // IllegalAccessException, has no such wrapper and becomes a BridgeError.
        if (LocalRef<jthrowable> cause = causeOf(env, t.get())) {
            std::string what = describe(env, cause.get());
            traceThrow(method, what);
            return HostCallResult::failure(HostCallStatus::HostThrew, std::move(what));
        }
        return HostCallResult::failure(HostCallStatus::BridgeError, describe(env, t.get()));
    }
    return {};
}

}  // namespace rb
