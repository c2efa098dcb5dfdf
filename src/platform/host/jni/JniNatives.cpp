/*
 * Binds Java's sendMessage to a native function that converts the three strings and posts them to
 * the queue in a process-wide slot. The slot holds a weak pointer, so it does not keep a queue
 * alive. One mutex guards each read and write of it.
 */
#include "platform/host/jni/JniNatives.h"

#include <mutex>

#include "platform/host/jni/JniStrings.h"

namespace rb::jni {

namespace {

std::mutex& sinkMutex() {
    static std::mutex m;
    return m;
}
std::weak_ptr<HostMessageQueue>& sinkSlot() {
    static std::weak_ptr<HostMessageQueue> sink;
    return sink;
}

// GameHost.sendMessage(String object, String method, String value), on any Java thread.
void JNICALL sendMessage(JNIEnv* env, jclass, jstring object, jstring method, jstring value) {
    HostMessage m{readString(env, object), readString(env, method), readString(env, value)};
    std::shared_ptr<HostMessageQueue> sink;
    {
        // Only the slot is read under the lock; the shared pointer taken here keeps the queue
        // alive through post() even if the sink is replaced meanwhile.
        std::lock_guard lock(sinkMutex());
        sink = sinkSlot().lock();
    }
    if (sink) sink->post(std::move(m));
}

}  // namespace

bool registerSendMessage(JNIEnv* env, jclass bridge) {
    JNINativeMethod method{const_cast<char*>("sendMessage"),
                           const_cast<char*>("(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"),
                           reinterpret_cast<void*>(&sendMessage)};
    if (env->RegisterNatives(bridge, &method, 1) == JNI_OK) return true;
    env->ExceptionClear();
    return false;
}

void setMessageSink(std::shared_ptr<HostMessageQueue> sink) {
    std::lock_guard lock(sinkMutex());
    sinkSlot() = sink;
}

}  // namespace rb::jni
