#pragma once

#include <jni.h>

#include <memory>

#include "platform/host/HostMessageQueue.h"

namespace rb::jni {

// Registers GameHost.sendMessage on `bridge`; false with a pending exception cleared on failure.
bool registerSendMessage(JNIEnv* env, jclass bridge);
// Where sendMessage puts messages from now on (null: they are dropped).
void setMessageSink(std::shared_ptr<HostMessageQueue> sink);

}  // namespace rb::jni
