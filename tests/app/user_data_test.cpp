// The user's data directory of a start from the desktop: where it is, and the first start's
// copy of the installed examples.
#include "app/ini_file.h"
#include "app/user_data.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// Lays out a small installation and a home under one temporary directory. Both paths are handed to
// `prepareUserDataDirectory` as arguments, so these tests need no change of environment except the
// one that checks `userDataDirectory` itself.
class UserData : public testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/vantrel-user-data-XXXXXX";
        dir = mkdtemp(pattern);
        examples = dir / "install" / "examples";
        put(examples / "natural.bss", "*00{Natural}=NYYYYYY\r\n");
        put(examples / "conventions" / "Stayman.bss", "*00{Stayman}=NYYYYYY\r\n");
        // Named but not created, so the first `prepare` in a test is a first start unless the test
        // fills the directory beforehand.
        data = dir / "home" / ".local" / "share" / "vantrel";
    }
    void TearDown() override { fs::remove_all(dir); }

    // Creates missing parent directories and replaces a file that exists. Binary mode keeps the
    // `\r\n` bytes as given.
    static void put(const fs::path& path, const std::string& bytes) {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // A file that cannot be opened reads as an empty string, so a missing copy differs from an
    // example, which has text.
    static std::string read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // True only when the call succeeds and also leaves the error empty; `&&` makes sure the error
    // is looked at after the call. The warning stays in the fixture for the test to check.
    bool prepare() {
        std::string error;
        warning.clear();
        return prepareUserDataDirectory(data.string(), examples.string(), error, warning) && error.empty();
    }

    fs::path dir, examples, data;
    std::string warning;
};

} // namespace

TEST_F(UserData, TheDirectoryFollowsTheBaseDirectoryRules) {
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    const char* oldHome = std::getenv("HOME");
    // Copies are needed because the `setenv` calls in the loop may invalidate the pointers. The
    // pointers themselves serve afterwards only to tell set from unset.
    const std::string keepXdg = oldXdg ? oldXdg : "", keepHome = oldHome ? oldHome : "";
    // An empty or relative `XDG_DATA_HOME` counts as unset and `HOME` takes over. With `HOME`
    // empty as well the result is an empty string, not a path starting at the root.
    const struct {
        const char* xdg; // nullptr: unset
        const char* home;
        const char* expected;
    } cases[] = {
        {"/data", "/home/me", "/data/vantrel"},
        {nullptr, "/home/me", "/home/me/.local/share/vantrel"},
        {"relative/data", "/home/me", "/home/me/.local/share/vantrel"}, // a relative one is ignored
        {"", "/home/me", "/home/me/.local/share/vantrel"},
        {nullptr, "", ""},
    };
    for (const auto& c : cases) {
        if (c.xdg)
            setenv("XDG_DATA_HOME", c.xdg, 1);
        else
            unsetenv("XDG_DATA_HOME");
        setenv("HOME", c.home, 1);
        EXPECT_EQ(userDataDirectory(), c.expected) << (c.xdg ? c.xdg : "(unset)") << " " << c.home;
    }
    oldXdg ? setenv("XDG_DATA_HOME", keepXdg.c_str(), 1) : unsetenv("XDG_DATA_HOME");
    oldHome ? setenv("HOME", keepHome.c_str(), 1) : unsetenv("HOME");
}

TEST_F(UserData, TheFirstStartCopiesTheExamplesAndOpensTheExample) {
    ASSERT_TRUE(prepare());
    EXPECT_EQ(warning, "");
    // The mask leaves just the permission bits of owner, group and others; the directory must be
    // open to its owner alone.
    EXPECT_EQ(fs::status(data).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_EQ(read(data / "natural.bss"), read(examples / "natural.bss"));
    EXPECT_EQ(read(data / "conventions" / "Stayman.bss"), read(examples / "conventions" / "Stayman.bss"));
    const std::string settings = (data / "quorlin.ini").string();
    EXPECT_EQ(readIniValue(settings, "BOOKMARK", "FILE_NAME"), "natural.bss");
    EXPECT_EQ(readIniValue(settings, "BOOKMARK", "FILE_PATH"), (data / "natural.bss").string());
    EXPECT_EQ(readIniValue(settings, "BOOKMARK", "AUCTION"), "001NP");
}

TEST_F(UserData, NothingTheUserHasIsReplaced) {
    // A first start in a directory the user filled already: their files stay, even a link.
    put(data / "natural.bss", "*00{Mine}=NYYYYYY\r\n");
    // The link has the name of an examples directory and points at nothing. A check that follows
    // links would take the name for free, so the link itself has to be noticed.
    fs::create_symlink(dir / "elsewhere.bss", data / "conventions");
    ASSERT_TRUE(prepare());
    EXPECT_EQ(read(data / "natural.bss"), "*00{Mine}=NYYYYYY\r\n");
    EXPECT_FALSE(fs::exists(dir / "elsewhere.bss")) << "written through the user's dangling link";
    // The skipped entry is named in a warning while the start still succeeds.
    EXPECT_NE(warning.find("conventions"), std::string::npos) << warning;
    EXPECT_EQ(readIniValue((data / "quorlin.ini").string(), "BOOKMARK", "FILE_NAME"), "natural.bss");

    // Later starts copy nothing: an example the user deleted stays deleted.
    fs::remove(data / "natural.bss");
    // Changes the bookmark so that a second first-start run would show itself by putting
    // `natural.bss` back.
    writeIniValue((data / "quorlin.ini").string(), "BOOKMARK", "FILE_NAME", "other.bss");
    ASSERT_TRUE(prepare());
    EXPECT_FALSE(fs::exists(data / "natural.bss"));
    EXPECT_EQ(readIniValue((data / "quorlin.ini").string(), "BOOKMARK", "FILE_NAME"), "other.bss");
}

// Missing examples are worth a warning, not a refusal: the directory is still made, but no
// bookmark is written.
TEST_F(UserData, WithoutInstalledExamplesTheDirectoryStartsEmpty) {
    examples = dir / "no-install";
    ASSERT_TRUE(prepare());
    EXPECT_TRUE(fs::is_directory(data));
    EXPECT_FALSE(fs::exists(data / "quorlin.ini")) << "a bookmark to an example that is not there";
    EXPECT_NE(warning.find("no-install"), std::string::npos) << warning;
}

TEST_F(UserData, ADataDirectoryThatCannotBeMadeIsRefused) {
    put(dir / "file", "not a directory");
    // The parent is a regular file, so the directory cannot be created below it.
    data = dir / "file" / "vantrel";
    std::string error;
    EXPECT_FALSE(prepareUserDataDirectory(data.string(), examples.string(), error, warning));
    EXPECT_NE(error.find(data.string()), std::string::npos) << error;
    // Now the path itself exists but is a regular file, which must not pass for a directory that
    // is already there.
    data = dir / "file";
    EXPECT_FALSE(prepareUserDataDirectory(data.string(), examples.string(), error, warning));
    EXPECT_NE(error.find("not a directory"), std::string::npos) << error;
}
