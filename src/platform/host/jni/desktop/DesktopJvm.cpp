/*
 * Loads libjvm at run time and starts a Java VM in this process, with its output sent line by line
 * to stderr. start() claims the process-wide flag, resolves JNI_CreateJavaVM from the library and
 * passes it the options; the returned object then destroys the VM when it goes.
 */
#include "platform/host/jni/desktop/DesktopJvm.h"

#include <dlfcn.h>

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace rb {

namespace {

using CreateJavaVm = jint(JNICALL*)(JavaVM**, void**, void*);

std::atomic<bool> started{false};

// The VM's own messages, a line at a time (the VM prints a line in one or more calls).
jint JNICALL toStderr(FILE*, const char* format, va_list args) {
    static thread_local bool midLine = false;
    char buffer[2048];
    const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    if (n <= 0) return n;
    if (!midLine) std::fputs("jvm: ", stderr);
    std::fputs(buffer, stderr);
    // vsnprintf returns the full length even when it cuts the text. For n = 3000 the buffer holds
    // 2047 characters, so the last one printed is buffer[2046].
    const std::size_t len = std::min<std::size_t>(static_cast<std::size_t>(n), sizeof buffer - 1);
    midLine = buffer[len - 1] != '\n';
    return n;
}

std::string libjvmPath() {
    if (const char* home = std::getenv("JAVA_HOME"); home && *home)
        return std::string(home) + "/lib/server/libjvm.so";
    return RAILBLADE_JVM_LIBRARY;
}

}  // namespace

std::unique_ptr<DesktopJvm> DesktopJvm::start(const std::string& classPath,
                                              const std::vector<std::string>& options, std::string& error) {
    // The exchange lets just one of several concurrent callers through. The flag is not reset,
    // neither by a later failure here nor by the destructor.
    if (started.exchange(true)) {
        error = "a Java VM was started in this process already";
        return nullptr;
    }
    const std::string lib = libjvmPath();
    // Never closed: a JVM's library cannot be unloaded.
    void* handle = dlopen(lib.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        error = "cannot load " + lib + ": " + (why ? why : "unknown error");
        return nullptr;
    }
    auto create = reinterpret_cast<CreateJavaVm>(dlsym(handle, "JNI_CreateJavaVM"));
    if (!create) {
        error = lib + " has no JNI_CreateJavaVM";
        return nullptr;
    }
    std::vector<std::string> texts = {"-Djava.class.path=" + classPath, "-Xcheck:jni", "-Xmx64m", "-Xrs"};
    texts.insert(texts.end(), options.begin(), options.end());
    std::vector<JavaVMOption> vmOptions;
    // The options point into the strings, so `texts` must be complete by now and must outlive the
    // create call; growing it would move the strings.
    for (std::string& t : texts) vmOptions.push_back({t.data(), nullptr});
    vmOptions.push_back({const_cast<char*>("vfprintf"), reinterpret_cast<void*>(&toStderr)});
    JavaVMInitArgs init{};
    init.version = JNI_VERSION_10;
    init.nOptions = static_cast<jint>(vmOptions.size());
    init.options = vmOptions.data();
    // An option the VM does not know makes the start fail instead of being skipped.
    init.ignoreUnrecognized = JNI_FALSE;
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    if (const jint r = create(&vm, reinterpret_cast<void**>(&env), &init); r != JNI_OK) {
        error = "JNI_CreateJavaVM failed (" + std::to_string(r) + ")";
        return nullptr;
    }
    return std::unique_ptr<DesktopJvm>(new DesktopJvm(vm));
}

DesktopJvm::~DesktopJvm() {
    vm_->DestroyJavaVM();
}

}  // namespace rb
