#pragma once

#include <jni.h>

#include <memory>
#include <string>
#include <vector>

namespace rb {

// A Java VM started inside this process (on the desktop; on a phone the game runs in the app's VM).
// libjvm is loaded at run time: from $JAVA_HOME when it is set, else from the JDK the build found. The VM
// runs with -Xcheck:jni; its own messages (the checker's warnings among them) go to stderr, each line
// starting "jvm: ". One per process, ever: a JVM cannot be started again once destroyed.
class DesktopJvm {
  public:
    // `classPath` as for java -cp; `options` are further VM options ("-Dname=value", ...). The calling
    // thread is attached. Null with `error` when libjvm cannot be loaded or the VM does not start.
    static std::unique_ptr<DesktopJvm> start(const std::string& classPath,
                                             const std::vector<std::string>& options, std::string& error);
    // Waits for the VM's non-daemon threads, then destroys it (from the thread that started it).
    ~DesktopJvm();
    DesktopJvm(const DesktopJvm&) = delete;
    DesktopJvm& operator=(const DesktopJvm&) = delete;

    JavaVM* vm() const { return vm_; }

  private:
    explicit DesktopJvm(JavaVM* vm) : vm_(vm) {}
    JavaVM* vm_;
};

}  // namespace rb
