// The build's own settings, as a configure of the source tree makes them:
// a plain configure (a user's, a packager's) never turns warnings into
// errors, and our builds (the Makefile's, QUILLMERE_WERROR=ON) do, but not
// for the warnings gcc is known to give wrongly at -O2/-O3 (a Release build
// once stopped in FileUtils.cpp on gcc 12's "potential null pointer
// dereference" from inlined library code).
#include "support/GameFiles.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <cstdlib>
#include <filesystem>
#include <future>
#include <string>
#include <vector>

using namespace game_files;

namespace {

namespace fs = std::filesystem;

// The compile command of one of our sources in a fresh configure with flags;
// "" when the configure failed.
std::string compileCommand(const std::string& dir, const std::string& flags, const std::string& source) {
    const std::string command = "cmake -S '" QUILLMERE_SOURCE_DIR "' -B '" + dir +
                                "' -DQUILLMERE_BENCH=OFF " + flags + " > '" + dir + ".log' 2>&1";
    if (std::system(command.c_str()) != 0) return "";
    const std::string text = readFile(dir + "/compile_commands.json");
    rapidjson::Document commands;
    commands.Parse(text.c_str(), text.size());
    if (!commands.IsArray()) return "";
    for (const auto& entry : commands.GetArray()) {
        const std::string file = entry["file"].GetString();
        if (file.size() >= source.size() &&
            file.compare(file.size() - source.size(), source.size(), source) == 0)
            return entry["command"].GetString();
    }
    return "";
}

bool isGcc(const std::string& dir) {
    for (const auto& entry : fs::recursive_directory_iterator(dir + "/CMakeFiles")) {
        if (entry.path().filename() != "CMakeCXXCompiler.cmake") continue;
        return readFile(entry.path()).find("set(CMAKE_CXX_COMPILER_ID \"GNU\")") != std::string::npos;
    }
    return false;
}

bool has(const std::string& command, const std::string& flag) {
    return (" " + command + " ").find(" " + flag + " ") != std::string::npos;
}

TEST(BuildSettingsTest, APlainConfigureMakesNoWarningAnErrorAndOurBuildsDoSaveGccsKnownMisfires) {
    const std::string root = makeTempDir("build-settings");
    const std::string source = "/engine/platform/FileUtils.cpp";
    // Six configures side by side: a user's, with a build type or none, and
    // ours of every standard type.
    struct Configure {
        std::string dir, flags;
        std::future<std::string> command;
    };
    std::vector<Configure> plain, ours;
    for (const char* type : {"Release", ""})
        plain.push_back(
            {root + "plain-" + (*type ? type : "none"), std::string("-DCMAKE_BUILD_TYPE=") + type, {}});
    for (const char* type : {"Release", "RelWithDebInfo", "MinSizeRel", "Debug"})
        ours.push_back({root + "ours-" + type,
                        std::string("-DCMAKE_BUILD_TYPE=") + type + " -DQUILLMERE_WERROR=ON",
                        {}});
    for (auto* group : {&plain, &ours}) {
        for (Configure& each : *group)
            each.command = std::async(std::launch::async, compileCommand, each.dir, each.flags, source);
    }
    for (Configure& each : plain) {
        SCOPED_TRACE(each.flags);
        const std::string command = each.command.get();
        ASSERT_NE(command, "") << "the plain configure failed: " << readFile(each.dir + ".log");
        EXPECT_FALSE(has(command, "-Werror")) << command;
        EXPECT_TRUE(has(command, "-Wnull-dereference")) << "the warnings are still shown: " << command;
    }
    for (Configure& each : ours) {
        SCOPED_TRACE(each.flags);
        const std::string command = each.command.get();
        ASSERT_NE(command, "") << readFile(each.dir + ".log");
        EXPECT_TRUE(has(command, "-Werror")) << command;
        const bool spared = each.dir.find("Debug") == std::string::npos && isGcc(each.dir);
        EXPECT_EQ(has(command, "-Wno-error=null-dereference"), spared) << command;
        EXPECT_EQ(has(command, "-Wno-error=restrict"), spared) << command;
    }
    if (!HasFailure()) fs::remove_all(root);
}

} // namespace
