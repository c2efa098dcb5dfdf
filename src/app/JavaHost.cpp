/*
 * A Java activity becomes the engine's host activity through JNI. On Android appVm takes the
 * running VM from SDL; on a desktop it starts one and calls a Java class's install method.
 * installJavaHost then builds a JniHost on that VM and hands it to the engine, returning early if
 * a step fails. A build without JNI only returns an error text.
 */
#include "app/JavaHost.h"

#include "platform/host/HostBridge.h"
#include "platform/scene/Engine.h"

#ifdef RAILBLADE_HAVE_JNI
#include <SDL.h>

#include "platform/host/jni/JniHost.h"
#include "platform/host/jni/JniLocalRef.h"
#ifndef __ANDROID__
#include "app/InstalledFiles.h"
#include "platform/host/jni/desktop/DesktopJvm.h"
#include "platform/scene/ProjectSettings.h"
#endif
#endif

namespace rb {

#ifndef RAILBLADE_HAVE_JNI

JavaHostStart installJavaHost(Engine&) {
    return {nullptr, "this build has no JNI host backend (no jni.h was found when it was configured)"};
}

#else

namespace {

#ifdef __ANDROID__

JavaVM* appVm(std::shared_ptr<void>&, Engine&, std::string& error) {
    auto* env = static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv());
    JavaVM* vm = nullptr;
    if (!env || env->GetJavaVM(&vm) != JNI_OK) {
        error = "no Java VM from SDL";
        return nullptr;
    }
    return vm;
}

#else

std::string joinedUnavailable(const HostSettings& host) {
    std::string all;
    // The names A and B give "A,B".
    for (const std::string& name : host.unavailable) all += (all.empty() ? "" : ",") + name;
    return all;
}

// Starts the VM and installs org.railblade.desktop.DesktopActivity as GameHost's activity.
JavaVM* appVm(std::shared_ptr<void>& keep, Engine& engine, std::string& error) {
    const std::filesystem::path classes = findInstalled(programDir(), "java");
    if (classes.empty()) {
        error = "no \"java\" folder beside the program or in its ../share/railblade";
        return nullptr;
    }
    const HostSettings& host = engine.settings().host;
    std::shared_ptr<DesktopJvm> jvm = DesktopJvm::start(
        classes.string(),
        {"-Drailblade.supportUser=" + host.supportUser, "-Drailblade.unavailable=" + joinedUnavailable(host)},
        error);
    if (!jvm) return nullptr;
    JNIEnv* env = nullptr;
    jvm->vm()->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    jni::LocalRef<jclass> activity(env, env->FindClass("org/railblade/desktop/DesktopActivity"));
    // A class that is not found leaves an exception pending, and GetStaticMethodID must not be
    // called in that state.
    const jmethodID install = activity ? env->GetStaticMethodID(activity.get(), "install", "()V") : nullptr;
    if (install) env->CallStaticVoidMethod(activity.get(), install);
    if (!install || env->ExceptionCheck()) {
        // Both a failed lookup and a throwing install() end here; clearing the exception lets the
        // thread make further JNI calls.
        env->ExceptionClear();
        error = "cannot install org.railblade.desktop.DesktopActivity from " + classes.string();
        return nullptr;
    }
    // Only a successful install shares the VM object with the caller; on the failure paths it is
    // let go with jvm.
    keep = jvm;
    return jvm->vm();
}

#endif

}  // namespace

JavaHostStart installJavaHost(Engine& engine) {
    JavaHostStart start;
    JavaVM* vm = appVm(start.keep, engine, start.error);
    if (!vm) return start;
    // On this thread (SDL's main thread on a phone) GameHost is visible: JniHost keeps its class loader.
    std::unique_ptr<JniHost> host = JniHost::create(vm, engine.host().queue(), start.error);
    if (!host) return start;
    // The activity is set only once the JniHost exists, so a failure leaves the engine's former
    // one in place.
    engine.host().setActivity(std::move(host));
    engine.log().write("host: the Java activity through JNI");
    return start;
}

#endif

}  // namespace rb
