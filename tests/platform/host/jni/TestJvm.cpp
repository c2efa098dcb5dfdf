/*
 * Runs one Java VM inside the test process and gives the other tests plain C++ helpers to call
 * into it. The VM is started on first use and kept in a static; each helper then asks for the
 * calling thread's JNIEnv, which attaches the thread if needed. Text the VM prints arrives through
 * a vfprintf hook and collects in one string that a mutex guards. The helpers that call
 * TestActivity turn a Java exception into a test failure, and live local references are counted by
 * a JVMTI walk over the heap roots.
 */
#include "platform/host/jni/TestJvm.h"

#include <gtest/gtest.h>

#include <jvmti.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "platform/host/jni/JniLocalRef.h"
#include "platform/host/jni/JniStrings.h"

namespace rb::test {

namespace {

// The hook may run on whichever thread the VM prints from, so code touching output() holds this
// mutex. Both are function-local statics, built on first use.
std::mutex& outputMutex() {
    static std::mutex m;
    return m;
}
std::string& output() {
    static std::string s;
    return s;
}

jint JNICALL capture(FILE*, const char* format, va_list args) {
    char buffer[4096];
    const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    std::lock_guard lock(outputMutex());
    // vsnprintf returns the length the whole text needed, not what fitted: a message of 5000
    // characters gives n = 5000, but only 4095 are in the buffer before its terminator. The clamp
    // keeps the append inside the buffer, and a negative n (a format error) appends nothing.
    if (n > 0) output().append(buffer, std::min<std::size_t>(static_cast<std::size_t>(n), sizeof buffer - 1));
    return n;
}

// The options hold raw pointers into classPath, so that string has to stay alive until
// JNI_CreateJavaVM returns.
JavaVM* start() {
    std::string classPath = std::string("-Djava.class.path=") + RAILBLADE_JAVA_CLASSES;
    JavaVMOption options[] = {
        {const_cast<char*>(classPath.c_str()), nullptr},
        {const_cast<char*>("-Xcheck:jni"), nullptr},
        {const_cast<char*>("-Xmx64m"), nullptr},
        {const_cast<char*>("-XX:+UseSerialGC"), nullptr},
        {const_cast<char*>("-XX:TieredStopAtLevel=1"), nullptr},
        {const_cast<char*>("-Xshare:auto"), nullptr},
        {const_cast<char*>("vfprintf"), reinterpret_cast<void*>(&capture)},
    };
    JavaVMInitArgs init{};
    init.version = JNI_VERSION_10;
    init.nOptions = static_cast<jint>(std::size(options));
    init.options = options;
    // With JNI_FALSE an option the VM does not know makes creation fail instead of being skipped.
    init.ignoreUnrecognized = JNI_FALSE;
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    // Creation also attaches the calling thread. Its env is not handed on, because testEnv() gets
    // it again through GetEnv.
    if (JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &init) != JNI_OK) return nullptr;
    return vm;
}

jint JNICALL countLocalRoot(jvmtiHeapReferenceKind kind, const jvmtiHeapReferenceInfo*, jlong, jlong, jlong,
                            jlong*, jlong*, jint, void* count) {
    if (kind == JVMTI_HEAP_REFERENCE_JNI_LOCAL) ++*static_cast<int*>(count);
    return 0;  // roots only: no need to follow the objects
}

// Gives the caller a new local reference, which the callers here put in a LocalRef. On failure
// ExceptionDescribe prints the pending exception and clears it.
jclass testActivityClass(JNIEnv* env) {
    jclass c = env->FindClass("org/railblade/test/TestActivity");
    if (!c) {
        env->ExceptionDescribe();
        ADD_FAILURE() << "no TestActivity on the class path " << RAILBLADE_JAVA_CLASSES;
    }
    return c;
}

}  // namespace

JavaVM* testJvm() {
    // The initialiser runs once, even if several threads arrive together. A failed start is
    // remembered as null, so it is reported once and not tried again.
    static JavaVM* vm = [] {
        JavaVM* v = start();
        if (!v) ADD_FAILURE() << "JNI_CreateJavaVM failed";
        return v;
    }();
    return vm;
}

JNIEnv* testEnv() {
    JavaVM* vm = testJvm();
    if (!vm) return nullptr;
    JNIEnv* env = nullptr;
    // A thread the VM does not know answers JNI_EDETACHED. It is attached as a daemon, so that it
    // would not hold up a VM shutdown.
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) == JNI_EDETACHED)
        vm->AttachCurrentThreadAsDaemon(reinterpret_cast<void**>(&env), nullptr);
    return env;
}

// Returns -1, after recording a test failure, when the count cannot be made.
int liveLocalReferences() {
    static jvmtiEnv* ti = [] {
        jvmtiEnv* env = nullptr;
        if (testJvm()->GetEnv(reinterpret_cast<void**>(&env), JVMTI_VERSION_1_2) != JNI_OK) return env;
        jvmtiCapabilities caps;
        std::memset(&caps, 0, sizeof caps);
        // FollowReferences may only be used by an environment that has this capability.
        caps.can_tag_objects = 1;
        if (env->AddCapabilities(&caps) != JVMTI_ERROR_NONE) return static_cast<jvmtiEnv*>(nullptr);
        return env;
    }();
    if (!ti) {
        ADD_FAILURE() << "no JVMTI environment with can_tag_objects";
        return -1;
    }
    jvmtiHeapCallbacks callbacks;
    std::memset(&callbacks, 0, sizeof callbacks);
    callbacks.heap_reference_callback = &countLocalRoot;
    int count = 0;
    // No start object means the walk begins at the heap roots, and the zero filter and null class
    // let objects of every kind through. The address of count reaches countLocalRoot as its last
    // argument.
    if (ti->FollowReferences(0, nullptr, nullptr, &callbacks, &count) != JVMTI_ERROR_NONE) {
        ADD_FAILURE() << "JVMTI FollowReferences failed";
        return -1;
    }
    return count;
}

std::string jvmOutput() {
    std::lock_guard lock(outputMutex());
    return output();
}

void clearJvmOutput() {
    std::lock_guard lock(outputMutex());
    output().clear();
}

std::string testActivityText(const char* method) {
    JNIEnv* env = testEnv();
    jni::LocalRef<jclass> cls(env, testActivityClass(env));
    const jmethodID m = env->GetStaticMethodID(cls.get(), method, "()Ljava/lang/String;");
    jni::LocalRef<jstring> s(env, static_cast<jstring>(env->CallStaticObjectMethod(cls.get(), m)));
    // A pending exception has to be dealt with before further JNI work, so this comes before the
    // string is read. The result is then empty.
    if (env->ExceptionCheck()) {
        env->ExceptionDescribe();
        ADD_FAILURE() << "TestActivity." << method << " threw";
        return {};
    }
    return jni::readString(env, s.get());
}

void testActivityCall(const char* method) {
    JNIEnv* env = testEnv();
    jni::LocalRef<jclass> cls(env, testActivityClass(env));
    const jmethodID m = env->GetStaticMethodID(cls.get(), method, "()V");
    env->CallStaticVoidMethod(cls.get(), m);
    if (env->ExceptionCheck()) {
        env->ExceptionDescribe();
        ADD_FAILURE() << "TestActivity." << method << " threw";
    }
}

void answerFromJava(const std::string& object, const std::string& method, const std::string& value) {
    JNIEnv* env = testEnv();
    jni::LocalRef<jclass> cls(env, testActivityClass(env));
    const jmethodID m = env->GetStaticMethodID(cls.get(), "answer",
                                               "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V");
    jni::LocalRef<jstring> o(env, jni::newString(env, object));
    jni::LocalRef<jstring> me(env, jni::newString(env, method));
    jni::LocalRef<jstring> v(env, jni::newString(env, value));
    env->CallStaticVoidMethod(cls.get(), m, o.get(), me.get(), v.get());
    if (env->ExceptionCheck()) {
        env->ExceptionDescribe();
        ADD_FAILURE() << "TestActivity.answer threw";
    }
}

void setTestActivity(bool present) {
    JNIEnv* env = testEnv();
    jni::LocalRef<jclass> host(env, env->FindClass("org/railblade/host/GameHost"));
    // ASSERT leaves only this function, not the test that called it.
    ASSERT_TRUE(host) << "no GameHost on the class path";
    // Declared outside the branch so that the reference still lives at the call below; when
    // present is false it stays null and clears the activity.
    jni::LocalRef<jobject> activity(env, nullptr);
    if (present) {
        jni::LocalRef<jclass> cls(env, testActivityClass(env));
        const jmethodID ctor = env->GetMethodID(cls.get(), "<init>", "()V");
        activity = jni::LocalRef<jobject>(env, env->NewObject(cls.get(), ctor));
    }
    const jmethodID set = env->GetStaticMethodID(host.get(), "setActivity", "(Ljava/lang/Object;)V");
    env->CallStaticVoidMethod(host.get(), set, activity.get());
    ASSERT_FALSE(env->ExceptionCheck());
}

}  // namespace rb::test
