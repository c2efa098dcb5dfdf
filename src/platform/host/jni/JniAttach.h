#pragma once

#include <jni.h>

namespace rb::jni {

// Attaches the calling thread to `vm` as a daemon. The desktop JDK's jni.h declares the out parameter
// `void**`, the NDK's C++ jni.h `JNIEnv**`: whichever the header says is passed.
template <class VM>
jint attachAsDaemon(VM* vm, JNIEnv** env) {
    if constexpr (requires { vm->AttachCurrentThreadAsDaemon(env, nullptr); }) {
        return vm->AttachCurrentThreadAsDaemon(env, nullptr);
    } else {
        return vm->AttachCurrentThreadAsDaemon(reinterpret_cast<void**>(env), nullptr);
    }
}

// The calling thread's JNIEnv, attaching it (as a daemon) when it is not yet; null when it cannot be.
template <class VM>
JNIEnv* envForThisThread(VM* vm) {
    JNIEnv* env = nullptr;
    const jint r = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (r == JNI_OK) return env;
    if (r == JNI_EDETACHED && attachAsDaemon(vm, &env) == JNI_OK) return env;
    return nullptr;
}

}  // namespace rb::jni
