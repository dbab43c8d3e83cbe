/*
 * Tests saving a card under a new name: the texts proposed for it, the checks and the writing in
 * applySaveCard, and the dialog that joins the two. Proposals are derived from the global editor's
 * card origin, file name and root node. applySaveCard checks the name first, and a refusal leaves
 * editor and the disk as they were; success updates both and tells the host. Files go into the
 * scratch directory's own cards folder, so the tests look there for the result.
 */
#include "cards/save_card_dialog.h"

#include "cards_fixture.h"
#include "platform/text.h"

namespace {

class SaveCard : public CardsTest {
  protected:
    // The base set-up resets the editor state, so the host mode has to be set after it.
    void SetUp() override {
        CardsTest::SetUp();
        hostedIn(2);
    }
};

// The editor values a proposal is made from, and the three texts it must give.
struct ProposalCase {
    const char* name;
    CardOrigin origin;
    std::string fileName;
    std::string systemName;
    std::string summary;
    SaveCardTexts expected;
};

TEST_F(SaveCard, ProposedTextsFollowWhereTheCardCameFrom) {
    // Two characters over the limit of 50, so that the cut shows.
    const std::string fiftyTwo(52, 'n');
    // An own or host card proposes its file name without the four-character extension; a file name
    // of four characters leaves nothing, so the stock name is used. For a default card "Modified "
    // takes 9 of the 50 characters, leaving 41 for the system name. The long description adds its
    // phrase after the 50 and is not cut to that limit.
    const ProposalCase cases[] = {
        {"a default card",
         CardOrigin::DefaultCards,
         "Acol.bss",
         "Acol",
         "Weak twos",
         {"My Convention Card", "Modified Acol", "Acol plus my favorite conventions"}},
        {"an own card",
         CardOrigin::OwnCards,
         "Precision.bss",
         "Precision Club",
         "16+ 1C",
         {"Precision", "Precision Club", "16+ 1C"}},
        {"a card the host opened", CardOrigin::None, "Team.bss", "Team", "", {"Team", "Team", ""}},
        {"a file name of four characters",
         CardOrigin::OwnCards,
         "a.bs",
         "X",
         "",
         {"My Convention Card", "X", ""}},
        {"a file name of five characters", CardOrigin::OwnCards, "a.bss", "X", "", {"a", "X", ""}},
        {"a system name of 52 characters",
         CardOrigin::OwnCards,
         "Long.bss",
         fiftyTwo,
         "",
         {"Long", std::string(50, 'n'), ""}},
        {"a default card's long name",
         CardOrigin::DefaultCards,
         "L.bss",
         fiftyTwo,
         "",
         {"My Convention Card", "Modified " + std::string(41, 'n'),
          std::string(50, 'n') + " plus my favorite conventions"}},
    };
    for (const ProposalCase& c : cases) {
        // Each case overwrites all four inputs, so none of them needs a reset in between.
        editor.cardOrigin = c.origin;
        editor.fileName = c.fileName;
        setQualifier(editor.root, c.systemName);
        editor.root->description = c.summary;
        const SaveCardTexts got = proposedSaveCardTexts();
        EXPECT_EQ(got.name, c.expected.name) << c.name;
        EXPECT_EQ(got.shortDescription, c.expected.shortDescription) << c.name;
        EXPECT_EQ(got.longDescription, c.expected.longDescription) << c.name;
    }
}

TEST_F(SaveCard, OkSavesUnderTheNameInTheOwnDirectoryAndOverwrites) {
    // The file exists beforehand, so saving has to replace it without asking.
    const std::string target = card(own() / "Tuesday.bss", "Old card");
    editor.root->description = "Old summary";
    std::string problem;
    ASSERT_TRUE(applySaveCard({"Tuesday", "Tuesday team", ""}, problem)) << problem;
    EXPECT_EQ(editor.fileName, "Tuesday.bss");
    EXPECT_EQ(editor.filePath, target);
    EXPECT_STREQ(editor.root->qualifier, "Tuesday team");
    // An empty long description removes the summary.
    EXPECT_TRUE(editor.root->description.empty());
    // rfind with position 0 can match only at the start, so this checks that the file begins with
    // the new root line.
    EXPECT_EQ(read(target).rfind("*00{Tuesday team}", 0), 0u) << read(target);
    EXPECT_EQ(editor.clean, 1);
    // The host hears of the file.
    bool told = false;
    // The post is searched for among all those recorded, so other posts and their order do not
    // matter.
    for (auto [w, l] : fake.hostPosts)
        told = told || w == 2102;
    EXPECT_TRUE(told);
}

TEST_F(SaveCard, OkTakesEachTextOnlyUpToItsLimit) {
    std::string problem;
    // Too long is no reason for refusal: 25, 60 and 600 characters are cut to 20, 50 and 498.
    ASSERT_TRUE(applySaveCard({std::string(25, 'c'), std::string(60, 's'), std::string(600, 'l')}, problem));
    EXPECT_EQ(editor.fileName, std::string(20, 'c') + ".bss");
    EXPECT_EQ(std::string(editor.root->qualifier), std::string(50, 's'));
    EXPECT_EQ(editor.root->description, std::string(498, 'l'));
}

TEST_F(SaveCard, ANameThatIsNoPlainFileNameIsRefusedAndNothingChanges) {
    // Known values are set first, so that any change made before the refusal would show.
    editor.fileName = "Before.bss";
    editor.filePath = "/somewhere/Before.bss";
    setQualifier(editor.root, "Before");
    // Empty and blank names, path separators, the parent directory and control characters. A slash
    // or ".." could lead out of the own cards directory.
    for (const char* name : {"", "   ", "../x", "a/b", "..", "tab\there", "new\nline"}) {
        std::string problem;
        EXPECT_FALSE(applySaveCard({name, "After", "After"}, problem)) << name;
        EXPECT_FALSE(problem.empty()) << name;
        EXPECT_EQ(editor.fileName, "Before.bss");
        EXPECT_EQ(editor.filePath, "/somewhere/Before.bss");
        EXPECT_STREQ(editor.root->qualifier, "Before");
    }
    EXPECT_TRUE(fs::is_empty(own()));
    // An empty result means the name is usable; spaces and a dot inside it are allowed.
    EXPECT_EQ(cardNameProblem("My Convention Card"), "");
    EXPECT_EQ(cardNameProblem("Acol 2.0"), "");
}

TEST_F(SaveCard, WithoutAnOwnCardDirectoryNothingIsWritten) {
    // Entry 1 is the own cards directory, the only place a card is saved to.
    editor.cardDirectories[1].clear();
    std::string problem;
    EXPECT_FALSE(applySaveCard({"Card", "", ""}, problem));
    EXPECT_NE(problem.find("directory"), std::string::npos);
    EXPECT_TRUE(editor.filePath.empty());
}

TEST_F(SaveCard, DialogProposesTheTextsAndKeepsTheirTypingLimits) {
    editor.cardOrigin = CardOrigin::DefaultCards;
    editor.fileName = "Acol.bss";
    setQualifier(editor.root, "Acol");
    fake.users.push_back([](FakeDialogWindow& dialog) {
        EXPECT_EQ(dialog.controlText(kCardNameEdit), "My Convention Card");
        EXPECT_EQ(dialog.controlText(kShortDescriptionEdit), "Modified Acol");
        EXPECT_EQ(dialog.controlText(kLongDescriptionEdit), "Acol plus my favorite conventions");
        EXPECT_EQ(dialog.controls[kCardNameEdit].limit, 20);
        // The dialog lets fewer characters be typed here than applySaveCard accepts, which is 50.
        EXPECT_EQ(dialog.controls[kShortDescriptionEdit].limit, 20);
        EXPECT_EQ(dialog.controls[kLongDescriptionEdit].limit, 499);
        EXPECT_EQ(dialog.focused, kCardNameEdit);
        // Cancel must leave the file system, the system name and the file name untouched, as
        // checked after the dialog returns.
        dialog.press(kSaveCardCancel);
    });
    showSaveCardDialog();
    EXPECT_TRUE(fs::is_empty(own()));
    EXPECT_STREQ(editor.root->qualifier, "Acol");
    EXPECT_EQ(editor.fileName, "Acol.bss");
}

TEST_F(SaveCard, DialogStaysOpenForANameThatCannotBeUsed) {
    fake.users.push_back([this](FakeDialogWindow& dialog) {
        dialog.type(kCardNameEdit, "../elsewhere");
        // Queued before the press, because the error box appears and is answered while the press
        // is still being handled.
        fake.boxAnswers.push_back(kAnswerOk);
        dialog.press(kSaveCardOk);
        EXPECT_EQ(dialog.result, -1); // still open
        ASSERT_EQ(fake.boxes.size(), 1u);
        EXPECT_EQ(fake.boxes[0].caption, "Error");
        EXPECT_EQ(fake.boxes[0].text, "The name of a convention card cannot contain \"/\".");
        // The focus returns to the name, the text that has to be corrected.
        EXPECT_EQ(dialog.focused, kCardNameEdit);
        dialog.type(kCardNameEdit, "Friday");
        dialog.press(kSaveCardOk);
        EXPECT_EQ(dialog.result, kSaveCardOk);
    });
    showSaveCardDialog();
    EXPECT_TRUE(fs::exists(own() / "Friday.bss"));
    // Where "../elsewhere" would have ended up, one level above the own cards directory.
    EXPECT_FALSE(fs::exists(dir / "elsewhere.bss"));
}

} // namespace
