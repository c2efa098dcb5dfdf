/*
 * Loads small project files and checks the settings read from their "host" section, both for a
 * full section and for faulty ones. The fixture writes the given JSON to a temporary file, loads
 * it and hands back the settings together with the loader's error text. A faulty section must give
 * an error and leave the default values in place.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/scene/ProjectSettings.h"

namespace rb::test {
namespace {

// The project file's "host" section: what the simulated activity answers and the mail domain.
class HostSettingsTest : public ::testing::Test {
  protected:
    ProjectSettings load(const std::string& json, std::string& error) {
        // The process id keeps test processes that run side by side from overwriting each other's
        // file.
        const auto file = std::filesystem::temp_directory_path() /
                          ("railblade-host-settings-" + std::to_string(::getpid()) + ".json");
        // The unnamed stream is closed at the end of this statement, so the text is fully written
        // before load opens the file.
        std::ofstream(file) << json;
        ProjectSettings s = ProjectSettings::load(file, error);
        std::filesystem::remove(file);
        return s;
    }
};

TEST_F(HostSettingsTest, TheHostSectionIsRead) {
    std::string error;
    const ProjectSettings s = load(R"({"host": {"supportUser": "kefu", "mailDomain": "mail.example.org",
        "unavailable": ["SetZhuxiao", "SetMoreGame"], "rewardVideoSeconds": 3, "interstitialSeconds": 0.5}})",
                                   error);
    EXPECT_EQ(error, "");
    EXPECT_EQ(s.host.supportUser, "kefu");
    EXPECT_EQ(s.host.mailDomain, "mail.example.org");
    EXPECT_EQ(s.host.unavailable, (std::vector<std::string>{"SetZhuxiao", "SetMoreGame"}));
    EXPECT_EQ(s.host.rewardVideoSeconds, 3.0f);
    EXPECT_EQ(s.host.interstitialSeconds, 0.5f);
}

TEST_F(HostSettingsTest, ABadHostSectionGivesTheDefaultsAndSaysWhy) {
    const HostSettings defaults;
    // Each pair is a project file and a piece of text that its error message must contain.
    const std::pair<const char*, const char*> faults[] = {
        {R"({"host": "none"})", "host: expected an object"},
        {R"({"host": {"unavailable": "SetZhuxiao"}})", ""},
        {R"({"host": {"mailDomain": 5}})", ""},
        {R"({"host": {"rewardVideoSeconds": 0}})", "must be positive"},  // a video over before it starts
        {R"({"host": {"interstitialSeconds": -1}})", "must be positive"},
    };
    for (const auto& [json, fragment] : faults) {
        std::string error;
        const ProjectSettings s = load(json, error);
        EXPECT_NE(error, "") << json;
        EXPECT_NE(error.find(fragment), std::string::npos) << json << ": " << error;
        // These are fields the faulty files try to set, for instance mailDomain to 5 or
        // rewardVideoSeconds to 0, so a bad value that slipped through would differ from the
        // default.
        EXPECT_EQ(s.host.mailDomain, defaults.mailDomain) << json;
        EXPECT_EQ(s.host.rewardVideoSeconds, defaults.rewardVideoSeconds) << json;
    }
}

}  // namespace
}  // namespace rb::test
