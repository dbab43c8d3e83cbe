// File > Merge adds another file to the open system: after it, a save writes every call and
// the carding the user had before, plus what the merge added.
#include "files_fixture.h"

#include "files/writer.h"
#include "model/history.h"
#include "model/include_list.h"

namespace {

std::string written() {
    std::string text;
    EXPECT_TRUE(writeSystemText(text).empty());
    return text;
}

// A percent sign, 58 letters and the description. A save puts this line after the calls, which
// fixes its place in the expected texts below.
const std::string kCarding = "%" + std::string(58, 'C') + "Our carding";

class Merge : public FilesTest {
  protected:
    // Loads the text as the open system and clears the log, so that later checks see only what the
    // merge did. A failed ASSERT leaves just this helper; the calling test runs on.
    void open(const std::string& text) {
        ASSERT_TRUE(loadSystemFile(file("sys.bss", text), false));
        fake.clearLog();
    }
};

} // namespace

// The card file exists, so it is left out by rule and not because it is missing. Taking over its
// name would make a save write only the root and include lines, and the user's 1C would be lost.
// The card's own 1H must not appear in the saved text either.
TEST_F(Merge, FileBasedOnADefaultCardLeavesTheOwnCallsToBeSaved) {
    file("convcards/default convcards/card.bss", crlf({"001H=NYYYYYY516from the card"}));
    open(crlf({"*00{Mine}=NYYYYYY", "001C=NYYYYYY516own", kCarding}));
    fake.boxAnswers = {kAnswerOk};
    ASSERT_TRUE(mergeSystemFile(
        file("based.bss", crlf({"*00{Mine}=NYYYYYY", "002C=NYYYYYY516merged", "$card.bss"}))));
    EXPECT_TRUE(editor.baseCardName.empty());
    EXPECT_EQ(includeCount(), 0);
    EXPECT_EQ(written(),
              crlf({"*00{Mine}=NYYYYYY", "001C=NYYYYYY516own", "002C=NYYYYYY516merged", kCarding}));
    EXPECT_EQ(boxTexts(),
              (std::vector<std::string>{
                  "The merged file is based on the default card card.bss, which was not included: the "
                  "open system keeps the default card it is based on, or none."}));
}

// A plain load clears the carding flag when the file has no carding line; a merge must leave it at
// 1, or the next save would drop the user's carding.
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

// The merged line turns 508 into 938 and takes the node away from the convention, so that a save
// writes it. The include line stays. The convention's own 2C line has no description, so reopening
// the saved file keeps 938.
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

namespace {

// What the question was asked about, and the answer it got.
struct Asked {
    int times = 0;
    std::vector<std::string> calls; // the replaced calls' paths
    bool name = false, summary = false, carding = false;
    std::string shownRoot; // the system's name on screen while the question was open
};

// The returned function holds asked by reference, so the Asked object must outlive the merge. It
// keeps strings and flags instead of the nodes, which may be gone once the merge is done.
MergeConfirm answering(Asked& asked, bool agree) {
    return [&asked, agree](const MergeReplacements& r) {
        ++asked.times;
        // A call is noted as its level followed by its strain, without the calls before it: 1C
        // gives 10 and 1N gives 14.
        for (const CallNode* c : r.calls)
            asked.calls.push_back(std::to_string(c->level) + std::to_string(c->strain));
        asked.name = r.name;
        asked.summary = r.summary;
        asked.carding = r.carding;
        asked.shownRoot = editor.root->qualifier;
        return agree;
    };
}

} // namespace

TEST_F(Merge, AsksWhatItReplacesOverTheUnchangedSystem) {
    struct Case {
        const char* name;
        std::string merged; // its lines, each with its CR LF
        std::vector<std::string> calls;
        bool systemName, summary, carding;
    };
    // Each row is merged into the same system with a name, a summary, 1C, 1N and carding. The
    // third row lists 1N before 1C but expects 10 before 14, the order of the tree. The fifth
    // repeats the summary word for word, so only the name counts as replaced.
    const Case cases[] = {
        {"only new calls ask nothing",
         "002C=NYYYYYY516new\r\n001C1D=NYYYYYY516new\r\n",
         {},
         false,
         false,
         false},
        {"the same definition replaces nothing", "001C=NYYYYYY516own\r\n", {}, false, false, false},
        {"calls in tree order",
         "001N=NYYYYYY4other\r\n001C=NYYYYYY516other\r\n",
         {"10", "14"},
         false,
         false,
         false},
        {"a root line replaces name and summary",
         "*00{Theirs}=NYYYYYYTheir summary\r\n",
         {},
         true,
         true,
         false},
        {"a root line without a name blanks the name", "*00=NYYYYYYMy summary\r\n", {}, true, false, false},
        {"a carding line replaces the carding",
         "%" + std::string(58, 'D') + "Theirs\r\n",
         {},
         false,
         false,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(crlf({"*00{Mine}=NYYYYYYMy summary", "001C=NYYYYYY516own", "001N=NYYYYYY4notrump", kCarding}));
        const std::string before = written();
        CallNode* const root = editor.root;

        Asked asked;
        const bool made = mergeSystemFile(file("other.bss", c.merged), answering(asked, false));
        // The question is due when at least one replacement is expected. The answer given is no,
        // so the merge goes through exactly when nothing is asked.
        const bool asks = !c.calls.empty() || c.systemName || c.summary || c.carding;
        EXPECT_EQ(made, !asks);
        EXPECT_EQ(asked.times, asks ? 1 : 0);
        if (asks) {
            EXPECT_EQ(asked.calls, c.calls);
            EXPECT_EQ(asked.name, c.systemName);
            EXPECT_EQ(asked.summary, c.summary);
            EXPECT_EQ(asked.carding, c.carding);
            EXPECT_EQ(asked.shownRoot, "Mine") << "nothing changed while the question is open";
            // Cancel: the very system as it was, and no step to undo.
            EXPECT_EQ(editor.root, root);
            EXPECT_EQ(written(), before);
            EXPECT_FALSE(canUndo());
        } else {
            EXPECT_TRUE(canUndo()) << "a merge that replaces nothing is made at once";
        }
        // Without this, the undo step of a merge that went through would still be there when the
        // next row expects canUndo() to be false.
        resetHistory();
    }
}

TEST_F(Merge, OneUndoTakesTheWholeMergeBack) {
    file("conventions/conv.bss", crlf({"*00{Conv}=NYYYYYY", "001C2C=NYYYYYY508conv"}));
    open(crlf({"*00{Mine}=NYYYYYYMy summary", "001C=NYYYYYY516own", kCarding}));
    const std::string saved = written();
    Asked asked;
    ASSERT_TRUE(mergeSystemFile(
        file("partner.bss", crlf({"*00{Partner}=NYYYYYY", "001C=NYYYYYY958theirs", "002D=NYYYYYY958weak",
                                  "%" + std::string(58, 'D') + "T", "+conv.bss"})),
        answering(asked, true)));
    EXPECT_EQ(asked.times, 1);
    EXPECT_EQ(editor.clean, 0);
    EXPECT_EQ(undoLabel(), "Merge partner.bss");
    const std::string merged = written();
    // If the merge had changed nothing, the undo and redo comparisons below would pass without
    // proving anything.
    ASSERT_NE(merged, saved);

    ASSERT_TRUE(undoEdit());
    EXPECT_EQ(written(), saved);
    EXPECT_EQ(editor.clean, 1);
    EXPECT_EQ(includeCount(), 0);
    ASSERT_TRUE(redoEdit());
    EXPECT_EQ(written(), merged);
    // The saved text holds the include line but not the convention's calls, so 2C has to be looked
    // up in the tree.
    EXPECT_NE(nodeAt("1C2C"), nullptr) << "the merged file's convention came back with it";
}
