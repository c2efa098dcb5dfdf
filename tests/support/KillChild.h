#pragma once
// Shared by the tests that kill a child process at a random moment and check what it left behind.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>

#include <sys/types.h>
#include <sys/wait.h>

namespace rb {

// The seed of a run of kills: RAILBLADE_KILL_SEED when it is set (to repeat a run), a fresh one otherwise.
inline std::uint32_t killRunSeed() {
    const char* fixed = std::getenv("RAILBLADE_KILL_SEED");
    return fixed != nullptr ? static_cast<std::uint32_t>(std::strtoul(fixed, nullptr, 10))
                            : std::random_device{}();
}

// Kills the child (SIGKILL) and waits for it: fails, saying how, when the child had ended by itself.
inline ::testing::AssertionResult killAndReap(pid_t pid) {
    kill(pid, SIGKILL);
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return ::testing::AssertionFailure() << "waitpid failed";
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) return ::testing::AssertionSuccess();
    if (WIFEXITED(status))
        return ::testing::AssertionFailure()
               << "the child ended by itself, exit code " << WEXITSTATUS(status);
    return ::testing::AssertionFailure() << "the child ended on signal " << WTERMSIG(status);
}

}  // namespace rb
