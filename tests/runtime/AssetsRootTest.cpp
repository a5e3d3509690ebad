/*
 * Builds a tree of sample folders and asks Resources::ChooseRoot for the assets folder under
 * different settings. The cases run from the strongest source to the weakest: environment value,
 * folders found from the executable's place, configured install, then the build's assets.
 */
#include "platform/resources/Resources.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Where the game looks for its assets, over folders laid out as an install, a package and a
// build tree would be.
TEST(AssetsRoot, TheExecutablesPlaceDecidesBeforeAnyConfiguredFolder) {
    const fs::path t = testsupport::ScratchDir("tp-root");
    fs::remove_all(t);
    for (const char* d : {"portable/assets", "pkg/usr/bin", "pkg/usr/share/turtle-pet/assets", "build/src/app", "build/assets",
                          "elsewhere/bin", "prefix/share/turtle-pet/assets"})
        fs::create_directories(t / d);
    const fs::path build = t / "build", buildAssets = t / "build/assets", installed = t / "prefix/share/turtle-pet/assets";
    struct Case {
        const char* what;
        std::string env;
        fs::path exe;
        fs::path installAssets;
        fs::path expected;
    };
    // The folder /my/assets is not created here, so the environment value is expected to win
    // without a matching folder in the tree. Likewise t / "missing" is left out on purpose, which
    // makes the last fallback apply.
    const Case cases[] = {
        {"TP_ASSETS wins", "/my/assets", t / "portable", installed, "/my/assets"},
        {"assets beside the program", "", t / "portable", installed, t / "portable/assets"},
        {"a package unpacked anywhere", "", t / "pkg/usr/bin/", installed, t / "pkg/usr/share/turtle-pet/assets"},
        {"a build-tree program reads the build's, not an older install", "", t / "build/src/app/", installed, buildAssets},
        {"a program elsewhere reads the configured install", "", t / "elsewhere/bin", installed, installed},
        {"nothing else: the build's", "", t / "elsewhere/bin", t / "missing", buildAssets},
        {"no executable folder known", "", "", installed, installed},
    };
    for (const Case& c : cases) {
        const fs::path got = Resources::ChooseRoot(
            {.fromEnvironment = c.env, .executableFolder = c.exe, .buildFolder = build, .buildAssets = buildAssets, .installAssets = c.installAssets});
        // Paths are compared by spelling, so both sides are normalised first; a route such as
        // bin/../share would otherwise differ from the plain path.
        EXPECT_EQ(got.lexically_normal(), c.expected.lexically_normal()) << c.what;
    }
    fs::remove_all(t);
}

}  // namespace
