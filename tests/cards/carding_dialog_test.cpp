/*
 * Tests the defensive carding dialog, first through the functions that turn a lead holding into
 * columns and a control number into a signal, then as a whole dialog driven by a script. A script
 * is a lambda queued in fake.users, and it must be queued before the call that opens the dialog.
 * Everything works on the global carding record: leads and signals are written the moment they are
 * picked, while the description and the modified marks wait for closeCardingDialog.
 */
#include "cards/carding_dialog.h"

#include "cards/save_card_dialog.h"
#include "cards_fixture.h"
#include "platform/text.h"

#include <cstring>

namespace {

class CardingDialog : public CardsTest {
  protected:
    // Walks one table's linked list for the exact text and returns the live record, so a change
    // through the pointer changes the agreements. Null when the table lacks the holding.
    LeadHolding* holding(int table, const char* text) {
        for (LeadHolding* h = carding->leadTables[table]; h; h = h->next)
            if (std::strcmp(h->holding, text) == 0) return h;
        return nullptr;
    }
};

TEST_F(CardingDialog, ColumnsOfQxxxCarryButtonsUnderTheSmallCards) {
    LeadHolding* qxxx = holding(kLeadSuits, "Qxxx");
    ASSERT_NE(qxxx, nullptr);
    LeadColumns c = leadColumns(qxxx);
    EXPECT_EQ(c.labels[0], "Q");
    EXPECT_EQ(c.labels[3], "x");
    EXPECT_EQ(c.labels[4], "");
    // Only the three small cards can be led, so columns 1 to 3 have a button; the queen's column
    // has a label alone.
    EXPECT_EQ(std::vector<bool>(c.radioShown, c.radioShown + 7),
              (std::vector<bool>{false, true, true, true, false, false, false}));
    // candidate turns a column into the value stored in choice, so checking column 1 stores 1.
    EXPECT_EQ(c.candidate[1], 1);
    EXPECT_EQ(c.candidate[3], 3);
    EXPECT_EQ(c.checkedColumn, 3); // the third x, the default
    // The first small card's button makes it the lead.
    EXPECT_TRUE(chooseLeadColumn(qxxx, 1));
    EXPECT_EQ(qxxx->choice, 1);
    EXPECT_EQ(leadColumns(qxxx).checkedColumn, 1);
    // The queen has no button: nothing changes.
    EXPECT_FALSE(chooseLeadColumn(qxxx, 0));
    EXPECT_EQ(qxxx->choice, 1);
}

TEST_F(CardingDialog, ColumnsOfAKxCarryButtonsUnderTheHonoursWithTheKingChecked) {
    LeadColumns c = leadColumns(holding(kLeadNotrump, "AKx"));
    // Here the honours are the candidates and the small card is not, the reverse of Qxxx.
    EXPECT_EQ(std::vector<bool>(c.radioShown, c.radioShown + 3), (std::vector<bool>{true, true, false}));
    EXPECT_EQ(c.checkedColumn, 1);
    // The ten is labelled T in the dialog.
    EXPECT_EQ(leadColumns(holding(kLeadNotrump, "T98")).labels[0], "T");
}

TEST_F(CardingDialog, AChoiceBeyondTheCandidatesChecksNoButtonAndNoHoldingShowsNoColumn) {
    LeadHolding* akx = holding(kLeadSuits, "AKx");
    // AKx has two buttons, so no column matches 3 and checkedColumn becomes -1 rather than some
    // nearby button.
    akx->choice = 3;
    EXPECT_EQ(leadColumns(akx).checkedColumn, -1);
    // A null holding is valid input, for the time before anything is picked; it gives blank labels
    // and no buttons.
    const LeadColumns none = leadColumns(nullptr);
    for (int i = 0; i < kLeadColumnCount; ++i) {
        EXPECT_EQ(none.labels[i], "");
        EXPECT_FALSE(none.radioShown[i]);
    }
}

TEST_F(CardingDialog, EachDropDownListSetsItsOwnSignal) {
    // Filled by signalOfControl: they are the three indices into carding->signals, so 1047 means
    // signals[0][1][2].
    int kind, situation, priority;
    ASSERT_TRUE(signalOfControl(1047, kind, situation, priority));
    EXPECT_EQ(kind, 0);
    EXPECT_EQ(situation, 1);
    EXPECT_EQ(priority, 2);
    ASSERT_TRUE(signalOfControl(1054, kind, situation, priority));
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(situation, 2);
    EXPECT_EQ(priority, 0);
    // A control outside the signal lists is refused with false.
    EXPECT_FALSE(signalOfControl(1039, kind, situation, priority));
    setSignalFromControl(1043, 4);
    EXPECT_EQ(carding->signals[1][0][1], 4);
    // Each list has 11 entries, so 10 is the last valid method and 11 leaves the stored 4 in
    // place.
    setSignalFromControl(1043, 11); // no such method
    EXPECT_EQ(carding->signals[1][0][1], 4);
}

TEST_F(CardingDialog, CloseTakesTheTextAndMarksTheSystemModified) {
    closeCardingDialog(std::string(500, 'd'));
    // The edit control accepts 500 characters, but the record keeps 499 of them.
    EXPECT_EQ(std::string(carding->description), std::string(499, 'd'));
    EXPECT_EQ(editor.clean, 0);
    EXPECT_EQ(editor.cardingPresent, 1);
    EXPECT_TRUE(fake.boxes.empty()); // stand-alone: no question
}

TEST_F(CardingDialog, CloseAsksAHostWhetherToSaveTheCard) {
    hostedIn(2);
    // Answers are used in order: the first close gets No and opens nothing, the second gets Yes.
    fake.boxAnswers = {kAnswerNo, kAnswerYes};
    closeCardingDialog("Standard");
    EXPECT_TRUE(fake.opened.empty());
    // Yes opens the save dialog inside the next close, so its script must be waiting by then.
    fake.users.push_back([](FakeDialogWindow& dialog) { dialog.press(kSaveCardCancel); });
    closeCardingDialog("Standard");
    EXPECT_EQ(fake.opened, std::vector<std::string>{kSaveCardTemplate});
    ASSERT_EQ(fake.boxes.size(), 2u);
    EXPECT_EQ(fake.boxes[0].text, "Do you want to save your changes?");
    EXPECT_EQ(fake.boxes[0].caption, "Message");
    EXPECT_EQ(fake.boxes[0].buttons, BoxButtons::YesNo);
}

TEST_F(CardingDialog, OpensWithTheTablesTheSignalsAndNoHolding) {
    // One signal differs from the default, so the loop below can tell whether each list shows its
    // own entry: this one must select 9 and the others 0.
    carding->signals[1][1][2] = 9;
    copyText(carding->description, "Udca", kCardingTextLimit);
    fake.users.push_back([](FakeDialogWindow& dialog) {
        EXPECT_EQ(dialog.controlText(kCardingDescriptionEdit), "Udca");
        EXPECT_EQ(dialog.controls[kCardingDescriptionEdit].limit, 500);
        EXPECT_EQ(dialog.listCount(kNotrumpLeadList), 22);
        EXPECT_EQ(dialog.listCount(kSuitLeadList), 18);
        EXPECT_EQ(dialog.controls[kSuitLeadList].items[9], "AK");
        // Nothing is selected at the start, which is why the labels are blank and the radio
        // buttons hidden.
        EXPECT_EQ(dialog.listSelection(kNotrumpLeadList), -1);
        for (int kind = 0; kind < 2; ++kind)
            for (int situation = 0; situation < 3; ++situation)
                for (int priority = 0; priority < 3; ++priority) {
                    const int control = kSignalControls[kind][situation][priority];
                    EXPECT_EQ(dialog.listCount(control), 11);
                    EXPECT_EQ(dialog.listSelection(control),
                              kind == 1 && situation == 1 && priority == 2 ? 9 : 0);
                }
        EXPECT_EQ(dialog.controls[1050].items[4], "Attitude (Even=Enc.)");
        for (int i = 0; i < kLeadColumnCount; ++i) {
            EXPECT_EQ(dialog.controlText(kFirstColumnLabel + i), "");
            EXPECT_FALSE(dialog.isControlVisible(kFirstLeadRadio + i));
        }
        dialog.press(kCardingCancel);
    });
    showDefensiveCardingDialog();
    EXPECT_EQ(fake.opened, std::vector<std::string>{kCardingTemplate});
}

TEST_F(CardingDialog, PickingAHoldingShowsItsColumnsAndARadioButtonSetsTheLead) {
    fake.users.push_back([](FakeDialogWindow& dialog) {
        dialog.pick(kSuitLeadList, 5); // Qxxx
        EXPECT_EQ(dialog.controlText(kFirstColumnLabel + 0), "Q");
        EXPECT_EQ(dialog.controlText(kFirstColumnLabel + 3), "x");
        EXPECT_EQ(dialog.controlText(kFirstColumnLabel + 4), "");
        EXPECT_FALSE(dialog.isControlVisible(kFirstLeadRadio + 0));
        EXPECT_TRUE(dialog.isControlVisible(kFirstLeadRadio + 1));
        EXPECT_TRUE(dialog.isChecked(kFirstLeadRadio + 3));
        EXPECT_FALSE(dialog.isChecked(kFirstLeadRadio + 1));
        dialog.press(kFirstLeadRadio + 1); // the first small card
        // The notrump list's holding clears the suit list's selection.
        dialog.pick(kNotrumpLeadList, 9); // AKx
        // The two lists share one set of columns, so at most one of them may hold a selection.
        EXPECT_EQ(dialog.listSelection(kSuitLeadList), -1);
        EXPECT_TRUE(dialog.isControlVisible(kFirstLeadRadio + 0));
        EXPECT_TRUE(dialog.isChecked(kFirstLeadRadio + 1));
        // Column 2 and column 3 had buttons for Qxxx and must be hidden again for AKx.
        EXPECT_FALSE(dialog.isControlVisible(kFirstLeadRadio + 2));
        EXPECT_FALSE(dialog.isControlVisible(kFirstLeadRadio + 3));
        dialog.press(kCardingCancel);
    });
    showDefensiveCardingDialog();
    // The lead stays although the dialog was cancelled. The notrump table has its own Qxxx record,
    // which keeps the default 3.
    EXPECT_EQ(holding(kLeadSuits, "Qxxx")->choice, 1);
    EXPECT_EQ(holding(kLeadNotrump, "Qxxx")->choice, 3);
}

TEST_F(CardingDialog, EscapeKeepsTheChoicesButNotTheTextAndMarksNothing) {
    fake.users.push_back([](FakeDialogWindow& dialog) {
        dialog.pick(1042, 6); // partner leads vs suits, first priority: Count (Hi=Odd)
        dialog.type(kCardingDescriptionEdit, "Dropped");
        dialog.press(kCardingCancel);
    });
    showDefensiveCardingDialog();
    // The signal was stored when it was picked; only the typed text is lost, and the system still
    // counts as unmodified.
    EXPECT_EQ(carding->signals[1][0][0], 6);
    EXPECT_STREQ(carding->description, "");
    EXPECT_EQ(editor.clean, 1);
    EXPECT_EQ(editor.cardingPresent, 0);

    // The same steps ended with Close take the text over and set both marks.
    fake.users.push_back([](FakeDialogWindow& dialog) {
        dialog.type(kCardingDescriptionEdit, "Standard count");
        dialog.press(kCardingClose);
    });
    showDefensiveCardingDialog();
    EXPECT_STREQ(carding->description, "Standard count");
    EXPECT_EQ(editor.clean, 0);
    EXPECT_EQ(editor.cardingPresent, 1);
}

} // namespace
