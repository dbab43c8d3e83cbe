// Files that are not plain system files: a FIFO, a directory, a file that begins with a
// byte-order mark.
#include "files_fixture.h"

#include "model/include_list.h"

#include <sys/stat.h>
#include <unistd.h>

namespace {

class SpecialFiles : public FilesTest {
  protected:
    // A load that waits on a FIFO ends the test program instead of hanging it.
    void SetUp() override {
        FilesTest::SetUp();
        alarm(20);
    }
    void TearDown() override {
        alarm(0);
        FilesTest::TearDown();
    }
};

} // namespace

TEST_F(SpecialFiles, OnlyRegularFilesAreRead) {
    fs::create_directories(dir / "conventions");
    ASSERT_EQ(::mkfifo((dir / "f.bss").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo((dir / "conventions" / "f.bss").c_str(), 0600), 0);
    fs::create_directories(dir / "folder.bss");
    struct Case {
        std::string path;
        std::string message;
    };
    const Case cases[] = {
        {(dir / "f.bss").string(), (dir / "f.bss").string() + " is not a regular file"},
        {file("top.bss", crlf({"001C=NYYYYYY516x", "+f.bss"})), "conventions/f.bss is not a regular file"},
        {(dir / "folder.bss").string(), (dir / "folder.bss").string() + " is a directory"},
        {"/dev/null", "/dev/null is not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        fake.boxes.clear();
        fake.boxAnswers = {kAnswerOk, kAnswerOk};
        EXPECT_FALSE(loadSystemFile(c.path, false));
        EXPECT_EQ(boxTexts(), (std::vector<std::string>{c.message, "Error opening file."}));
        EXPECT_EQ(lastLoadFailure().reason, c.message);
    }
}

TEST_F(SpecialFiles, ByteOrderMarkAtTheStartIsSkipped) {
    const std::string bom = "\xEF\xBB\xBF";
    file("conventions/conv.bss", bom + crlf({"*00{Conv}=NYYYYYY", "001N2C=NYYYYYY508Stayman"}));
    // In the top-level file and in an included one; on its own line too. Only the start of
    // the file is looked at: further in, the bytes are an ordinary (rejected) first character.
    ASSERT_TRUE(loadSystemFile(
        file("a.bss", bom + crlf({"*00{Demo}=NYYYYYY", "001C=NYYYYYY516x", "+conv.bss"})), false))
        << lastLoadFailure().reason;
    EXPECT_STREQ(editor.root->qualifier, "Demo");
    EXPECT_STREQ(editor.includeList->title, "Conv");
    EXPECT_EQ(nodeAt("1N2C")->description, "Stayman");

    newSystem();
    ASSERT_TRUE(loadSystemFile(file("b.bss", bom + "\n001C=NYYYYYY516x\n"), false));
    EXPECT_EQ(nodeAt("1C")->description, "x");

    newSystem();
    fake.boxAnswers = {kAnswerOk};
    EXPECT_FALSE(loadSystemFile(file("c.bss", crlf({"001C=NYYYYYY516x", bom + "001D=NYYYYYY516x"})), false));
    EXPECT_EQ(lastLoadFailure().line, 2);
}
