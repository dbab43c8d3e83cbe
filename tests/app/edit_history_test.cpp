// The history of edits driven through the editor's own commands and dialogs: a long random
// sequence of edits undone to the very bytes the system was written as, and redone.
#include "app/commands.h"
#include "cards/carding_dialog.h"
#include "dialogs/define_dialog.h"
#include "files/file_commands.h"
#include "files/loader.h"
#include "files/writer.h"
#include "model/call_node.h"
#include "model/carding.h"
#include "model/editor_state.h"
#include "model/history.h"
#include "model/include_list.h"
#include "platform/command_ids.h"
#include "support/fake_dialog_window.h"
#include "view/layout.h"
#include "view/view_state.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The same directory serves as the editor's data directory and as the place of natural.bss, the
// system each test starts from.
const fs::path kExampleData = fs::path(VANTREL_EXAMPLES) / "data";

// States are compared as written text, because node addresses need not survive an undo and a redo
// while the bytes must.
std::string written() {
    std::string text;
    writeSystemText(text);
    return text;
}

// Every node of the open tree, root first, in tree order.
void collect(CallNode* node, std::vector<CallNode*>& out) {
    // The node goes in before its children, so out[0] is the node of the first call. Nothing is
    // cleared here: the caller hands in an empty vector.
    out.push_back(node);
    for (CallNode* c = node->firstChild; c; c = c->nextSibling)
        collect(c, out);
}

// Counts the node itself as well, so a leaf gives 1. Paste uses it to keep the copied branches
// small.
std::size_t branchSize(const CallNode* node) {
    std::size_t n = 1;
    for (const CallNode* c = node->firstChild; c; c = c->nextSibling)
        n += branchSize(c);
    return n;
}

// Loads natural.bss as an editor with Constructive off, and plays the user through queued
// callbacks and box answers. A test must queue these before it starts the command that opens the
// dialog or box.
class EditHistory : public ::testing::Test {
  protected:
    void SetUp() override {
        resetEditorState();
        resetViewState();
        resetCardingAgreements();
        // Commands sent through the platform reach the real dispatcher, so they take effect in the
        // test as well as being recorded.
        fake.onCommand = [](int n) { onCommand(n, 0, 0); };
        // Process id and test name together keep test processes that run at the same time out of
        // each other's files.
        dir = fs::temp_directory_path() / ("vantrel_history_" + std::to_string(getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
        editor.dataDir = kExampleData.string();
        editor.editorMode = 1;
        editor.constructive = 0;
        ASSERT_TRUE(loadSystemFile((kExampleData / "natural.bss").string(), false));
        // Comes after the load, so that the loaded system is the floor of the history: undoing
        // everything must end there and not at an empty editor.
        resetHistory();
        fake.clearLog();
    }
    void TearDown() override {
        resetEditorState();
        resetViewState();
        fs::remove_all(dir);
    }

    std::string file(const std::string& name, const std::string& text) {
        const fs::path path = dir / name;
        // Binary mode keeps each \r\n as it is given, on any platform.
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }

    // Opens the Define dialog on `node` through the Define command; `fill` plays the user,
    // who ends with `button`.
    void define(CallNode* node, const std::function<void(FakeDialogWindow&)>& fill, int button = kDefineOk) {
        // The dialog takes its target from editor.current, and its user must be waiting before the
        // command runs. The button is pressed after `fill`, when all the fields have been set.
        editor.current = node;
        fake.users.push_back([fill, button](FakeDialogWindow& w) {
            fill(w);
            w.press(button);
        });
        onCommand(kCmdDefine, 0, 0);
    }

    DialogPlatform fake;
    fs::path dir;
};

TEST_F(EditHistory, TenThousandRandomEditsUndoToTheWrittenBytesAndRedo) {
    // A fixed seed repeats the same sequence of draws, so a failing edit number can be found
    // again. `below` takes a remainder, so n must not be 0.
    std::mt19937 random(19);
    auto below = [&random](std::size_t n) { return static_cast<std::size_t>(random() % n); };
    const std::string merges[] = {
        file("names.bss", "*00{Partner}=NYYYYYYTheir summary\r\n001N=NYYYYYY458Our 1NT, their words\r\n"),
        file("adds.bss", "001C3C=NYYYYYY968New: preemptive\r\n002D2N=NYYYYYY6Feature ask\r\n+Stayman and "
                         "transfers.bss\r\n"),
        file("carding.bss", "001S=NYYYYYY558Five spades\r\n%" + std::string(58, 'B') + "Their carding\r\n"),
    };
    const std::string before = written();
    // The written text at every 25th position of the history, to check on the way back.
    std::vector<std::pair<std::size_t, std::string>> checkpoints;
    std::size_t steps = 0;

    for (int edit = 0; edit < 10000; ++edit) {
        // An edit may add no step, and then the count stays on the same multiple of 25 for several
        // rounds. The second test stores such a position once, because the way back removes one
        // checkpoint per position.
        if (steps % 25 == 0 && (checkpoints.empty() || checkpoints.back().first != steps))
            checkpoints.emplace_back(steps, written());
        // Collected anew in each round, since the edit before may have made or freed nodes and old
        // pointers could dangle.
        std::vector<CallNode*> nodes;
        collect(editor.root, nodes);
        std::vector<CallNode*> own;
        for (CallNode* n : nodes)
            if (n->origin != kOriginIncluded) own.push_back(n);
        CallNode* node = own[below(own.size())];
        // A call belongs to the side that opened its auction, so the editor is switched to that
        // side before the call is edited. The root belongs to neither and keeps the present side.
        editor.weOpen = node->isRoot() ? editor.weOpen : node->weOpen;
        const std::size_t stepsBefore = historyStepCount();

        // Out of ten draws three go to Define, two to Paste and one to each other kind. A merge
        // needs a second draw of one in four, so it comes about once in 40 edits.
        switch (below(10)) {
        case 0:
        case 1:
        case 2: // Define: a description, a disposition, lengths, marks, sometimes a qualifier
            define(node, [&](FakeDialogWindow& w) {
                w.type(kDefineDescription, "text " + std::to_string(edit));
                // The dialog enables its fields according to the call, and the played user changes
                // just those he could reach.
                if (w.controls[kDefineDisposition].enabled)
                    w.pick(kDefineDisposition, static_cast<int>(below(15)));
                if (w.controls[kDefineMinLength].enabled)
                    w.pick(kDefineMinLength, static_cast<int>(below(9)));
                if (w.controls[kDefineArtificial].enabled) w.setChecked(kDefineArtificial, below(2) == 1);
                if (w.controls[kDefineOutcomes].enabled)
                    w.setListItemSelected(kDefineOutcomes, static_cast<int>(below(6)), below(2) == 1);
                if (w.controls[kDefineQualifier].enabled && below(3) == 0)
                    w.type(kDefineQualifier, "v" + std::to_string(below(3)));
            });
            break;
        case 3: // Delete, answered Yes
            // Below 150 nodes nothing is deleted, so one deletion after another cannot use up the
            // tree. Leaving before the answer is queued also keeps boxAnswers empty for the check
            // below.
            if (node->isRoot() || nodes.size() < 150) break;
            editor.current = node;
            fake.boxAnswers.push_back(kAnswerYes);
            onCommand(kCmdDelete, 0, 0);
            break;
        case 4:
        case 5: { // Paste a small branch
            CallNode* source = own[below(own.size())];
            // The limits of 40 copied nodes and 2500 in the tree hold back the growth, since
            // pasted branches can themselves be copied later.
            if (source == node || branchSize(source) > 40 || nodes.size() > 2500) break;
            editor.copySource = source;
            editor.current = node;
            onCommand(kCmdPaste, 0, 0);
            break;
        }
        case 6: // Merge one of the files, agreeing to whatever it replaces
            if (below(4) != 0) break;
            fake.openAnswers = {{merges[below(3)], "merged.bss"}};
            openFile(true, [](const std::string&, const MergeReplacements&) { return true; });
            break;
        case 7: // the carding dialog: a lead, a signal and the text, then Close
            fake.users.push_back([&](FakeDialogWindow& w) {
                w.pick(kNotrumpLeadList, static_cast<int>(below(22)));
                w.press(kFirstLeadRadio + static_cast<int>(below(3)));
                w.pick(kSignalControls[below(2)][below(3)][below(3)],
                       static_cast<int>(below(kSignalMethodCount)));
                w.type(kCardingDescriptionEdit, "carding " + std::to_string(edit));
                w.press(kCardingClose);
            });
            showDefensiveCardingDialog();
            break;
        case 8: // a new choice of conventions, as the conventions manager makes it
            if (beginSystemEdit("Conventions")) {
                // Read before the list is freed, since it decides the new state: a system with
                // includes loses them, one without gets a single file. Either way the change lies
                // between beginSystemEdit and endEdit.
                const bool included = editor.includeList != nullptr;
                freeIncludeList();
                if (!included) addInclude("Stayman and transfers.bss", 0);
                endEdit(editor.current);
            }
            break;
        default: // moving about is no edit: a call made on the way stays out of the history
            editor.current = node;
            if (node->level < 7) makeCall(node, node->level + 1, kStrainClubs, "");
            break;
        }
        // A user left in the queue would be handed to the next dialog, perhaps of another kind,
        // and the failure would show far from its cause. The same holds for a left-over box
        // answer.
        ASSERT_TRUE(fake.users.empty()) << "edit " << edit << ": a dialog did not open";
        // One command may add one step at most, however many nodes it touches, so that a single
        // undo takes it back whole.
        ASSERT_LE(historyStepCount(), stepsBefore + 1);
        steps = historyStepCount();
        ASSERT_TRUE(fake.boxAnswers.empty()) << "edit " << edit;
    }
    ASSERT_GT(steps, 5000u) << "most edits made a step, none was dropped";
    const std::string after = written();
    EXPECT_EQ(editor.clean, 0);

    std::size_t undone = 0;
    while (undoEdit()) {
        ++undone;
        // With 60 steps the first undo leads to position 59 and the tenth to 50, where the text
        // stored at 50 is compared. Checkpoints were added in rising order, so the next one due is
        // at the back.
        const std::size_t position = steps - undone;
        if (!checkpoints.empty() && checkpoints.back().first == position) {
            ASSERT_EQ(written(), checkpoints.back().second) << "at step " << position;
            checkpoints.pop_back();
        }
    }
    EXPECT_EQ(undone, steps);
    EXPECT_EQ(written(), before);
    EXPECT_EQ(editor.clean, 1) << "back at the state loaded from the file";

    std::size_t redone = 0;
    // Redo has to replay as many steps as were undone and end at the text taken before the first
    // undo.
    while (redoEdit())
        ++redone;
    EXPECT_EQ(redone, steps);
    EXPECT_EQ(written(), after);
    EXPECT_EQ(editor.clean, 0);
}

} // namespace
