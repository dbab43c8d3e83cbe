// Saving a system some of whose lines would be longer than a reader takes: the rest is always
// written, and the user hears once what was shortened or left out.
#include "files_fixture.h"

#include "files/file_commands.h"
#include "files/writer.h"

namespace {

// 18 bids with a 50-character qualifier each: with `00`, `=NYYYYYY508` and a description of
// twelve characters the line is 997 characters long, which loads but is one too many to write.
std::string longLine(const std::string& description) {
    std::string line = "00";
    for (int i = 0; i < 18; ++i)
        line += std::string(1, "1234"[i / 5]) + "CDHSN"[i % 5] + "{" + std::string(50, 'q') + "}";
    return line + "=NYYYYYY508" + description;
}

class SaveReport : public FilesTest {
  protected:
    void openSystem(const std::string& text) {
        std::string path = file("sys.bss", text);
        ASSERT_EQ(loadSystemFile(path, 0), 1);
        editor.filePath = path;
        editor.clean = 0;
        fake.clearLog();
    }
};

} // namespace

TEST_F(SaveReport, LongDescriptionIsShortenedAndTheSaveSucceeds) {
    openSystem("001C=NYYYYYY508Strong\n" + longLine("twelve chars") + "\n");
    fake.boxAnswers = {kAnswerOk};
    ASSERT_TRUE(saveFile());
    EXPECT_EQ(editor.clean, 1);
    ASSERT_EQ(fake.boxes.size(), 1u);
    EXPECT_EQ(fake.boxes[0].caption, kCaptionMessage);
    EXPECT_EQ(fake.boxes[0].icon, BoxIcon::Information);
    EXPECT_EQ(fake.boxes[0].text, "The description of 1 call was shortened to fit a line: 1C{" +
                                      std::string(50, 'q') + "}1D{qqq...");

    // What was saved loads back with every call; only the description lost its last byte.
    newSystem();
    ASSERT_EQ(loadSystemFile(editor.filePath, 0), 1);
    EXPECT_EQ(nodeAt("1C")->description, "Strong");
    EXPECT_EQ(countNodes(editor.root), 19);
    const std::string line = longLine("");
    CallNode* deepest = nodeAt(line.substr(2, line.find('=') - 2));
    ASSERT_NE(deepest, nullptr);
    EXPECT_EQ(deepest->description, "twelve char");
}

TEST_F(SaveReport, CallThatNoLineHoldsIsNamedAndTheSystemStaysModified) {
    openSystem("001C=NYYYYYY508Strong\n");
    const std::string qualifier(50, 'q');
    CallNode* deep = editor.root;
    for (int i = 0; i < 19; ++i) {
        deep = createNode(deep, callAfter(deep, 7, kStrainNotrump, 0, 0, 0, qualifier));
    }
    deep->description = "deep";
    fake.boxAnswers = {kAnswerOk};
    ASSERT_TRUE(saveFile());
    EXPECT_EQ(readBytes(editor.filePath), crlf({"*00=NYYYYYY", "001C=NYYYYYY508Strong"}));
    EXPECT_EQ(editor.clean, 0) << "the left-out call is not on disk";
    ASSERT_EQ(fake.boxes.size(), 1u);
    EXPECT_EQ(fake.boxes[0].icon, BoxIcon::Warning);
    EXPECT_EQ(
        fake.boxes[0].text.rfind("1 call could not be saved, since its auction is longer than a line of "
                                 "the file holds: 7N{qqq",
                                 0),
        0u)
        << fake.boxes[0].text;

    // The host's close command saves without a box.
    fake.boxes.clear();
    ASSERT_TRUE(saveFile(true));
    EXPECT_TRUE(fake.boxes.empty());
}

// A Pass whose line, without its description, is as long as a written line may be: the
// description cannot keep one byte. Written with an empty description it would be a line that
// the next save drops, so it is left out and named; a bid defined without its description
// keeps its line with the description cut to nothing.
TEST_F(SaveReport, CallThatOnlyItsDescriptionMakesIsLeftOutWhenNoneOfItFits) {
    const std::string bids = longLine("").substr(0, longLine("").find('='));
    const std::string pass = bids + "P{" + std::string(11, 'q') + "}=NYYYYYYd";
    const std::string bid = bids + "4S{" + std::string(7, 'q') + "}=NYYYYYY508d";
    ASSERT_EQ(pass.size(), 997u);
    ASSERT_EQ(bid.size(), 997u);
    openSystem(pass + "\n" + bid + "\n");
    fake.boxAnswers = {kAnswerOk};
    ASSERT_TRUE(saveFile());
    EXPECT_EQ(editor.clean, 0) << "the left-out Pass is not on disk";
    ASSERT_EQ(fake.boxes.size(), 1u);
    EXPECT_NE(fake.boxes[0].text.find("1 call could not be saved"), std::string::npos) << fake.boxes[0].text;
    EXPECT_NE(fake.boxes[0].text.find("The description of 1 call was shortened"), std::string::npos)
        << fake.boxes[0].text;

    // What was saved is saved again byte for byte.
    const std::string saved = readBytes(editor.filePath);
    EXPECT_EQ(saved.find(pass.substr(0, pass.find('='))), std::string::npos);
    EXPECT_NE(saved.find(bid.substr(0, bid.size() - 1) + "\r\n"), std::string::npos);
    newSystem();
    ASSERT_EQ(loadSystemFile(editor.filePath, 0), 1);
    std::string again;
    writeSystemText(again);
    EXPECT_EQ(again, saved);
}
