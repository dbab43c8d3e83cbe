// File > Merge adds another file to the open system: after it, a save writes every call and
// the carding the user had before, plus what the merge added.
#include "files_fixture.h"

#include "files/writer.h"
#include "model/include_list.h"

namespace {

std::string written() {
    std::string text;
    EXPECT_TRUE(writeSystemText(text).empty());
    return text;
}

const std::string kCarding = "%" + std::string(58, 'C') + "Our carding";

class Merge : public FilesTest {
  protected:
    void open(const std::string& text) {
        ASSERT_TRUE(loadSystemFile(file("sys.bss", text), false));
        fake.clearLog();
    }
};

} // namespace

TEST_F(Merge, FileBasedOnADefaultCardLeavesTheOwnCallsToBeSaved) {
    file("convcards/default convcards/card.bss", crlf({"001H=NYYYYYY516from the card"}));
    open(crlf({"*00{Mine}=NYYYYYY", "001C=NYYYYYY516own", kCarding}));
    fake.boxAnswers = {kAnswerOk};
    ASSERT_TRUE(mergeSystemFile(file("based.bss", crlf({"*00{Mine}=NYYYYYY", "002C=NYYYYYY516merged", "$card.bss"}))));
    EXPECT_TRUE(editor.baseCardName.empty());
    EXPECT_EQ(includeCount(), 0);
    EXPECT_EQ(written(), crlf({"*00{Mine}=NYYYYYY", "001C=NYYYYYY516own", "002C=NYYYYYY516merged", kCarding}));
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{
                              "The merged file is based on the default card card.bss, which was not included: the "
                              "open system keeps the default card it is based on, or none."}));
}

TEST_F(Merge, FileWithoutCardingLineKeepsTheOpenSystemsCarding) {
    open(crlf({"*00=NYYYYYY", "001C=NYYYYYY516own", kCarding}));
    ASSERT_TRUE(mergeSystemFile(file("plain.bss", crlf({"002C=NYYYYYY516merged"}))));
    EXPECT_EQ(editor.cardingPresent, 1);
    EXPECT_EQ(written(), crlf({"*00=NYYYYYY", "001C=NYYYYYY516own", "002C=NYYYYYY516merged", kCarding}));

    // A merged carding line is what the merge adds.
    const std::string theirs = "%" + std::string(58, 'C') + "Their carding";
    ASSERT_TRUE(mergeSystemFile(file("carding.bss", crlf({theirs}))));
    EXPECT_NE(written().find(theirs + "\r\n"), std::string::npos);
}

TEST_F(Merge, LineOnACallOfAnIncludedFileMakesItAnOwnCall) {
    file("conventions/conv.bss", crlf({"001C2C=NYYYYYY508", "001C2D=NYYYYYY508"}));
    open(crlf({"001C=NYYYYYY516own", "+conv.bss"}));
    ASSERT_EQ(nodeAt("1C2C")->origin, kOriginIncluded);
    ASSERT_TRUE(mergeSystemFile(file("more.bss", crlf({"001C2C=NYYYYYY938weak"}))));
    CallNode* merged = nodeAt("1C2C");
    EXPECT_NE(merged->origin, kOriginIncluded);
    EXPECT_EQ(merged->disposition, 9);
    EXPECT_EQ(nodeAt("1C2D")->origin, kOriginIncluded) << "the convention's other calls stay its own";
    EXPECT_EQ(written(), crlf({"*00=NYYYYYY", "001C=NYYYYYY516own", "001C2C=NYYYYYY938weak", "+conv.bss"}));
}
