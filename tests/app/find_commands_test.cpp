// Typed calls, the focus ring's keys, Go to auction, Find and Paste shifted as the commands
// run them, against the recording platform and fake dialog windows.
#include "app/commands.h"
#include "app/find_commands.h"
#include "app/keyboard_entry.h"
#include "model/call_node.h"
#include "model/editor_state.h"
#include "model/navigation.h"
#include "platform/command_ids.h"
#include "support/fake_dialog_window.h"
#include "view/view_state.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// Starts each test from a new, empty system whose calls are made directly through createNode, so
// no files are needed. Input then goes through the same entry points as the program's: typed
// characters, list keys and commands. Dialogs are played by callbacks queued in the fake platform.
class FindCommands : public ::testing::Test {
  protected:
    void SetUp() override {
        resetEditorState();
        resetViewState();
        newSystem();
        // The keyboard entry and the last search text are globals that resetEditorState and
        // resetViewState are not relied on to clear. They are emptied before and after each test,
        // so half-typed keys or a search cannot pass from one to the next.
        keyboardEntry = {};
        lastFindText().clear();
        fake.onCommand = [](int command) { onCommand(command, 0, 0); };
    }
    void TearDown() override {
        keyboardEntry = {};
        lastFindText().clear();
        resetEditorState();
        resetViewState();
    }

    // A call after `parent` as the loader would make it, with a description.
    CallNode* define(CallNode* parent, int level, int strain, std::string_view description = "",
                     std::string_view qualifier = "") {
        // The side comes from editor.weOpen at this moment, so a test that wants a call in the
        // opponents' auctions must switch it first.
        CallDefinition def = callAfter(parent, level, strain, 0, 0, editor.weOpen, qualifier);
        def.description = description;
        return createNode(parent, def);
    }
    static void type(std::string_view keys) {
        for (char c : keys)
            onTypedCharacter(c);
    }

    DialogPlatform fake;
};

// Counts the direct children alone, which is enough to show that a refused call left no node
// behind.
int childCount(const CallNode* node) {
    int n = 0;
    for (const CallNode* c = node->firstChild; c; c = c->nextSibling)
        ++n;
    return n;
}

// The path of `node` as "1N P 2C{q}".
std::string path(const CallNode* node) {
    // Walks up to the root, which has no parent and is left out, and puts each call in front of
    // the later ones. The root itself gives an empty text.
    std::vector<const CallNode*> calls;
    for (; node && node->parent; node = node->parent)
        calls.insert(calls.begin(), node);
    std::string out;
    for (const CallNode* c : calls) {
        if (!out.empty()) out += ' ';
        // Level 0 marks the calls that are not bids, told apart by the strain: 1 is a pass, 2 a
        // double, the rest a redouble. For bids the strain indexes the letters, so level 2 with
        // strain 0 gives "2C".
        out += c->level == 0 ? std::string(c->strain == 1   ? "P"
                                           : c->strain == 2 ? "X"
                                                            : "XX")
                             : std::to_string(c->level) + "CDHSN"[c->strain];
        if (c->qualifier[0]) out += std::string("{") + c->qualifier + "}";
    }
    return out;
}

} // namespace

TEST_F(FindCommands, TypedCallsWalkAsClicksDoAndRefusalsChangeNothing) {
    editor.constructive = 0;
    CallNode* nt = define(editor.root, 1, kStrainNotrump, "15-17");
    type("1n");
    EXPECT_EQ(editor.current, nt); // the defined call, not a new one
    // Neither call exists yet. With Constructive off the pass has to be typed, and both nodes are
    // made on the way.
    type("p2c");
    EXPECT_EQ(path(editor.current), "1N P 2C");
    EXPECT_TRUE(keyboardEntry.message.empty());
    EXPECT_EQ(fake.count("sendCommand 32786"), 0); // as a click on the label: no Define

    // All three are typed at 1N P 2C: a bid that is too low, a redouble with no double before it,
    // and a level out of range. As a refusal leaves the position alone, each case starts where the
    // last one did.
    struct Refusal {
        const char* keys;
        const char* message;
    } refusals[] = {
        {"1h", "1\u2665 is not sufficient after 2\u2663."},
        {"r", "Redouble is not legal here: nothing is doubled."},
        {"8", "There is no level 8: bids go from 1 to 7."},
    };
    for (const Refusal& r : refusals) {
        CallNode* before = editor.current;
        const int nodes = childCount(editor.current);
        type(r.keys);
        EXPECT_EQ(editor.current, before) << r.keys;
        EXPECT_EQ(childCount(editor.current), nodes) << r.keys;
        EXPECT_EQ(keyboardEntry.message, r.message) << r.keys;
    }
    // Constructive on: the opponents' passes are made for them, Pass is not offered.
    editor.constructive = 1;
    // Back at 1NT without a command. The refused pass below leaves the position here, which is why
    // 2D then follows 1NT directly.
    editor.current = nt;
    type("p");
    EXPECT_EQ(keyboardEntry.message,
              "Pass is not offered while Constructive is on: the opponents pass throughout.");
    type("2d");
    EXPECT_EQ(path(editor.current), "1N 2D P"); // made after 1NT, with the automatic pass
}

TEST_F(FindCommands, TypedCallsInTheViewerReachOnlyDefinedCallsTheFiltersShow) {
    editor.editorMode = 0;
    editor.constructive = 0;
    CallNode* club = define(editor.root, 1, kStrainClubs);
    club->vulCondition = 1;
    editor.vulFilter = 2;
    type("1c");
    EXPECT_EQ(editor.current, editor.root);
    EXPECT_EQ(keyboardEntry.message,
              "1\u2663 is defined here only for other dealer or vulnerability conditions.");
    type("2h");
    EXPECT_EQ(keyboardEntry.message, "2\u2665 is not defined here.");
    editor.vulFilter = 0;
    type("1c");
    EXPECT_EQ(editor.current, club);
    // The card summary page shows no list to type into.
    editor.current = editor.root;
    // The call is still defined and the filter is off, so the refusal here can come from the page
    // alone.
    editor.rootPage = RootPage::CardSummary;
    type("1c");
    EXPECT_EQ(keyboardEntry.message, "Calls are typed where the list of calls is shown.");
}

TEST_F(FindCommands, TheRingWalksEveryRowAndMakesItsCall) {
    editor.constructive = 0;
    fake.onCommand = nullptr;               // Define is only recorded
    EXPECT_FALSE(onListKey(ListKey::Down)); // without the ring the arrows keep their meaning
    EXPECT_FALSE(onListKey(ListKey::Enter));
    EXPECT_TRUE(onListKey(ListKey::PageDown));
    EXPECT_TRUE(keyboardEntry.ringShown);
    EXPECT_EQ(keyboardEntry.ringPlace, 0);
    // At the root the rows are the 35 bids, five strains on seven levels, at places 0 to 34. Forty
    // presses are more than the 34 needed, which shows that the ring stops and does not wrap
    // round.
    for (int i = 0; i < 40; ++i)
        onListKey(ListKey::Down); // stops at the last of the 35 rows
    EXPECT_EQ(keyboardEntry.ringPlace, 34);
    // Rows 20 to 34 are then in view, a page of 15. Place 20 is thus the top row, so PageUp
    // reaches it without scrolling, and the next Up has to scroll to 19.
    EXPECT_EQ(viewState.scrollOffset, 20); // scrolled so that 7NT shows on the last page row
    onListKey(ListKey::PageUp);
    EXPECT_EQ(keyboardEntry.ringPlace, 20);
    EXPECT_EQ(viewState.scrollOffset, 20);
    onListKey(ListKey::Up);
    EXPECT_EQ(viewState.scrollOffset, 19);
    // Place 19 is level 4, as 19 / 5 is 3 whole levels below it, and the remainder 4 is notrump.
    onListKey(ListKey::Enter); // 4NT: the row at place 19
    EXPECT_EQ(path(editor.current), "4N");
    EXPECT_FALSE(keyboardEntry.ringShown);
    EXPECT_EQ(fake.count("sendCommand 32786"), 0);

    viewState.scrollOffset = 0; // the list starts at its first row after a call
    onListKey(ListKey::PageDown);
    onListKey(ListKey::Space); // Pass, and Define for it
    EXPECT_EQ(path(editor.current), "4N P");
    EXPECT_EQ(fake.count("sendCommand 32786"), 1);
    onListKey(ListKey::PageDown);
    onListKey(ListKey::Escape);
    EXPECT_FALSE(keyboardEntry.ringShown);
}

TEST_F(FindCommands, GoToAuctionTakesPlayersNotationsAndSaysWhereATextFails) {
    CallNode* nt = define(editor.root, 1, kStrainNotrump);
    CallNode* pass = define(nt, 0, kCallPass);
    define(pass, 2, kStrainClubs, "Stayman");
    // The next two calls belong to the opponents' auctions. `define` reads this value, so it is
    // switched before them and set back afterwards.
    editor.weOpen = 0;
    CallNode* heart = define(editor.root, 1, 2);
    define(heart, 0, kCallDouble, "takeout");
    editor.weOpen = 1;

    struct Case {
        const char* text;
        int constructive;
        const char* reached; // the current position afterwards; empty: the dialog stays open
        int weOpen;
        const char* status;
    } cases[] = {
        {"1N-P-2C", 0, "1N P 2C", 1, ""},
        {"1NT (P) 2\u2663", 0, "1N P 2C", 1, ""},
        {"1n p 2c", 0, "1N P 2C", 1, ""},
        {"1n 2c", 1, "1N P 2C P", 1, ""},   // Constructive: the opponents' passes left out ...
        {"1n p 2c", 1, "1N P 2C P", 1, ""}, // ... or written
        {"(1H) X", 0, "1H X", 0, ""},
        {"1N P 2Z", 0, "", 1, "Not an auction from character 6 on: \"2Z\""},
        {"1N P 1C", 0, "", 1, "1\u2663 is not sufficient after 1NT."},
    };
    for (const Case& c : cases) {
        goTop();
        // The case with "(1H)" leaves the opponents' side chosen. The command changes it back, so
        // that the next case does not start in the wrong auctions.
        if (editor.weOpen != 1) onCommand(kCmdWeOpen, 0, 0);
        editor.constructive = c.constructive;
        fake.users.push_back([&](FakeDialogWindow& d) {
            d.type(kGoToText, c.text);
            d.press(1);
            // A result below 0 means the dialog is still open after its OK. It must then be closed
            // with button 2, or the played user would end without ending the dialog.
            if (d.result < 0) {
                EXPECT_EQ(d.controls[kGoToStatus].text, c.status) << c.text;
                d.press(2);
            }
        });
        goToAuctionCommand();
        if (c.reached[0]) {
            EXPECT_EQ(path(editor.current), c.reached) << c.text;
            EXPECT_EQ(editor.weOpen, c.weOpen) << c.text;
        } else {
            EXPECT_EQ(editor.current, editor.root) << c.text;
        }
    }
}

TEST_F(FindCommands, GoToAuctionMakesTheMissingCallsOnlyWhenTheEditorIsAsked) {
    editor.constructive = 0;
    define(editor.root, 1, kStrainNotrump);
    // Closes the dialog itself when the text is not accepted, so one helper serves for whatever
    // the editor is asked.
    auto goTo = [&](const char* text) {
        fake.users.push_back([text](FakeDialogWindow& d) {
            d.type(kGoToText, text);
            d.press(1);
            if (d.result < 0) d.press(2);
        });
        goToAuctionCommand();
    };
    fake.boxAnswers.push_back(kAnswerNo);
    goTo("1N P 2D{transfer}");
    ASSERT_EQ(fake.boxes.size(), 1u);
    EXPECT_EQ(fake.boxes[0].text, "The system has no Pass 2\u2666 there yet.\nMake the missing calls?");
    EXPECT_EQ(editor.current, editor.root);
    // The root has 1NT as its child and that has none, so answering No must not leave even the
    // pass behind.
    EXPECT_EQ(editor.root->firstChild->firstChild, nullptr); // nothing made

    fake.boxAnswers.push_back(kAnswerYes);
    goTo("1N P 2D{transfer}");
    EXPECT_EQ(path(editor.current), "1N P 2D{transfer}");
    EXPECT_EQ(editor.current->maxLength, kNoUpperLength); // made as the list makes calls

    // The viewer goes only to defined calls and makes none.
    editor.editorMode = 0;
    goTop();
    fake.users.push_back([](FakeDialogWindow& d) {
        d.type(kGoToText, "1N P 2H");
        d.press(1);
        EXPECT_EQ(d.controls[kGoToStatus].text,
                  "Not in the system from 2\u2665 on; the viewer goes only to defined calls.");
        d.press(2);
    });
    goToAuctionCommand();
    EXPECT_EQ(editor.current, editor.root);
}

TEST_F(FindCommands, FindListsMatchesAndGoesToTheChosenOneAndF3GoesOn) {
    editor.constructive = 0;
    CallNode* a = define(editor.root, 1, kStrainClubs, "Na\xefve clubs");
    CallNode* b = define(editor.root, 1, 1, "Diamonds");
    CallNode* c = define(b, 0, kCallPass);
    CallNode* d = define(c, 1, 2, "a NAIVE reply");
    // Marked as coming from an included file, to show that Find lists such calls too.
    d->origin = kOriginIncluded;
    (void)a;

    fake.users.push_back([&](FakeDialogWindow& w) {
        w.type(kFindText, "naive");
        w.press(1); // Enter: looks first
        EXPECT_EQ(w.result, -1);
        ASSERT_EQ(w.controls[kFindList].items.size(), 2u);
        EXPECT_EQ(w.controls[kFindList].items[0], "1\u2663    Na\u00efve clubs");
        EXPECT_EQ(w.controls[kFindList].items[1], "1\u2666 \u2013 (P) \u2013 1\u2665    a NAIVE reply");
        EXPECT_EQ(w.controls[kFindSummary].text,
                  "2 calls hold \"naive\". Enter or a double-click goes to one.");
        // The same button looks while there is no list for the text and goes once a row is chosen,
        // so the order of typing, pressing, picking and pressing matters.
        w.pick(kFindList, 1);
        w.press(1); // Enter again: goes
    });
    findCommand();
    EXPECT_EQ(editor.current, d);

    onCommand(kCmdFindNext, 0, 0); // round to the first
    EXPECT_EQ(path(editor.current), "1C");
    onCommand(kCmdFindPrevious, 0, 0);
    EXPECT_EQ(editor.current, d);

    // lastFindText gives a reference, so the search text is replaced without the dialog. When
    // nothing matches, the position stays and the message says why.
    lastFindText() = "absent";
    onCommand(kCmdFindNext, 0, 0);
    EXPECT_EQ(editor.current, d);
    EXPECT_EQ(keyboardEntry.message, "No call holds \"absent\".");
}

TEST_F(FindCommands, PasteShiftedProposesTheStepsAndNamesWhatIsLeftOut) {
    editor.constructive = 0;
    CallNode* one = define(editor.root, 1, kStrainNotrump);
    CallNode* pass = define(one, 0, kCallPass);
    define(pass, 2, kStrainClubs, "Stayman");
    define(pass, 7, 3, "grand");
    define(pass, 7, kStrainNotrump, "grander");
    CallNode* two = define(define(editor.root, 2, kStrainNotrump), 0, kCallPass);
    editor.copySource = pass;
    editor.current = two;

    fake.users.push_back([](FakeDialogWindow& w) {
        EXPECT_EQ(w.controls[kShiftSteps].text, "5");
        // A word is refused and the dialog stays open for another try, while blanks around a
        // number are accepted.
        w.type(kShiftSteps, "five");
        w.press(1);
        EXPECT_EQ(w.controls[kShiftStatus].text, "Type a whole number of steps from -34 to 34.");
        w.type(kShiftSteps, " 5 ");
        w.press(1);
    });
    // Answers the box that lists the calls left out, which comes after the dialog has closed.
    fake.boxAnswers.push_back(kAnswerOk);
    onCommand(kCmdPasteShifted, 0, 0);
    EXPECT_EQ(path(two->firstChild), "2N P 3C");
    EXPECT_EQ(std::string(two->firstChild->description.view()), "Stayman");
    // Of the three calls copied one fits, so it must stand alone under the pass after 2NT.
    EXPECT_EQ(two->firstChild->nextSibling, nullptr);
    ASSERT_EQ(fake.boxes.size(), 1u);
    EXPECT_EQ(fake.boxes[0].text,
              "These calls were left out:\n1NT \u2013 (P) \u2013 7\u2660: it would pass 7NT\n"
              "1NT \u2013 (P) \u2013 7NT: it would pass 7NT");
    EXPECT_EQ(editor.clean, 0);
}
