#include <gtest/gtest.h>

#include "platform/host/jni/JniAttach.h"

namespace rb::test {
namespace {

// Stand-ins for the two declarations of JavaVM's attach call: the NDK's C++ header (JNIEnv**) and the
// JDK's (void**). Each hands out its own env and remembers where it wrote it.
JNIEnv* const kEnvOfNdkVm = reinterpret_cast<JNIEnv*>(0x1000);
JNIEnv* const kEnvOfJdkVm = reinterpret_cast<JNIEnv*>(0x2000);

struct NdkStyleVm {
    JNIEnv** written = nullptr;
    jint GetEnv(void**, jint) { return JNI_EDETACHED; }
    jint AttachCurrentThreadAsDaemon(JNIEnv** env, void*) {
        written = env;
        *env = kEnvOfNdkVm;
        return JNI_OK;
    }
};

struct JdkStyleVm {
    void** written = nullptr;
    bool attached = false;
    jint GetEnv(void** env, jint) {
        if (!attached) return JNI_EDETACHED;
        *env = kEnvOfJdkVm;
        return JNI_OK;
    }
    jint AttachCurrentThreadAsDaemon(void** env, void*) {
        written = env;
        *env = kEnvOfJdkVm;
        attached = true;
        return JNI_OK;
    }
};

TEST(JniAttach, CompilesAndAttachesWithEitherHeadersSignature) {
    NdkStyleVm ndk;
    JNIEnv* env = nullptr;
    EXPECT_EQ(jni::attachAsDaemon(&ndk, &env), JNI_OK);
    EXPECT_EQ(ndk.written, &env);
    EXPECT_EQ(env, kEnvOfNdkVm);

    JdkStyleVm jdk;
    EXPECT_EQ(jni::envForThisThread(&jdk), kEnvOfJdkVm);
    EXPECT_NE(jdk.written, nullptr);
    EXPECT_TRUE(jdk.attached);
    // Attached already: the env comes from GetEnv, with no second attach.
    jdk.written = nullptr;
    EXPECT_EQ(jni::envForThisThread(&jdk), kEnvOfJdkVm);
    EXPECT_EQ(jdk.written, nullptr);
}

}  // namespace
}  // namespace rb::test
