// Replacing a file safely: which links a save follows, which targets it refuses, and the
// temporary files that killed saves left behind.
#include "platform/safe_replace.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr uid_t kOtherUser = 65534; // nobody

std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// The id of a process that has ended.
pid_t endedProcess() {
    pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

class SafeReplace : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/vantrel-replace-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }

    // Gives `path` itself (a link is not followed) to another user; false when this process
    // may not (only root may).
    static bool giveAway(const fs::path& path) { return ::lchown(path.c_str(), kOtherUser, kOtherUser) == 0; }

    fs::path dir;
};

} // namespace

TEST_F(SafeReplace, LinksAreFollowedAsTheProtectedSymlinksRuleAllows) {
    // In a sticky folder that everyone may write to, anyone can plant a link under the name a
    // user saves to; the save follows it only when the user or the folder's owner made it.
    struct Case {
        const char* what;
        mode_t folderMode;
        bool linkOfOther;
        bool folderOfOther;
        bool followed;
    };
    const Case cases[] = {
        {"own link in a shared folder", 01777, false, false, true},
        {"another user's link in a shared folder", 01777, true, false, false},
        {"the shared folder's owner's link", 01777, true, true, true},
        {"another user's link in a folder that is not sticky", 0777, true, false, true},
        {"another user's link in a sticky folder only its owner writes", 01755, true, false, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path shared = dir / ("shared" + std::to_string(++n));
        fs::create_directory(shared);
        ASSERT_EQ(::chmod(shared.c_str(), c.folderMode), 0);
        const fs::path target = dir / ("target" + std::to_string(n) + ".bss");
        writeBytes(target, "old");
        const fs::path link = shared / "sys.bss";
        fs::create_symlink(target, link);
        if ((c.linkOfOther && !giveAway(link)) || (c.folderOfOther && !giveAway(shared)))
            GTEST_SKIP() << "cannot give a file to another user here (needs root): " << std::strerror(errno);

        std::string error;
        EXPECT_EQ(writeFileSafely(link.string(), "new", error), c.followed) << error;
        EXPECT_EQ(readBytes(target), c.followed ? "new" : "old");
        EXPECT_TRUE(fs::is_symlink(link)) << "the link itself is never replaced";
        if (!c.followed) {
            EXPECT_EQ(error, link.string() +
                                 " is another user's symbolic link in a folder that everyone may write to");
        }
    }
}

TEST_F(SafeReplace, EveryLinkOfAChainIsJudgedWhereItLies) {
    // The user's own link leads into a shared folder, where another user's link points on.
    const fs::path shared = dir / "shared";
    fs::create_directory(shared);
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    writeBytes(dir / "victim.bss", "old");
    fs::create_symlink(dir / "victim.bss", shared / "planted.bss");
    fs::create_symlink("shared/planted.bss", dir / "mine.bss"); // relative to its own folder
    std::string error;
    ASSERT_TRUE(writeFileSafely((dir / "mine.bss").string(), "through both", error)) << error;
    EXPECT_EQ(readBytes(dir / "victim.bss"), "through both");

    if (!giveAway(shared / "planted.bss"))
        GTEST_SKIP() << "cannot give a file to another user here (needs root): " << std::strerror(errno);
    EXPECT_FALSE(writeFileSafely((dir / "mine.bss").string(), "new", error));
    EXPECT_EQ(error, (dir / "shared/planted.bss").string() +
                         " is another user's symbolic link in a folder that everyone may write to");
    EXPECT_EQ(readBytes(dir / "victim.bss"), "through both");
}

TEST_F(SafeReplace, TargetThatIsNotARegularFileIsNeverReplaced) {
    ASSERT_EQ(::mkfifo((dir / "fifo.bss").c_str(), 0600), 0);
    fs::create_symlink(dir / "fifo.bss", dir / "to-fifo.bss");
    struct Case {
        fs::path path;
        fs::path named; // the file the reason names: where the link leads
    };
    std::vector<Case> cases = {{dir / "fifo.bss", dir / "fifo.bss"}, {dir / "to-fifo.bss", dir / "fifo.bss"}};
    // A device, made here rather than touching the system's own.
    if (::mknod((dir / "null.bss").c_str(), S_IFCHR | 0666, ::makedev(1, 3)) == 0)
        cases.push_back({dir / "null.bss", dir / "null.bss"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.string());
        std::string error;
        EXPECT_FALSE(writeFileSafely(c.path.string(), "text", error));
        EXPECT_EQ(error, c.named.string() + " is not a regular file");
        struct stat st {};
        ASSERT_EQ(::lstat(c.named.c_str(), &st), 0);
        EXPECT_FALSE(S_ISREG(st.st_mode)) << "still what it was";
    }
    if (cases.size() < 3) GTEST_SKIP() << "cannot make a device here (needs root); FIFOs tested";
}

TEST_F(SafeReplace, LeftoversOfKilledSavesAreRemovedByTheNextSaveIntoTheFolder) {
    const std::string dead = std::to_string(endedProcess());
    const std::string alive = std::to_string(::getppid());
    const std::vector<std::string> removed = {".vantrel-save-" + dead + "-0",
                                              ".vantrel-save-" + dead + "-17"};
    std::vector<std::string> kept = {
        ".vantrel-save-" + alive + "-0", // its process may still be writing it
        ".vantrel-save-" + dead,         // not a name a save makes
        ".vantrel-save-" + dead + "-1x", "vantrel-save-" + dead + "-0", ".vantrel-save--0",
    };
    for (const std::string& name : removed)
        writeBytes(dir / name, "half a system");
    for (const std::string& name : kept)
        writeBytes(dir / name, "keep");
    fs::create_directory(dir / (".vantrel-save-" + dead + "-2")); // not a file
    kept.push_back(".vantrel-save-" + dead + "-2");
    writeBytes(dir / (".vantrel-save-" + dead + "-3"), "another user's");
    if (giveAway(dir / (".vantrel-save-" + dead + "-3")))
        kept.push_back(".vantrel-save-" + dead + "-3");
    else
        fs::remove(dir / (".vantrel-save-" + dead + "-3"));
    // Another folder's leftovers are that folder's business.
    fs::create_directory(dir / "other");
    writeBytes(dir / "other" / removed[0], "elsewhere");

    std::string error;
    ASSERT_TRUE(writeFileSafely((dir / "sys.bss").string(), "saved", error)) << error;
    for (const std::string& name : removed)
        EXPECT_FALSE(fs::exists(dir / name)) << name;
    for (const std::string& name : kept)
        EXPECT_TRUE(fs::exists(dir / name)) << name;
    EXPECT_TRUE(fs::exists(dir / "other" / removed[0]));
    EXPECT_EQ(readBytes(dir / "sys.bss"), "saved");
}

TEST_F(SafeReplace, StampOfTheWrittenFileIsWhatTheDiskShowsAfterwards) {
    const fs::path path = dir / "sys.bss";
    writeBytes(path, "old");
    const FileStamp before = fileStampAt(path.string());
    FileStamp written;
    std::string error;
    ASSERT_TRUE(writeFileSafely(path.string(), "a new text", error, &written)) << error;
    EXPECT_TRUE(written.known);
    EXPECT_EQ(written, fileStampAt(path.string()));
    EXPECT_NE(written, before);
    EXPECT_EQ(written.size, 10);
    EXPECT_FALSE(fileStampAt((dir / "missing").string()).known);
}
