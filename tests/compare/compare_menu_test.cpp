// File > Compare with...: the differences from the open system listed in the findings list,
// and the open system untouched by reading the other file.
#include "app/commands.h"
#include "compare/compare_menu.h"
#include "files/loader.h"
#include "files/writer.h"
#include "model/call_node.h"
#include "model/carding.h"
#include "model/editor_state.h"
#include "platform/command_ids.h"
#include "support/fake_dialog_window.h"
#include "view/view_state.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// The open system lives in globals such as editor and carding, so they are reset around each test.
// Dialogs are played by the DialogPlatform, whose answers and user actions have to be queued
// before the command that needs them.
class CompareMenuTest : public ::testing::Test {
  protected:
    void SetUp() override {
        resetEditorState();
        resetViewState();
        resetCardingAgreements();
        newSystem();
        // mkdtemp writes the final name over the six X characters, so the pattern has to be a
        // writable array and not a pointer to a literal.
        char pattern[] = "/tmp/vantrel-comparemenu-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        fake.onCommand = [](int command) { onCommand(command, 0, 0); };
    }
    void TearDown() override {
        resetEditorState();
        resetViewState();
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
    // Writes the file to compare with and queues it as the file dialog's answer. A further call
    // overwrites the same other.bss and queues one more answer, so it is called once before each
    // comparison. The stream is a temporary, closed at the end of its statement, so the text is
    // written out before the command reads it.
    std::string other(const std::string& text) {
        std::string path = (dir / "other.bss").string();
        std::ofstream(path, std::ios::binary) << text;
        fake.openAnswers.push_back({path, "other.bss"});
        return path;
    }
    // Equal strings before and after mean that nothing the writer puts out has changed. State such
    // as editor.current and editor.clean is compared separately.
    static std::string openText() {
        std::string text;
        writeSystemText(text);
        return text;
    }

    DialogPlatform fake;
    fs::path dir;
};

} // namespace

TEST_F(CompareMenuTest, TheDifferencesAreListedAndTheOpenSystemStaysAsItWas) {
    ASSERT_TRUE(readSystemText("*00{Open}=NYYYYYY\r\n001N=NYYYYYY2Bal\r\n001NP2C=YNNYYYN508Stayman\r\n"
                               "%BBEECDDDDCBBBBBBBBBBBBBDEECDDDDBCBBBBBBBAAAAAAAAAAAAAAAAAAOpen carding\r\n",
                               false, "open.bss"));
    editor.cardingPresent = 1;
    editor.clean = 0;
    editor.fileName = "open.bss";
    editor.fileDir = dir.string();
    editor.constructive = 0;
    CallNode* notrump = editor.root->firstChild;
    CallNode* stayman = notrump->firstChild->firstChild;
    editor.current = notrump;
    const std::string before = openText();

    // Differs from the open system in four places: 508 became 504 (maximum 8 to 4), a 2♦ line is
    // new, the first carding letter went from B to C, and the closing text is another.
    other("*00{Open}=NYYYYYY\r\n001N=NYYYYYY2Bal\r\n001NP2C=YNNYYYN504Stayman\r\n001NP2D=NYYYYYYA08T\r\n"
          "%CBEECDDDDCBBBBBBBBBBBBBDEECDDDDBCBBBBBBBAAAAAAAAAAAAAAAAAAOther\r\n");
    fake.users.push_back([&](FakeDialogWindow& d) {
        EXPECT_EQ(d.controls[kCheckSummary].text,
                  "4 differences from other.bss. Double-click one to go to its call.");
        EXPECT_EQ(d.controls[kCheckList].items,
                  (std::vector<std::string>{
                      "changed 1NT \u2013 (P) \u2013 2\u2663: maximum length 8 \u2192 4",
                      "added 1NT \u2013 (P) \u2013 2\u2666: Transfer, 'T'",
                      "changed lead against notrump from xx: [x]x \u2192 x[x]",
                      "changed carding text: 'Open carding' \u2192 'Other'",
                  }));
        // While the list is up the open system is the one it was.
        EXPECT_EQ(openText(), before);
        d.press(kCheckClose);
    });
    onCommand(kCmdCompareWith, 0, 0);
    EXPECT_EQ(fake.opened, std::vector<std::string>{"CHECKSYSTEM"});
    EXPECT_EQ(fake.dialogStartDirs.back(), dir.string());
    EXPECT_TRUE(fake.boxes.empty());
    EXPECT_EQ(openText(), before);
    EXPECT_EQ(editor.current, notrump);
    EXPECT_EQ(editor.clean, 0);
    EXPECT_EQ(editor.fileName, "open.bss");
    EXPECT_EQ(std::string(carding->description), "Open carding");

    // A double-click goes to the call; for a call the open system lacks, to the nearest one
    // on its way there.
    const std::string kHead = "*00{Open}=NYYYYYY\r\n001N=NYYYYYY2Bal\r\n";
    // There is no carding line here while the open system has one, so its removal is listed as
    // item 1, after the Stayman change at item 0.
    other(kHead + "001NP2C=YNNYYYN504Stayman\r\n");
    fake.users.push_back([](FakeDialogWindow& d) {
        EXPECT_EQ(d.controls[kCheckList].items[1], "removed carding agreements");
        d.selectListItem(kCheckList, 0);
        d.handler.onCommand(d, kCheckList, kNotifyDoubleClicked);
    });
    compareWithCommand();
    EXPECT_EQ(editor.current, stayman);
    // Stayman is back at 508 as in the open system, so item 0 is now the added 2♦.
    other(kHead + "001NP2C=YNNYYYN508Stayman\r\n001NP2D=NYYYYYYA08T\r\n");
    fake.users.push_back([](FakeDialogWindow& d) {
        d.selectListItem(kCheckList, 0);
        d.press(kCheckGoTo);
    });
    compareWithCommand();
    EXPECT_EQ(editor.current, notrump->firstChild); // 1NT – (P), where 2♦ would be
}

TEST_F(CompareMenuTest, AFileThatCannotBeReadIsNamedAndCancelDoesNothing) {
    ASSERT_TRUE(readSystemText("001N=NYYYYYY2Bal\r\n", false, "open.bss"));
    const std::string before = openText();
    compareWithCommand(); // the file dialog cancelled
    EXPECT_TRUE(fake.opened.empty());

    std::string path = other("001N=NYYYYYY2Bal\r\n001NP2C=x\r\n");
    fake.boxAnswers.push_back(kAnswerOk);
    compareWithCommand();
    EXPECT_TRUE(fake.opened.empty());
    ASSERT_EQ(fake.boxes.size(), 1u);
    EXPECT_EQ(fake.boxes[0].caption, "Error");
    // rfind from position 0 can match only at the start, so this checks the prefix and leaves the
    // reason after ":2: " open. The path comes twice: once from the command's sentence, once from
    // the reader's own path and line.
    EXPECT_EQ(fake.boxes[0].text.rfind("Could not compare with " + path + ": " + path + ":2: ", 0), 0u)
        << fake.boxes[0].text;
    EXPECT_EQ(openText(), before);

    other("001N=NYYYYYY2Bal\r\n");
    fake.users.push_back([](FakeDialogWindow& d) {
        EXPECT_EQ(d.controls[kCheckSummary].text, "No differences from other.bss.");
        // The list still opens when the systems are equal, but it has no call to go to.
        EXPECT_FALSE(d.isControlEnabled(kCheckGoTo));
        d.press(kCheckClose);
    });
    compareWithCommand();
}
