#pragma once

#include <jni.h>

#include <memory>
#include <string>

#include "platform/host/HostActivity.h"
#include "platform/host/HostMessageQueue.h"

namespace rb {

// The host activity on a phone (and against a real JVM in tests), reached through the Java class
// org.railblade.host.GameHost: its static currentActivity() gives the activity, whose public method of
// the given name taking that many Strings is called by reflection (its result, if any, is ignored). Each
// call looks the class, the activity and the method up afresh, turns a pending Java exception into a
// result and releases every local reference it made. GameHost.sendMessage, registered with RegisterNatives,
// queues the host's messages from any Java thread.
//
// One JniHost at a time per process (the native method has one place to put messages).
class JniHost : public HostActivity {
  public:
    static constexpr const char* kBridgeClass = "org/railblade/host/GameHost";

    // Needs a thread attached to `vm` on which GameHost is visible (the class is looked up later through
    // its class loader, so calls work from threads that see only the system classes). Null with `error`
    // when the class or its native method cannot be set up.
    static std::unique_ptr<JniHost> create(JavaVM* vm, std::shared_ptr<HostMessageQueue> messages,
                                           std::string& error, const char* bridgeClass = kBridgeClass);
    ~JniHost() override;
    JniHost(const JniHost&) = delete;
    JniHost& operator=(const JniHost&) = delete;

    HostCallResult call(std::string_view method, std::span<const std::string> args) override;

  private:
    JniHost(JavaVM* vm, jobject loader, std::string bridgeClass);
    HostCallResult callOn(JNIEnv* env, std::string_view method, std::span<const std::string> args);

    JavaVM* vm_;
    jobject loader_;          // global reference to GameHost's class loader
    std::string bridgeName_;  // "org.railblade.host.GameHost"
};

}  // namespace rb
