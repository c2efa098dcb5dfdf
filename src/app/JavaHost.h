#pragma once

#include <memory>
#include <string>

namespace rb {

class Engine;

// The one start-up path for a host activity inside a Java VM: a JniHost on the engine's bridge in place
// of the simulated one. On a phone the VM is the app's (from SDL) and the activity registered itself with
// GameHost in onCreate; on the desktop a VM is started in this process with the bridge and our desktop
// activity (the "java" folder beside the program) on its class path, and the activity is installed.
struct JavaHostStart {
    std::shared_ptr<void> keep;  // what must outlive the engine (the desktop's VM); null on a phone
    std::string error;           // why there is no Java host; empty when it was installed
};
JavaHostStart installJavaHost(Engine& engine);

}  // namespace rb
