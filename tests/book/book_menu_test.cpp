// The book and the check as the editor offers them: the export dialog's answers, the check's
// list and where a chosen finding takes the user.
#include "app/commands.h"
#include "book/book_menu.h"
#include "files/loader.h"
#include "model/call_node.h"
#include "model/carding.h"
#include "model/editor_state.h"
#include "platform/command_ids.h"
#include "support/fake_dialog_window.h"
#include "view/view_state.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class BookMenuTest : public ::testing::Test {
  protected:
    void SetUp() override {
        resetEditorState();
        resetViewState();
        resetCardingAgreements();
        newSystem();
        char pattern[] = "/tmp/vantrel-bookmenu-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        // The commands the check's moves send run as the main window runs them.
        fake.onCommand = [](int command) { onCommand(command, 0, 0); };
    }
    void TearDown() override {
        resetEditorState();
        resetViewState();
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
    void read(const std::string& text) { ASSERT_TRUE(readSystemText(text, false, "sys.bss")); }

    DialogPlatform fake;
    fs::path dir;
};

CallNode* childAt(CallNode* parent, const char* path) {
    // "1C P 1H": the first child with each call, in order.
    std::istringstream calls(path);
    for (std::string call; parent && calls >> call;) {
        CallNode* found = nullptr;
        for (CallNode* c = parent->firstChild; c && !found; c = c->nextSibling) {
            bool pass = call == "P" && c->level == 0 && c->strain == kCallPass;
            bool bid = call.size() == 2 && c->level == call[0] - '0' &&
                       c->strain == static_cast<int>(std::string_view("CDHSN").find(call[1]));
            if (pass || bid) found = c;
        }
        parent = found;
    }
    return parent;
}

} // namespace

TEST_F(BookMenuTest, ExportAsksForAWebPageAndWritesTheBook) {
    read("*00{Export}=NYYYYYYSummary\r\n001C=NYYYYYY238Clubs\r\n");
    editor.fileName = "club.bss";
    editor.fileDir = dir.string();

    fake.exportAnswers.push_back({(dir / "book").string(), "book"});
    exportBookCommand();
    EXPECT_EQ(fake.exportSuggestions, std::vector<std::string>{"club.html"});
    EXPECT_EQ(fake.dialogStartDirs.back(), dir.string());
    std::string html = slurp(dir / "book.html"); // a name without its ending gets .html
    EXPECT_NE(html.find("<h1>Export</h1>"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir / "book"));
    EXPECT_TRUE(fake.boxes.empty());

    // A page named as such keeps its name; a system file's name never takes the book.
    fake.exportAnswers.push_back({(dir / "b.htm").string(), "b.htm"});
    exportBookCommand();
    EXPECT_TRUE(fs::exists(dir / "b.htm"));
    std::ofstream(dir / "club.bss") << "001C=NYYYYYY238\r\n";
    fake.exportAnswers.push_back({(dir / "club.bss").string(), "club.bss"});
    exportBookCommand();
    EXPECT_EQ(slurp(dir / "club.bss"), "001C=NYYYYYY238\r\n");
    EXPECT_TRUE(fs::exists(dir / "club.bss.html"));

    // Cancel writes nothing; a failed write says which file and why.
    exportBookCommand();
    fake.exportAnswers.push_back({(dir / "no" / "such" / "x.html").string(), "x.html"});
    fake.boxAnswers.push_back(kAnswerOk);
    exportBookCommand();
    ASSERT_EQ(fake.boxes.size(), 1u);
    EXPECT_EQ(fake.boxes[0].caption, "Error");
    EXPECT_NE(fake.boxes[0].text.find((dir / "no" / "such" / "x.html").string()), std::string::npos);
    EXPECT_NE(fake.boxes[0].text.find("No such file or directory"), std::string::npos) << fake.boxes[0].text;
}

TEST_F(BookMenuTest, ANameThatGetsItsEndingAsksBeforeReplacingThatFile) {
    // The save dialog asked about "book"; the page the export writes is "book.html", and an
    // existing one is not replaced unasked.
    read("*00{Export}=NYYYYYY\r\n001C=NYYYYYY238Clubs\r\n");
    std::ofstream(dir / "book.html") << "my own page";
    fake.exportAnswers.push_back({(dir / "book").string(), "book"});
    fake.boxAnswers.push_back(kAnswerNo);
    exportBookCommand();
    ASSERT_EQ(fake.boxes.size(), 1u);
    EXPECT_EQ(fake.boxes[0].caption, "Message");
    EXPECT_EQ(fake.boxes[0].text,
              (dir / "book.html").string() + " already exists.\nDo you want to replace it?");
    EXPECT_EQ(slurp(dir / "book.html"), "my own page");

    fake.exportAnswers.push_back({(dir / "book").string(), "book"});
    fake.boxAnswers.push_back(kAnswerYes);
    exportBookCommand();
    EXPECT_EQ(fake.boxes.size(), 2u);
    EXPECT_NE(slurp(dir / "book.html").find("<h1>Export</h1>"), std::string::npos);

    // A name the dialog itself asked about is not asked about again.
    fake.exportAnswers.push_back({(dir / "book.html").string(), "book.html"});
    exportBookCommand();
    EXPECT_EQ(fake.boxes.size(), 2u);
}

TEST_F(BookMenuTest, CheckListsErrorsFirstAndADoubleClickGoesToTheCall) {
    read("001C=NNNNNNN238\r\n001CPD=NYYYYYYx\r\n001N=NYYYYYY2\r\n001NP2D=YYYYYYYA08\r\n");
    CallNode* doubled = childAt(editor.root, "1C P");
    ASSERT_NE(doubled, nullptr);
    doubled = doubled->firstChild;
    CallNode* transfer = childAt(editor.root, "1N P 2D");
    ASSERT_NE(transfer, nullptr);

    fake.users.push_back([&](FakeDialogWindow& d) {
        EXPECT_EQ(d.controls[kCheckSummary].text, "1 error, 2 warnings. Double-click one to go to its call.");
        EXPECT_EQ(d.controls[kCheckList].items,
                  (std::vector<std::string>{
                      "error: double of partner's 1\u2663 in 1\u2663 \u2013 (P) \u2013 X",
                      "warning: 1NT \u2013 (P) \u2013 2\u2666 is a transfer, but no call of partner's is "
                      "defined after (P)",
                      "warning: 1\u2663 allows no final contract: every strain and defending are ruled out",
                  }));
        EXPECT_EQ(d.listSelection(kCheckList), 0);
        d.selectListItem(kCheckList, 1);
        d.handler.onCommand(d, kCheckList, kNotifyDoubleClicked);
        EXPECT_EQ(d.result, kAnswerOk);
    });
    editor.constructive = 0;
    checkSystemCommand();
    EXPECT_EQ(fake.opened, std::vector<std::string>{"CHECKSYSTEM"});
    EXPECT_EQ(editor.current, transfer);
    // The remembered path leads there, so that Top and Bottom come back to it.
    for (CallNode* n = transfer; n && !n->isRoot(); n = n->parent)
        EXPECT_EQ(n->onPath, 1);

    // Close leaves the position alone; Go to call takes the selected one.
    fake.users.push_back([](FakeDialogWindow& d) { d.press(kCheckClose); });
    checkSystemCommand();
    EXPECT_EQ(editor.current, transfer);
    fake.users.push_back([](FakeDialogWindow& d) { d.press(kCheckGoTo); });
    checkSystemCommand();
    EXPECT_EQ(editor.current, doubled);
}

TEST_F(BookMenuTest, AFindingWhoseSystemWasReplacedWhileTheListWasOpenGoesNowhere) {
    // The list is modal, but the host's commands are handled while it is up: one may open
    // another card, and the finding's call is gone with the old system.
    read("001C=NYYYYYY238\r\n001CPD=NYYYYYYx\r\n");
    fake.users.push_back([&](FakeDialogWindow& d) {
        freeTree();
        newSystem();
        read("001N=NYYYYYY2\r\n");
        d.handler.onCommand(d, kCheckList, kNotifyDoubleClicked);
        EXPECT_EQ(d.result, kAnswerOk);
    });
    checkSystemCommand();
    EXPECT_EQ(editor.current, editor.root);
    EXPECT_EQ(editor.root->firstChild->level, 1);
    EXPECT_EQ(editor.root->firstChild->onPath, 0);
}

TEST_F(BookMenuTest, CheckOfASoundSystemSaysSoAndOffersNothingToGoTo) {
    read("001C=NYYYYYY238\r\n");
    fake.users.push_back([](FakeDialogWindow& d) {
        EXPECT_EQ(d.controls[kCheckSummary].text, "No problems found.");
        EXPECT_TRUE(d.controls[kCheckList].items.empty());
        EXPECT_FALSE(d.isControlEnabled(kCheckGoTo));
        d.press(kCheckGoTo); // Enter on an empty list
        EXPECT_EQ(d.result, -1);
        d.press(kCheckClose);
    });
    CallNode* before = editor.current;
    checkSystemCommand();
    EXPECT_EQ(editor.current, before);
}

TEST_F(BookMenuTest, GoingToACallOfTheOtherSideTurnsToItsSequences) {
    read("001N=NYYYYYY2\r\n*001S1N=NYYYYYY2\r\n*001S1NP2C=YYYYYYY508\r\n");
    CallNode* overcall = nullptr;
    for (CallNode* c = editor.root->firstChild; c; c = c->nextSibling)
        if (!c->weOpen) overcall = c->firstChild;
    ASSERT_NE(overcall, nullptr);
    ASSERT_EQ(editor.weOpen, 1);
    goToCall(overcall);
    EXPECT_EQ(editor.weOpen, 0);
    EXPECT_EQ(editor.current, overcall);

    // In Constructive mode the position after our call is the opponents' pass.
    editor.weOpen = 1;
    editor.constructive = 1;
    CallNode* opening = editor.root->firstChild;
    goToCall(opening);
    ASSERT_NE(editor.current, nullptr);
    EXPECT_EQ(editor.current->parent, opening);
    EXPECT_EQ(editor.current->strain, kCallPass);
}
