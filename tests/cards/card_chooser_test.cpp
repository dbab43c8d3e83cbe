/*
 * Drives the card chooser and the conventions manager through a fake platform and checks what they
 * leave behind. A test writes card files, opens a screen, clicks lines of the fake list boxes,
 * then runs an action or closes the screen. Results are read from the shared editor state, from
 * the fake's record of boxes, dialogs and host posts, and from the files on disk. Card files must
 * exist before a screen opens, because opening fills the lists. Answers to questions and dialogs
 * must be queued before the call that asks for them, since that call runs to its end without
 * returning to the test.
 */
#include "cards/card_chooser.h"

#include "cards/save_card_dialog.h"
#include "cards_fixture.h"
#include "model/history.h"
#include "model/include_list.h"

namespace {

class CardChooser : public CardsTest {
  protected:
    // Gives one default card and three own cards. File names and descriptions sort alike, so own
    // rows 0, 1 and 2 are First, Second and Third.
    void threeOwnCards() {
        card(defaults() / "Acol.bss", "Acol", "001C=NYYYYYY238One club\r\n");
        card(own() / "A.bss", "First");
        card(own() / "B.bss", "Second");
        card(own() / "C.bss", "Third", "001N=NYYYYYY2Strong\r\n");
    }
    // Counts the recorded posts whose first value equals wParam; the second value of the pair is
    // ignored.
    int hostPosts(long long wParam) const {
        int n = 0;
        for (auto [w, l] : fake.hostPosts)
            n += w == wParam;
        return n;
    }
};

TEST_F(CardChooser, OpensWithBothListsAndTheOpenCardSelected) {
    threeOwnCards();
    // The open file decides the line selected at the start. B.bss is row 1 of the own cards. The
    // Carding page is set so that Cancel has something other than the chooser's Bidding page to
    // restore.
    editor.filePath = (own() / "B.bss").string();
    editor.rootPage = RootPage::Carding;
    openCardChooser();

    EXPECT_EQ(editor.cardScreen, CardScreen::Chooser);
    EXPECT_EQ(editor.rootPage, RootPage::Bidding);
    ASSERT_TRUE(fake.listBoxExists(kDefaultCardListBox));
    ASSERT_TRUE(fake.listBoxExists(kOwnCardListBox));
    EXPECT_EQ(box(kDefaultCardListBox).where, (Rect{0, 70, 394, 170}));
    EXPECT_EQ(box(kOwnCardListBox).where, (Rect{0, 200, 394, 300}));
    EXPECT_FALSE(box(kOwnCardListBox).multiple);
    EXPECT_EQ(box(kDefaultCardListBox).lines, (std::vector<std::string>{"Acol"}));
    EXPECT_EQ(box(kOwnCardListBox).lines, (std::vector<std::string>{"First", "Second", "Third"}));
    // One number names a line in either list: a default card is its row, an own card is
    // kOwnCardCodeBase plus its row. Second, in row 1, therefore gives base + 1.
    EXPECT_EQ(selectedCard(), kOwnCardCodeBase + 1);
    EXPECT_FALSE(fake.isControlVisible(kVulBox));

    // A line chosen in one list leaves the other without a selection, both ways.
    fake.clickListBoxLine(kDefaultCardListBox, 0);
    onCardListSelection(kDefaultCardListBox);
    EXPECT_EQ(selectedCard(), 0);
    EXPECT_EQ(fake.listBoxSelection(kOwnCardListBox), -1);
    fake.clickListBoxLine(kOwnCardListBox, 2);
    onCardListSelection(kOwnCardListBox);
    EXPECT_EQ(selectedCard(), kOwnCardCodeBase + 2);
    EXPECT_EQ(fake.listBoxSelection(kDefaultCardListBox), -1);

    // Cancel goes back to the page shown before and removes the lists.
    cardChooserAction(kChooserCancel);
    EXPECT_EQ(editor.cardScreen, CardScreen::None);
    EXPECT_EQ(editor.rootPage, RootPage::Carding);
    EXPECT_FALSE(fake.listBoxExists(kDefaultCardListBox));
    EXPECT_FALSE(fake.listBoxExists(kOwnCardListBox));
    // No selection is -1, because 0 already stands for the first default card.
    EXPECT_EQ(selectedCard(), -1);
}

TEST_F(CardChooser, UseOpensTheChosenOwnCardAndTellsTheHost) {
    threeOwnCards();
    hostedIn(2);
    // A leftover base card name is planted so that the empty name expected below proves that
    // opening an own card clears it.
    editor.baseCardName = "Old.bss";
    openCardChooser();
    fake.clickListBoxLine(kOwnCardListBox, 2);
    onCardListSelection(kOwnCardListBox);
    // Row 2 with the own-card base of 10000.
    ASSERT_EQ(selectedCard(), 10002);
    cardChooserAction(kChooserUse);

    EXPECT_EQ(editor.cardScreen, CardScreen::None);
    EXPECT_STREQ(editor.root->qualifier, "Third");
    EXPECT_EQ(editor.filePath, (own() / "C.bss").string());
    EXPECT_EQ(editor.fileName, "C.bss");
    EXPECT_EQ(editor.fileDir, own().string());
    EXPECT_EQ(editor.cardOrigin, CardOrigin::OwnCards);
    EXPECT_EQ(editor.baseCardName, "");
    EXPECT_EQ(editor.rootPage, RootPage::CardSummary); // the card summary page
    EXPECT_EQ(hostPosts(3000), 1);
}

TEST_F(CardChooser, ShowOpensADefaultCardAsTheBaseWithoutTellingTheHost) {
    threeOwnCards();
    hostedIn(2);
    openCardChooser();
    fake.clickListBoxLine(kDefaultCardListBox, 0);
    cardChooserAction(kChooserShow);

    EXPECT_STREQ(editor.root->qualifier, "Acol");
    EXPECT_EQ(editor.cardOrigin, CardOrigin::DefaultCards);
    // The base card is remembered by its file name without the directory. The own card in the test
    // above ends with an empty base name instead.
    EXPECT_EQ(editor.baseCardName, "Acol.bss");
    EXPECT_EQ(hostPosts(3000), 0);
}

TEST_F(CardChooser, UseWithoutASelectionOrAfterAFailedLoadKeepsTheChooser) {
    threeOwnCards();
    openCardChooser();
    // No file is open and nothing was clicked, so there is no line to use and the chooser stays.
    cardChooserAction(kChooserUse);
    EXPECT_EQ(editor.cardScreen, CardScreen::Chooser);

    // The file went away after the scan: the loader reports it, the chooser stays.
    fs::remove(own() / "A.bss");
    fake.clickListBoxLine(kOwnCardListBox, 0);
    // The failed load shows two boxes, so two answers are queued. The count is asserted before
    // boxes[1] is read, as indexing a shorter vector would be undefined.
    fake.boxAnswers = {kAnswerOk, kAnswerOk};
    cardChooserAction(kChooserUse);
    EXPECT_EQ(editor.cardScreen, CardScreen::Chooser);
    ASSERT_EQ(fake.boxes.size(), 2u);
    EXPECT_EQ(fake.boxes[1].text, "Error opening file.");
}

TEST_F(CardChooser, UseKeepsTheOpenSystemWhenTheSaveQuestionIsCancelled) {
    threeOwnCards();
    openCardChooser();
    // Marks the system as changed, which makes Use ask about saving before it loads. The new
    // qualifier and the origin None then show that Cancel stopped the load before it touched the
    // open system.
    editor.clean = 0;
    setQualifier(editor.root, "Unsaved work");
    fake.clickListBoxLine(kOwnCardListBox, 0);
    fake.boxAnswers.push_back(kAnswerCancel); // "Would you like to save your changes?"
    cardChooserAction(kChooserUse);
    EXPECT_STREQ(editor.root->qualifier, "Unsaved work");
    EXPECT_EQ(editor.cardScreen, CardScreen::Chooser);
    EXPECT_EQ(editor.cardOrigin, CardOrigin::None);
}

TEST_F(CardChooser, OpeningInTheEditorLayoutSwitchesItOffAndClosingShowsTheFilterBoxes) {
    editor.editorMode = 1;
    openCardChooser();
    EXPECT_EQ(editor.editorMode, 0);
    // The exact count also catches a layout command that is sent twice.
    EXPECT_EQ(fake.count("sendCommand 32804"), 1);

    // The host may put the editor layout back while the chooser is shown; closing it then
    // shows the filter boxes that the chooser hid.
    editor.editorMode = 1;
    // Both boxes are hidden by hand, so finding them visible afterwards can only be the work of
    // closeCardChooser.
    fake.controlVisible[kVulBox] = false;
    fake.controlVisible[kDealerBox] = false;
    closeCardChooser();
    EXPECT_TRUE(fake.isControlVisible(kVulBox));
    EXPECT_TRUE(fake.isControlVisible(kDealerBox));
}

TEST_F(CardChooser, LookForOtherCardsClosesOnlyWhenAFileWasOpened) {
    threeOwnCards();
    hostedIn(2);
    openCardChooser();
    cardChooserAction(kChooserLookForOther); // the Open dialog is cancelled
    EXPECT_EQ(editor.cardScreen, CardScreen::Chooser);
    EXPECT_EQ(editor.lookForOtherResult, 0);
    // The recorded start directory proves that the dialog did appear, so the chooser stayed
    // because of the cancel and not because nothing ran.
    EXPECT_EQ(fake.dialogStartDirs.size(), 1u);

    // This card lies outside both card directories, so it can be reached through the dialog but
    // not through the lists.
    const std::string other = card(dir / "elsewhere" / "Other.bss", "Other");
    fake.openAnswers.push_back({other, "Other.bss"});
    cardChooserAction(kChooserLookForOther);
    EXPECT_EQ(editor.cardScreen, CardScreen::None);
    EXPECT_STREQ(editor.root->qualifier, "Other");
    // The result is 0 after a successful open as well as after a cancel, so it can't be used
    // afterwards to tell the two apart.
    EXPECT_EQ(editor.lookForOtherResult, 0);
}

// Starts from a loaded own card that includes one of three conventions. Rows follow the file names
// while showing the descriptions: Drury.bss, Stayman.bss, Transfers.bss appear as Drury, Stayman,
// Jacoby transfers. A click on row 0, 1 or 2 in the tests below means those files in that order.
class ConventionsManager : public CardsTest {
  protected:
    void SetUp() override {
        CardsTest::SetUp();
        card("conventions/Stayman.bss", "Stayman");
        card("conventions/Transfers.bss", "Jacoby transfers");
        card("conventions/Drury.bss", "Drury");
        cardPath = card(own() / "Mine.bss", "Mine", "+Transfers.bss\r\n");
        // A failed assertion in SetUp keeps GoogleTest from running the test body, so no test goes
        // on with a half-loaded card. The fields for the open file are then filled in by hand.
        ASSERT_EQ(loadSystemFile(cardPath, 0), 1);
        editor.filePath = cardPath;
        editor.fileName = "Mine.bss";
        editor.fileDir = own().string();
        editor.editorMode = 0;
        editor.rootPage = RootPage::CardSummary;
    }
    // Walks the linked include list and spells each entry as a card file does, with $ for the base
    // card and + for a convention. Comparing the result checks kind, name and order at once.
    std::vector<std::string> includes() const {
        std::vector<std::string> names;
        for (const IncludeEntry* e = editor.includeList; e; e = e->next)
            names.push_back(std::string(e->isBaseCard ? "$" : "+") + e->name);
        return names;
    }
    std::string cardPath;
};

TEST_F(ConventionsManager, EditableListsEveryConventionWithTheIncludedOnesSelected) {
    openConventionsManager();
    EXPECT_EQ(editor.cardScreen, CardScreen::Conventions);
    ASSERT_TRUE(fake.listBoxExists(kConventionListBox));
    EXPECT_EQ(box(kConventionListBox).where, (Rect{0, 34, 394, 404}));
    EXPECT_TRUE(box(kConventionListBox).multiple);
    EXPECT_TRUE(fake.isControlEnabled(kConventionListBox));
    EXPECT_EQ(box(kConventionListBox).lines,
              (std::vector<std::string>{"Drury", "Stayman", "Jacoby transfers"}));
    EXPECT_EQ(box(kConventionListBox).selected, (std::vector<bool>{false, false, true}));
    // In the editable list the path is the name as an include line spells it, without the folder.
    // The read-only list below holds the path with the folder instead.
    EXPECT_EQ(cardListEntry(kConventionList, 2)->path, "Transfers.bss");
    EXPECT_EQ(cardListEntry(kConventionList, 2)->listIndex, 2);
}

TEST_F(ConventionsManager, ReadOnlyForTheHostsOtherModesShowsOnlyTheIncludedOnes) {
    // Both modes run in one test, so the second pass also shows that the manager can be opened
    // again after a read-only close.
    for (int mode : {0, 1}) {
        hostedIn(mode);
        openConventionsManager();
        EXPECT_FALSE(fake.isControlEnabled(kConventionListBox)) << mode;
        EXPECT_EQ(box(kConventionListBox).lines, (std::vector<std::string>{"Jacoby transfers"})) << mode;
        // The included convention is not selected here: in read-only mode being listed already
        // says that it is included.
        EXPECT_EQ(box(kConventionListBox).selected, (std::vector<bool>{false})) << mode;
        EXPECT_EQ(cardListEntry(kConventionList, 0)->path, "conventions/Transfers.bss");
        // Leaving a read-only manager saves nothing and asks nothing.
        closeConventionsManager(0);
        EXPECT_EQ(editor.cardScreen, CardScreen::None);
        EXPECT_FALSE(fake.listBoxExists(kConventionListBox));
        EXPECT_EQ(cardLists[kConventionList].head, nullptr);
    }
}

TEST_F(ConventionsManager, LeavingWithoutAChangeSavesNothingAndAsksNothing) {
    // Mode 2 is the hosted mode in which a change leads to a question, so an empty record of boxes
    // shows that no change was seen.
    hostedIn(2);
    const std::string before = read(cardPath);
    openConventionsManager();
    closeConventionsManager(0);
    EXPECT_EQ(editor.cardScreen, CardScreen::None);
    EXPECT_TRUE(fake.boxes.empty());
    EXPECT_EQ(read(cardPath), before);
    EXPECT_EQ(includes(), (std::vector<std::string>{"+Transfers.bss"}));
}

TEST_F(ConventionsManager, StandAloneAChangeIsSavedToTheOpenFileAndReadBack) {
    editor.baseCardName = "Acol.bss";
    // The file on disk names no base card yet; the name is set in memory only. Saving writes it as
    // a $ line, so Acol.bss must exist for the card to be read back with its base.
    card(defaults() / "Acol.bss", "Acol", "001C=NYYYYYY238One club\r\n");
    openConventionsManager();
    // A click toggles a line in this multiple-selection box. The selection goes from {off, off,
    // on} to {off, on, on} and then to {off, on, off}, which leaves Stayman alone.
    fake.clickListBoxLine(kConventionListBox, 1); // Stayman on
    fake.clickListBoxLine(kConventionListBox, 2); // transfers off
    closeConventionsManager(0);

    EXPECT_TRUE(fake.boxes.empty());
    EXPECT_EQ(editor.cardScreen, CardScreen::None);
    EXPECT_FALSE(fake.listBoxExists(kConventionListBox));
    const std::string written = read(cardPath);
    // The base card line has to come directly before the conventions, with CRLF line ends.
    EXPECT_NE(written.find("$Acol.bss\r\n+Stayman.bss\r\n"), std::string::npos) << written;
    EXPECT_EQ(written.find("Transfers"), std::string::npos);
    EXPECT_EQ(includes(), (std::vector<std::string>{"$Acol.bss", "+Stayman.bss"}));
    EXPECT_EQ(editor.filePath, cardPath);
    EXPECT_EQ(editor.fileName, "Mine.bss");
    EXPECT_EQ(editor.cardOrigin, CardOrigin::OwnCards);
    EXPECT_EQ(editor.clean, 1);
    EXPECT_EQ(editor.rootPage, RootPage::CardSummary);
}

TEST_F(ConventionsManager, OneUndoTakesTheNewChoiceBackAndRedoMakesItAgain) {
    // Kept to compare addresses after the undo: the old tree itself must come back, not an equal
    // copy, so reading the card back must not free it.
    CallNode* root = editor.root;
    openConventionsManager();
    fake.clickListBoxLine(kConventionListBox, 1); // Stayman on
    closeConventionsManager(0);
    // The includes are rebuilt in row order, so the newly chosen Stayman comes before Transfers,
    // which was there first.
    ASSERT_EQ(includes(), (std::vector<std::string>{"+Stayman.bss", "+Transfers.bss"}));
    ASSERT_EQ(editor.clean, 1) << "saved with the new choice";
    EXPECT_EQ(undoLabel(), "Conventions");

    ASSERT_TRUE(undoEdit());
    EXPECT_EQ(editor.root, root) << "the very system as it was before the card was read back";
    EXPECT_EQ(includes(), (std::vector<std::string>{"+Transfers.bss"}));
    // The clean flag follows the file, not the number of edits. The file now holds both
    // conventions, so undoing to Transfers alone is unsaved and redoing matches the file again.
    EXPECT_EQ(editor.clean, 0) << "the file holds the new choice";
    ASSERT_TRUE(redoEdit());
    EXPECT_EQ(includes(), (std::vector<std::string>{"+Stayman.bss", "+Transfers.bss"}));
    EXPECT_EQ(editor.clean, 1);
}

TEST_F(ConventionsManager, IncludesInASubfolderOrAnotherLetterCaseAreListedAndKept) {
    // Names the loader takes but the folder's own listing does not show as spelled: a change
    // of the selection must not drop them from the system.
    card("conventions/sub/Extra.bss", "Extra");
    // Drops the system loaded in SetUp before the card is rewritten with the unusual spellings and
    // loaded afresh.
    newSystem();
    cardPath = card(own() / "Mine.bss", "Mine", "+TRANSFERS.BSS\r\n+sub/Extra.bss\r\n");
    ASSERT_EQ(loadSystemFile(cardPath, 0), 1);
    editor.filePath = cardPath;

    hostedIn(0);
    openConventionsManager();
    EXPECT_EQ(box(kConventionListBox).lines, (std::vector<std::string>{"Jacoby transfers", "Extra"}));
    closeConventionsManager(0);

    // Leaves the hosted state by hand, so the manager is editable again and saves without a
    // question.
    editor.hostWindow = 0;
    editor.hostMode = 0;
    openConventionsManager();
    // The three files of the folder come first and the include from the subfolder is added after
    // them. TRANSFERS.BSS is matched to Transfers.bss rather than listed a second time.
    EXPECT_EQ(box(kConventionListBox).lines,
              (std::vector<std::string>{"Drury", "Stayman", "Jacoby transfers", "Extra"}));
    EXPECT_EQ(box(kConventionListBox).selected, (std::vector<bool>{false, false, true, true}));
    fake.clickListBoxLine(kConventionListBox, 1); // Stayman on
    closeConventionsManager(0);
    // The include in another letter case is now spelled as the file in the folder, while the one
    // in the subfolder keeps its relative path.
    EXPECT_EQ(includes(), (std::vector<std::string>{"+Stayman.bss", "+Transfers.bss", "+sub/Extra.bss"}));
}

TEST_F(ConventionsManager, StandAloneWithoutAFileTheChangeGoesThroughSaveAs) {
    // Without a path there is nothing to save over, so closing asks for a file name. The answer is
    // queued below, before the close.
    editor.filePath.clear();
    editor.fileName.clear();
    openConventionsManager();
    fake.clickListBoxLine(kConventionListBox, 0);
    const std::string target = (dir / "New card.bss").string();
    fake.saveAnswers.push_back({target, "New card.bss"});
    closeConventionsManager(0);
    EXPECT_NE(read(target).find("+Drury.bss"), std::string::npos);
    EXPECT_EQ(editor.filePath, target);
    EXPECT_EQ(includes(), (std::vector<std::string>{"+Drury.bss", "+Transfers.bss"}));
}

TEST_F(ConventionsManager, InWorkModeTheAnswerNoKeepsEverything) {
    hostedIn(2);
    const std::string before = read(cardPath);
    openConventionsManager();
    fake.clickListBoxLine(kConventionListBox, 0);
    // No drops the new selection altogether: neither the file nor the include list in memory takes
    // Drury.
    fake.boxAnswers.push_back(kAnswerNo);
    closeConventionsManager(0);
    ASSERT_EQ(fake.boxes.size(), 1u);
    EXPECT_EQ(fake.boxes[0].text, "Do you want to save your changes?");
    EXPECT_EQ(fake.boxes[0].caption, "Message");
    EXPECT_EQ(read(cardPath), before);
    EXPECT_EQ(includes(), (std::vector<std::string>{"+Transfers.bss"}));
    EXPECT_EQ(editor.cardScreen, CardScreen::None);
}

TEST_F(ConventionsManager, InWorkModeYesSavesThroughTheCardDialog) {
    hostedIn(2);
    // The player takes the proposed name, the card's own.
    fake.users.push_back([](FakeDialogWindow& dialog) {
        EXPECT_EQ(dialog.controlText(kCardNameEdit), "Mine");
        dialog.press(kSaveCardOk);
    });
    openConventionsManager();
    fake.clickListBoxLine(kConventionListBox, 1);
    fake.boxAnswers.push_back(kAnswerYes);
    closeConventionsManager(0);
    EXPECT_EQ(fake.opened, std::vector<std::string>{kSaveCardTemplate});
    EXPECT_NE(read(cardPath).find("+Stayman.bss\r\n+Transfers.bss\r\n"), std::string::npos);
    EXPECT_EQ(includes(), (std::vector<std::string>{"+Stayman.bss", "+Transfers.bss"}));
    EXPECT_EQ(editor.clean, 1);
}

TEST_F(ConventionsManager, ACancelledCardDialogKeepsTheNewChoiceInMemory) {
    hostedIn(2);
    // Mine.bss still holds the qualifier "Mine", so reading it back would overwrite this edit.
    // Finding "Edited" at the end proves that no read-back took place.
    setQualifier(editor.root, "Edited");
    openConventionsManager();
    fake.clickListBoxLine(kConventionListBox, 1);
    fake.boxAnswers.push_back(kAnswerYes);
    fake.users.push_back([](FakeDialogWindow& dialog) { dialog.press(kSaveCardCancel); });
    closeConventionsManager(0);
    // Nothing was written, so nothing is read back: the edit and the choice stay, unsaved.
    EXPECT_STREQ(editor.root->qualifier, "Edited");
    EXPECT_EQ(includes(), (std::vector<std::string>{"+Stayman.bss", "+Transfers.bss"}));
    EXPECT_EQ(editor.clean, 0);
    EXPECT_EQ(editor.cardScreen, CardScreen::None);
}

TEST_F(ConventionsManager, DiscardingDropsTheChangedSelection) {
    openConventionsManager();
    fake.clickListBoxLine(kConventionListBox, 0);
    // The argument 1 throws the selection away, where 0 in the other tests saves a change or asks
    // about it.
    closeConventionsManager(1);
    EXPECT_EQ(includes(), (std::vector<std::string>{"+Transfers.bss"}));
    EXPECT_EQ(editor.cardScreen, CardScreen::None);
}

} // namespace
