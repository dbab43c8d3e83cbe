/*
 * Loads small system files and checks the tree, the include list, the carding and the messages
 * that result. Most tests write their files into the scratch directory, with conventions under
 * conventions/ and base cards under convcards/default convcards/, call loadSystemFile and then
 * read the global editor state. Several also save through written() and compare the text, which
 * shows whether a call counts as the system's own or as an included file's. Failed loads are
 * checked through the boxes shown, lastLoadFailure() and the emptied tree.
 */
#include "files_fixture.h"

#include "files/file_commands.h"
#include "files/system_format.h"
#include "files/writer.h"
#include "model/include_list.h"

#include <cstring>

namespace {

const fs::path kDemoDir = fs::path(VANTREL_TEST_DATA) / "demo";
const fs::path kUsersDir = fs::path(VANTREL_TEST_DATA) / "users";

// An empty result from writeSystemText counts as success. Any other result fails the test, which
// still goes on with whatever text was filled in.
std::string written() {
    std::string text;
    EXPECT_TRUE(writeSystemText(text).empty());
    return text;
}

} // namespace

class Loader : public FilesTest {};

TEST_F(Loader, ExampleFileLoadsToItsTree) {
    // Included files are looked up under dataDir, so it moves to the sample directory. TearDown
    // deletes dir, which is still the scratch directory, so the sample files stay.
    editor.dataDir = kDemoDir.string();
    ASSERT_TRUE(loadSystemFile((kDemoDir / "demo.bss").string(), false));
    EXPECT_TRUE(fake.boxes.empty());

    CallNode* root = editor.root;
    EXPECT_STREQ(root->qualifier, "Demo");
    EXPECT_EQ(root->description, "Strong club\r\nFive-card majors");

    CallNode* oneClub = nodeAt("1C");
    ASSERT_NE(oneClub, nullptr);
    EXPECT_EQ(oneClub, root->firstChild) << "siblings in the order of the lines that first name them";
    EXPECT_EQ(oneClub->artificial, 1);
    EXPECT_EQ(oneClub->disposition, 5);
    EXPECT_EQ(oneClub->minLength, 0);
    EXPECT_EQ(oneClub->maxLength, 8);
    EXPECT_EQ(oneClub->weOpen, 1);
    EXPECT_EQ(oneClub->round, 1);
    EXPECT_EQ(oneClub->seat, 4);
    EXPECT_EQ(oneClub->description, "Strong, 16 or more points");

    CallNode* natural = nodeAt("1C1D1H");
    ASSERT_NE(natural, nullptr);
    EXPECT_EQ(natural->parent, nodeAt("1C1D"));
    EXPECT_EQ(natural->seat, 2);
    EXPECT_EQ(natural->minLength, 5);
    EXPECT_EQ(natural->maxLength, 8);

    CallNode* weak = nodeAt("2D{weak}");
    ASSERT_NE(weak, nullptr);
    EXPECT_EQ(weak->disposition, 9);
    EXPECT_EQ(weak->minLength, 6);
    EXPECT_EQ(weak->maxLength, 6);

    // Two 1NT nodes side by side: any conditions, then dealer "1 or 2" with none vulnerable.
    CallNode* notrump = nodeAt("1N");
    ASSERT_NE(notrump, nullptr);
    EXPECT_EQ(notrump->disposition, 2);
    EXPECT_EQ(notrump->origin, kOriginOwnAlsoIncluded) << "the convention names 1N without a description";
    // A call path carries a qualifier, as in 2D{weak}, but not the dealer and vulnerability
    // conditions. Both nodes therefore have the path 1N, nodeAt stops at the first, and the second
    // has to be found by walking the siblings, with other calls possibly in between.
    CallNode* second = notrump->nextSibling;
    while (second && callPath(second) != "1N")
        second = second->nextSibling;
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->dealerCondition, 5);
    EXPECT_EQ(second->vulCondition, 1);
    EXPECT_EQ(second->description, "Balanced, 12 to 14");

    CallNode* pass = nodeAt("1NP");
    ASSERT_NE(pass, nullptr);
    EXPECT_EQ(pass->level, 0);
    EXPECT_EQ(pass->strain, kCallPass);
    EXPECT_EQ(pass->description, "Partner has not acted");

    CallNode* overcall = nodeAt("1S1N");
    ASSERT_NE(overcall, nullptr);
    // The 1S node exists only to hold 1N below it. It takes the side of that line and keeps
    // disposition 0 and an empty description.
    EXPECT_EQ(overcall->weOpen, 0);
    EXPECT_EQ(overcall->parent->weOpen, 0);
    EXPECT_EQ(overcall->parent->disposition, 0) << "1S has no line of its own";
    EXPECT_TRUE(overcall->parent->description.empty());

    // The carding line and the two includes with the titles of their files.
    EXPECT_EQ(editor.cardingPresent, 1);
    EXPECT_EQ(carding->leadTables[kLeadNotrump]->choice, 1);
    EXPECT_EQ(carding->leadTables[kLeadNotrump]->next->next->choice, 4);
    EXPECT_STREQ(carding->description, "Standard carding");
    ASSERT_EQ(includeCount(), 2);
    EXPECT_STREQ(editor.includeList->name, "Sample convention.bss");
    EXPECT_STREQ(editor.includeList->title, "Stayman");
    EXPECT_STREQ(editor.includeList->next->title, "Jacoby transfers");

    CallNode* stayman = nodeAt("1N2C");
    ASSERT_NE(stayman, nullptr);
    EXPECT_EQ(stayman->origin, kOriginIncluded);
    // An included call points at the list entry that brought it: 2C at the first include, 2H at
    // the second.
    EXPECT_EQ(stayman->includeEntry, editor.includeList);
    EXPECT_EQ(stayman->description, "Stayman");
    EXPECT_EQ(nodeAt("1N2H")->includeEntry, editor.includeList->next);

    // Written back, the included calls stay out and the file comes back byte for byte.
    EXPECT_EQ(written(), readBytes(kDemoDir / "demo.bss"));
    EXPECT_EQ(fake.title, "Vantrel - Untitled bidding system") << "the title is set after the load";
}

// The convention's 1C line ends after 908, without a description, so it only marks the node as
// also included. The own 516 stays in force: disposition 5, lengths 1 to 6. The convention's 1H is
// new and hangs below the own 1C as an included call.
TEST_F(Loader, IncludedLineWithoutDescriptionKeepsOwnDefinition) {
    file("conventions/conv.bss", crlf({"001C=YNNNNNN908", "001C1H=NYYYYYY345Hearts"}));
    std::string top = file("own.bss", crlf({"*00{Mine}=NYYYYYY", "001C=NYYYYYY516Own clubs", "+conv.bss"}));
    ASSERT_TRUE(loadSystemFile(top, false));
    CallNode* c = nodeAt("1C");
    EXPECT_EQ(c->origin, kOriginOwnAlsoIncluded);
    EXPECT_EQ(c->disposition, 5);
    EXPECT_EQ(c->minLength, 1);
    EXPECT_EQ(c->maxLength, 6);
    EXPECT_EQ(c->artificial, 0);
    EXPECT_STREQ(c->outcomes, "YYYYYY");
    EXPECT_EQ(c->description, "Own clubs");
    EXPECT_EQ(c->includeEntry, nullptr);
    EXPECT_EQ(nodeAt("1C1H")->origin, kOriginIncluded);
    EXPECT_STREQ(editor.root->qualifier, "Mine");
}

// Here text follows 908, and that makes the line replace the whole definition: 516 gives way to
// disposition 9, lengths 0 to 8, and flags and description change with it. The origin stays own,
// so a save puts the convention's definition into the user's file.
TEST_F(Loader, IncludedLineWithDescriptionOverwritesOwnDefinition) {
    file("conventions/conv.bss", crlf({"001C=YNNNNNN908Their clubs"}));
    std::string top = file("own.bss", crlf({"001C=NYYYYYY516Own clubs", "+conv.bss"}));
    ASSERT_TRUE(loadSystemFile(top, false));
    CallNode* c = nodeAt("1C");
    EXPECT_EQ(c->origin, kOriginOwn) << "written back with the included definition";
    EXPECT_EQ(c->disposition, 9);
    EXPECT_EQ(c->minLength, 0);
    EXPECT_EQ(c->maxLength, 8);
    EXPECT_EQ(c->artificial, 1);
    EXPECT_STREQ(c->outcomes, "NNNNNN");
    EXPECT_EQ(c->description, "Their clubs");
    EXPECT_NE(written().find("001C=YNNNNNN908Their clubs\r\n"), std::string::npos);
}

TEST_F(Loader, NewCallOfAnIncludedLineTakesThatLinesDefinition) {
    // 1C exists in the own file, 1D does not: 1D gets the convention line's definition, not
    // the one noted for 1C on the way.
    file("conventions/conv.bss", crlf({"001C1D=YNYNYNY735"}));
    std::string top = file("own.bss", crlf({"001C=NYYYYYY516Own clubs", "+conv.bss"}));
    ASSERT_TRUE(loadSystemFile(top, false));
    CallNode* d = nodeAt("1C1D");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->origin, kOriginIncluded);
    // In YNYNYNY735 the first letter is the artificial flag, the next six are the outcomes NYNYNY,
    // and the digits are disposition 7, shortest length 3 and longest length 5.
    EXPECT_EQ(d->disposition, 7);
    EXPECT_EQ(d->minLength, 3);
    EXPECT_EQ(d->maxLength, 5);
    EXPECT_EQ(d->artificial, 1);
    EXPECT_STREQ(d->outcomes, "NYNYNY");
    CallNode* c = nodeAt("1C");
    EXPECT_EQ(c->disposition, 5);
    EXPECT_EQ(c->origin, kOriginOwn) << "only the defined node of an included line is marked";
}

// A root line in an included file differs from a call line there: even with a description it
// overwrites nothing in the tree. Its qualifier becomes the title of the include entry, and its
// flags and summary are not taken over.
TEST_F(Loader, IncludedRootLineTitlesItsEntryAndLeavesTheSystemsName) {
    file("conventions/stayman.bss", crlf({"*00{Stayman}=YNNNNNNAbout Stayman"}));
    std::string top = file("own.bss", crlf({"*00{Demo}=NYYYYYYOur summary", "+stayman.bss"}));
    ASSERT_TRUE(loadSystemFile(top, false));
    EXPECT_STREQ(editor.includeList->title, "Stayman");
    EXPECT_STREQ(editor.root->qualifier, "Demo");
    EXPECT_EQ(editor.root->description, "Our summary");
    // The convention's root definition does not reach the own root, which is saved.
    EXPECT_EQ(editor.root->artificial, 0);
    EXPECT_EQ(std::string(editor.root->outcomes), "YYYYYY");
}

TEST_F(Loader, BaseCardLinesLoadFromTheDefaultCardsDirectory) {
    file("convcards/default convcards/card.bss", crlf({"*00{Standard}=NYYYYYY", "002C=YYYYYYY608Strong"}));
    const std::string longName(120, 'n');
    const std::string veryLong(300, 'v');
    // Both 120-character names are over the limit for an entry, so only card.bss is looked for on
    // disk. No file exists for the long names, and a lookup would have failed the load.
    std::string top = file("own.bss", crlf({"+" + longName, "$" + longName, "$card.bss"}));
    ASSERT_TRUE(loadSystemFile(top, false));
    EXPECT_EQ(editor.baseCardName, "card.bss") << "the last $ line wins";
    ASSERT_EQ(includeCount(), 1) << "a name of 100 characters or more adds no entry and is no error";
    EXPECT_EQ(editor.includeList->isBaseCard, 1);
    EXPECT_STREQ(editor.includeList->title, "Standard");
    EXPECT_EQ(nodeAt("2C")->origin, kOriginIncluded);

    // A base card name too long for an include entry is never loaded, so it does not make the
    // system one based on a card: its own calls are still saved.
    newSystem();
    top = file("long.bss", crlf({"*00=NYYYYYY", "001C=NYYYYYY516Own call", "$" + veryLong}));
    ASSERT_TRUE(loadSystemFile(top, false));
    // With a base card name set, a save writes the root line and the include lines but no calls.
    // Keeping the overlong name here would therefore lose 1C from the saved file.
    EXPECT_EQ(editor.baseCardName, "");
    EXPECT_EQ(includeCount(), 0);
    EXPECT_EQ(written(), "*00=NYYYYYY\r\n001C=NYYYYYY516Own call\r\n");
}

// The include lines of a file become entries in their order, a name given twice twice, each
// loaded in turn; a Merge appends its lines after the entries the system had.
TEST_F(Loader, IncludeLinesBecomeEntriesInTheirOrderRepeatsIncluded) {
    file("conventions/a.bss", crlf({"*00{A}=NYYYYYY", "001C=NYYYYYY516from a"}));
    file("conventions/b.bss", crlf({"*00{B}=NYYYYYY", "001D=NYYYYYY516from b"}));
    file("convcards/default convcards/card.bss", crlf({"*00{Card}=NYYYYYY", "001H=NYYYYYY516from the card"}));
    std::string top = file("own.bss", crlf({"*00=NYYYYYY", "+a.bss", "+b.bss", "$card.bss", "+a.bss"}));
    ASSERT_TRUE(loadSystemFile(top, false)) << lastLoadFailure().reason;
    ASSERT_TRUE(mergeSystemFile(file("more.bss", crlf({"001S=NYYYYYY516merged", "+b.bss", "+a.bss"}))));
    // Each entry is flattened to its marker, name and title, so that one comparison covers order,
    // kind, name and title together.
    std::vector<std::string> entries;
    for (const IncludeEntry* e = editor.includeList; e; e = e->next)
        entries.push_back(std::string(e->isBaseCard ? "$" : "+") + e->name + " " + e->title);
    EXPECT_EQ(entries, (std::vector<std::string>{"+a.bss A", "+b.bss B", "$card.bss Card", "+a.bss A",
                                                 "+b.bss B", "+a.bss A"}));
    EXPECT_EQ(includeCount(), 6);
    // The calls come from the first entry that brought them.
    EXPECT_EQ(nodeAt("1C")->includeEntry, editor.includeList);
    EXPECT_EQ(nodeAt("1D")->includeEntry, editor.includeList->next);
    // 1S is in the tree at this point but missing from the saved text below, because the system
    // has a base card.
    EXPECT_EQ(nodeAt("1S")->description, "merged");
    // Based on a card, the system is saved as its root line and its include lines.
    EXPECT_EQ(written(),
              crlf({"*00=NYYYYYY", "+a.bss", "+b.bss", "$card.bss", "+a.bss", "+b.bss", "+a.bss"}));
}

// The own lines before the include are accepted first, so the test also shows that a late failure
// leaves none of them behind. One answer is queued for each of the two boxes expected.
TEST_F(Loader, MissingIncludeEmptiesTheSystemWithBothMessages) {
    std::string top = file("own.bss", crlf({"*00{Demo}=NYYYYYY", "001C=NYYYYYY516x", "+absent.bss"}));
    fake.boxAnswers = {kAnswerOk, kAnswerOk};
    EXPECT_FALSE(loadSystemFile(top, false));
    EXPECT_EQ(boxTexts(),
              (std::vector<std::string>{"File not found: conventions/absent.bss", "Error opening file."}));
    for (const ShownBox& b : fake.boxes) {
        EXPECT_EQ(b.caption, "Error");
        EXPECT_EQ(b.icon, BoxIcon::Warning);
        EXPECT_EQ(b.buttons, BoxButtons::Ok);
    }
    // The tree is emptied through File > New, which the fixture's handler counts. It must run
    // once, however many boxes were shown, and the failure details must outlive it.
    EXPECT_EQ(newCommands, 1);
    EXPECT_EQ(editor.root->firstChild, nullptr);
    EXPECT_STREQ(editor.root->qualifier, "");
    EXPECT_EQ(lastLoadFailure().reason, "File not found: conventions/absent.bss");
}

// The file does exist, so it is the tilde in the path that stops the load. That is why the box
// about a missing file does not appear.
TEST_F(Loader, PathWithTildeLoadsNothing) {
    std::string top = file("backup~.bss", crlf({"001C=NYYYYYY516x"}));
    fake.boxAnswers = {kAnswerOk};
    EXPECT_FALSE(loadSystemFile(top, false));
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{"Error opening file."}));
    EXPECT_EQ(editor.root->firstChild, nullptr);
}

TEST_F(Loader, IncludeLineInsideAConventionFailsTheWholeLoad) {
    file("conventions/conv.bss", crlf({"001C=NYYYYYY516x", "+other.bss"}));
    file("conventions/other.bss", crlf({"001D=NYYYYYY516x"}));
    std::string top = file("own.bss", crlf({"001H=NYYYYYY516x", "+conv.bss"}));
    fake.boxAnswers = {kAnswerOk};
    EXPECT_FALSE(loadSystemFile(top, false));
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{"Error opening file."}));
    EXPECT_EQ(editor.root->firstChild, nullptr);
    EXPECT_EQ(lastLoadFailure().file, "conventions/conv.bss");
    EXPECT_EQ(lastLoadFailure().line, 2);
    EXPECT_EQ(lastLoadFailure().reason, "include line in an included file");
}

TEST_F(Loader, IncludeNamesStayInsideTheirFolder) {
    // This file lies one level above conventions/, where ../secret.bss would reach it. The sub
    // folder is created as well, so that sub/../../secret.bss would also lead to a real file. A 1C
    // in the tree would show that one of them had been read.
    file("secret.bss", crlf({"001C=NYYYYYY516secret"}));
    file("conventions/sub/x.bss", crlf({"001C=NYYYYYY516secret"}));
    for (const char* line :
         {"+../secret.bss", "$/etc/passwd", "+sub/../../secret.bss", "+sub\\..\\..\\secret.bss"}) {
        SCOPED_TRACE(line);
        newSystem();
        // The list of boxes grows from one load to the next, so it is emptied before each name is
        // tried. The message quotes the name without its marker, hence line + 1 below.
        fake.boxes.clear();
        std::string top = file("own.bss", crlf({"001D=NYYYYYY516own", line}));
        fake.boxAnswers = {kAnswerOk, kAnswerOk};
        EXPECT_FALSE(loadSystemFile(top, false));
        EXPECT_EQ(boxTexts(),
                  (std::vector<std::string>{top +
                                                ", line 2: an include name must name a file inside "
                                                "its folder: " +
                                                std::string(line + 1),
                                            "Error opening file."}));
        EXPECT_EQ(lastLoadFailure().line, 2);
        EXPECT_EQ(nodeAt("1C"), nullptr);
    }
}

TEST_F(Loader, IncludeNamesMayNameSubfoldersInAnyLetterCase) {
    file("conventions/sub/x.bss", crlf({"001C=NYYYYYY516in a subfolder"}));
    file("conventions/Stayman.bss", crlf({"001N2C=NYYYYYY508Stayman"}));
    file("convcards/default convcards/Sub/Card.bss", crlf({"001D=NYYYYYY516card"}));
    // Files made on Windows: any letter case, and backslashes between the folders.
    std::string top = file("own.bss", crlf({"+sub/x.bss", "+STAYMAN.BSS", "$sub\\card.BSS"}));
    ASSERT_TRUE(loadSystemFile(top, false)) << lastLoadFailure().reason;
    EXPECT_EQ(nodeAt("1C")->description, "in a subfolder");
    EXPECT_EQ(nodeAt("1N2C")->description, "Stayman");
    EXPECT_EQ(nodeAt("1D")->description, "card");
    // The names are kept as the file wrote them.
    EXPECT_STREQ(editor.includeList->next->name, "STAYMAN.BSS");
    // The root line is written although own.bss has none, and the calls are left out because of
    // the base card.
    EXPECT_EQ(written(), crlf({"*00=NYYYYYY", "+sub/x.bss", "+STAYMAN.BSS", "$sub\\card.BSS"}));

    // Two files that differ only in case: the name finds neither.
    file("conventions/a.bss", crlf({"001H=NYYYYYY516a"}));
    // This needs a file system that tells letter case apart; otherwise the second write would
    // replace the first file and a.BSS would be found. With two candidates and no exact match, the
    // lookup reports a missing file instead of choosing one.
    file("conventions/A.bss", crlf({"001H=NYYYYYY516A"}));
    newSystem();
    fake.boxAnswers = {kAnswerOk, kAnswerOk};
    EXPECT_FALSE(loadSystemFile(file("two.bss", crlf({"+a.BSS"})), false));
    EXPECT_EQ(boxTexts().front(), "File not found: conventions/a.BSS");
}

TEST_F(Loader, RejectedLineReportsItsLineAndEmptiesTheSystem) {
    // LF-only lines, a blank line, then a bad dealer digit on line 4 of the file.
    std::string top =
        file("own.bss", "*00{Demo}=NYYYYYY\n001C=NYYYYYY516x\n\n*71D=NYYYYYY516x\n001H=NYYYYYY516x\n");
    fake.boxAnswers = {kAnswerOk};
    EXPECT_FALSE(loadSystemFile(top, false));
    EXPECT_EQ(lastLoadFailure().file, top);
    EXPECT_EQ(lastLoadFailure().line, 4);
    EXPECT_EQ(lastLoadFailure().reason, "dealer digit must be 0 to 6");
    EXPECT_EQ(editor.root->firstChild, nullptr);
    EXPECT_EQ(newCommands, 1);
}

TEST_F(Loader, MessagesFollowQuietLoadAndTheHostMode) {
    struct Case {
        int quiet;
        long long host;
        int mode;
        std::vector<std::string> boxes;
        bool hostTold;
    };
    // Without a host, a normal load shows both boxes and a quiet load none. With a host, modes 0
    // and 1 show nothing and mode 2 shows only the closing box, which a quiet load suppresses too.
    // The host is told in each of its four rows, quiet or not.
    const Case cases[] = {
        {0, 0, 0, {"File not found: absent.bss", "Error opening file."}, false},
        {1, 0, 0, {}, false},
        {0, 77, 0, {}, true},
        {0, 77, 1, {}, true},
        {0, 77, 2, {"Error opening file."}, true},
        {1, 77, 2, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "quiet " << c.quiet << " host " << c.host << " mode " << c.mode);
        fake.boxes.clear();
        fake.hostPosts.clear();
        editor.quietLoad = c.quiet;
        editor.hostWindow = c.host;
        editor.hostMode = c.mode;
        // Only as many answers are queued as this row expects boxes, so none is left over for the
        // next row.
        for (std::size_t i = 0; i < c.boxes.size(); ++i)
            fake.boxAnswers.push_back(kAnswerOk);
        EXPECT_FALSE(loadSystemFile("absent.bss", false));
        EXPECT_EQ(boxTexts(), c.boxes);
        // This checks that the host got at least one post, not how many or what they said.
        EXPECT_EQ(!fake.hostPosts.empty(), c.hostTold);
    }
}

// The question mark on the second line also applies to the third, which has none. The first line
// was read before the mark and stays at 0.
TEST_F(Loader, GenericMarkStaysSetForTheRestOfTheFile) {
    std::string top = file("own.bss", crlf({"001C=NYYYYYY516a", "?001D=NYYYYYY516b", "*001H=NYYYYYY516c"}));
    ASSERT_TRUE(loadSystemFile(top, false));
    EXPECT_EQ(nodeAt("1C")->generic, 0);
    EXPECT_EQ(nodeAt("1D")->generic, 1);
    EXPECT_EQ(nodeAt("1H")->generic, 1);

    // A generic node is found whatever the side of the line.
    newSystem();
    top = file("generic.bss", crlf({"?001C=NYYYYYY516we", "*001C=NYYYYYY516they"}));
    ASSERT_TRUE(loadSystemFile(top, false));
    // The two lines name opposite sides, which for calls that are not generic gives two nodes.
    // Here the second line finds the node of the first and replaces its description, so one node
    // remains.
    EXPECT_EQ(countNodes(editor.root), 1);
    EXPECT_EQ(nodeAt("1C")->description, "they");
}

// Both lines begin with dealer digit 5, the condition this filter hides. If the search for a
// parent obeyed the filter, the second line would miss the existing 1C and build another, giving
// three nodes instead of two.
TEST_F(Loader, ViewerFiltersDoNotChangeTheTreeALoadBuilds) {
    editor.editorMode = 0;
    editor.dealerFilter = 3; // hides nodes for dealer "1 or 2"
    std::string top = file("own.bss", crlf({"501C=NYYYYYY516a", "501C1D=NYYYYYY516b"}));
    ASSERT_TRUE(loadSystemFile(top, false));
    EXPECT_EQ(countNodes(editor.root), 2);
    EXPECT_EQ(nodeAt("1C1D")->parent, editor.root->firstChild);
}

TEST_F(Loader, CardingLineOfAnIncludedFileReplacesAgreementsButIsNotTheSystems) {
    // A carding line is a percent sign, 58 letters, here 40 C and 18 D, and then the description.
    const std::string letters = "%" + std::string(40, 'C') + std::string(18, 'D') + "Their carding";
    file("conventions/conv.bss", crlf({letters}));
    std::string top = file("own.bss", crlf({"001C=NYYYYYY516x", "+conv.bss"}));
    // Set beforehand so that the 0 checked below must come from the load.
    editor.cardingPresent = 1;
    ASSERT_TRUE(loadSystemFile(top, false));
    EXPECT_EQ(editor.cardingPresent, 0) << "the top-level file has no carding line";
    EXPECT_STREQ(carding->description, "Their carding");
    EXPECT_EQ(carding->signals[1][2][2], 3);
}

// The agreements in memory and the flag are separate: a load without a carding line leaves the
// first and clears the second. The save goes by the flag, so the kept text does not reach the
// file.
TEST_F(Loader, TopLevelLoadWithoutCardingLineKeepsAgreementsButClearsTheFlag) {
    std::strcpy(carding->description, "kept");
    editor.cardingPresent = 1;
    std::string top = file("own.bss", crlf({"001C=NYYYYYY516x"}));
    ASSERT_TRUE(loadSystemFile(top, false));
    EXPECT_EQ(editor.cardingPresent, 0);
    EXPECT_STREQ(carding->description, "kept");
    EXPECT_EQ(written().find('%'), std::string::npos);
}

TEST_F(Loader, RunningOutOfMemoryEndsTheLoadAsARejectedLine) {
    std::string top = file("own.bss", crlf({"001C=NYYYYYY516a", "001C1D1H=NYYYYYY516b"}));
    limitNodeAllocations(2);
    // The fixture's handler is copied first, because the wrapper assigned next takes its place and
    // still has to call it.
    auto newCommand = fake.onCommand;
    fake.onCommand = [newCommand](int command) {
        limitNodeAllocations(-1); // File > New needs a root again
        newCommand(command);
    };
    fake.boxAnswers = {kAnswerOk};
    EXPECT_FALSE(loadSystemFile(top, false));
    // Lifted a second time in case the load never reached File > New; the limit would otherwise
    // carry on into later tests.
    limitNodeAllocations(-1);
    EXPECT_EQ(lastLoadFailure().line, 2);
    EXPECT_EQ(lastLoadFailure().reason, "out of memory");
    EXPECT_EQ(editor.root->firstChild, nullptr);
}

TEST_F(Loader, TooLongLinesFallApartAndCannotOverrunAnything) {
    // A 1200-byte description line: its first 998 bytes are one line (description kept to
    // 503 bytes), the rest a line of its own that begins with no line kind.
    std::string line = "001C=NYYYYYY516" + std::string(1200, 'd');
    std::string top = file("own.bss", crlf({line}));
    fake.boxAnswers = {kAnswerOk};
    EXPECT_FALSE(loadSystemFile(top, false));
    EXPECT_EQ(lastLoadFailure().line, 1);
    EXPECT_NE(lastLoadFailure().reason.find("line must begin"), std::string::npos);

    newSystem();
    // With 915 bytes this line stays in one piece, so it loads, and only its description is cut,
    // from 900 bytes to 503.
    top = file("kept.bss", crlf({"001C=NYYYYYY516" + std::string(900, 'd')}));
    ASSERT_TRUE(loadSystemFile(top, false));
    EXPECT_EQ(nodeAt("1C")->description, std::string(503, 'd'));
}

TEST_F(Loader, FilesAsUsersHaveThemLoad) {
    // LF line ends, UTF-8 descriptions, more than 1500 call lines, a path fifteen calls deep,
    // the opponents' sequences, Pass/Double/Redouble with descriptions, insufficient bids.
    ASSERT_TRUE(loadSystemFile((kUsersDir / "club_system_lf.bss").string(), false));
    EXPECT_STREQ(editor.root->qualifier, "Club system \xE2\x99\xA3");
    EXPECT_EQ(editor.root->description, "A strong club system\r\nWritten on Linux, UTF-8");

    CallNode* deep = nodeAt("1CP1DP1HP1SP1NP2CP2DP2H");
    ASSERT_NE(deep, nullptr);
    // Counting as in the demo file, where 1C sits in seat 4 of round 1, the fourteen calls after
    // it pass four whole rounds: 3 + 14 is 17, or four times four and one over. That gives round
    // 5, seat 2.
    EXPECT_EQ(deep->round, 5);
    EXPECT_EQ(deep->seat, 2);
    EXPECT_EQ(deep->disposition, 12);
    EXPECT_EQ(nodeAt("1C1H1H")->description, "Insufficient bid accepted by the file");
    CallNode* redouble = nodeAt("1CDR");
    ASSERT_NE(redouble, nullptr);
    EXPECT_EQ(redouble->strain, kCallRedouble);
    EXPECT_EQ(redouble->description, "Redouble: 10+ HCP, penalty interest");
    // Both sides have a double of 1S with the same path, so the side must be given to tell the two
    // nodes apart.
    CallNode* takeout = nodeAt("1SD", 0);
    ASSERT_NE(takeout, nullptr);
    EXPECT_NE(takeout, nodeAt("1SD", 1));
    EXPECT_EQ(takeout->description, "Takeout double \xE2\x80\x94 shortness in their suit");

    // Written back with CR LF, it is the same file line for line.
    std::string text = written();
    // The writer ends lines with CR LF and the stored file with LF alone, so every CR is dropped
    // before the comparison.
    std::string lf;
    for (char c : text)
        if (c != '\r') lf += c;
    EXPECT_EQ(lf, readBytes(kUsersDir / "club_system_lf.bss"));
    int lines = 0;
    for (char c : text)
        lines += c == '\n';
    EXPECT_GT(lines, 1500);
}
