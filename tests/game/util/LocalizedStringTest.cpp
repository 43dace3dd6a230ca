#include "engine/platform/FileUtils.h"
#include "game/util/UtilString.h"
#include "support/TempWritableDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// The table is filled once per process, so one test covers the whole road.
TEST(UtilStringLocalized, ReadsTheFileOfThePlatformLanguageOnce) {
    TempWritableDir dir;
    auto& files = engine::FileUtils::getInstance();
    files.reset();
    files.setResourceRoots({dir.path()});
    setenv("LC_ALL", "en_US.UTF-8", 1);
    std::filesystem::create_directories(dir.path() + "en.lproj");
    std::filesystem::create_directories(dir.path() + "ja.lproj");
    ASSERT_TRUE(files.writeStringToFile("\"title\" = \"Hello\\nthere\";",
                                        dir.path() + "en.lproj/Localizable.strings"));
    ASSERT_TRUE(
        files.writeStringToFile("\"title\" = \"こんにちは\";", dir.path() + "ja.lproj/Localizable.strings"));

    // English is chosen when its directory holds the file; no escape is replaced.
    EXPECT_STREQ(UtilString::LocalizedString("title", "fallback"), "Hello\\nthere");
    EXPECT_STREQ(UtilString::LocalizedString("missing", "fallback"), "fallback");
    const auto& paths = files.getSearchPaths();
    EXPECT_EQ(std::count(paths.begin(), paths.end(), "en.lproj"), 1);

    // Once read, the table stays even when the file changes.
    ASSERT_TRUE(files.writeStringToFile("\"title\" = \"Bye\";", dir.path() + "en.lproj/Localizable.strings"));
    EXPECT_STREQ(UtilString::LocalizedString("title", "fallback"), "Hello\\nthere");
    files.reset();
}

} // namespace
