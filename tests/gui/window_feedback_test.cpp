// The window says what happened: the title's modified mark follows unsaved changes, and Save,
// Save As, Merge, Export system book and a Paste that pastes nothing say what they did in the
// message line below the view. Save As proposes the system's name; Merge's dialog is "Merge";
// the book is written as the type chosen in its dialog.
#include "support/gui_session.h"

#include "book/book_commands.h"
#include "book/qt/book_pdf.h"
#include "model/editor_state.h"
#include "platform/command_ids.h"

#include <QStatusBar>

#include <fstream>
#include <sstream>

namespace {

const char* const kSystem = "*00{Our system}=NYYYYYY\r\n"
                            "001H=NYYYYYY258Five hearts\r\n"
                            "001N=NYYYYYY2Balanced, 15 to 17 points\r\n"
                            "001NP2C=YYYYYYY508Stayman\r\n";

const char* const kOther = "*00{Other}=NYYYYYY\r\n"
                           "001S=NYYYYYY258Five spades\r\n";

QString message(MainWindow& window) {
    return window.statusBar()->currentMessage();
}

std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

} // namespace

class WindowFeedbackTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void modifiedMarkFollowsEditsAndSave();
    void saveAsProposesTheSystemsNameAndSaysWhatItWrote();
    void mergeDialogIsTitledMergeAndSaysWhatItMerged();
    void pasteOfNothingSaysWhy();
    void exportWritesTheChosenType();
};

void WindowFeedbackTest::modifiedMarkFollowsEditsAndSave() {
    GuiSession session;
    session.startAtBookmark(kSystem, "001N");
    MainWindow& window = session.window();
    QCOMPARE(window.windowTitle(), QString("Vantrel - test.bss"));
    QVERIFY(!window.isWindowModified());
    QVERIFY(message(window).isEmpty());

    FIRE(window, kCmdCopy);
    FIRE(window, kCmdUp);
    FIRE(window, kCmdPaste); // 1NT's Stayman goes under the root
    QVERIFY(window.isWindowModified());
    QCOMPARE(window.windowTitle(), QString("Vantrel - test.bss[*]"));

    FIRE(window, kCmdSave);
    QVERIFY(!window.isWindowModified());
    QCOMPARE(window.windowTitle(), QString("Vantrel - test.bss"));
    // Four calls have lines: 1H, 1NT, 1NT-2C and the pasted 2C.
    QCOMPARE(message(window), QString("Saved test.bss: 4 calls"));
    // The message line lies below the view, covering none of it.
    QVERIFY(window.statusBar()->isVisible());
    QVERIFY(window.statusBar()->geometry().top() >= window.view()->geometry().bottom() + 1);
}

void WindowFeedbackTest::saveAsProposesTheSystemsNameAndSaysWhatItWrote() {
    GuiSession session;
    session.startAtBookmark(kSystem, "00");
    MainWindow& window = session.window();
    const std::string path = (session.dataDir() / "copy.bss").string();
    dialogScript().savePaths.push_back(path);
    FIRE(window, kCmdSaveAs);
    QCOMPARE(dialogScript().proposedNames.back(), std::string("Our system.bss"));
    QCOMPARE(dialogScript().fileDialogTitles.back(), std::string("Save As"));
    QCOMPARE(message(window), QString("Saved copy.bss: 3 calls"));
    QCOMPARE(fileBytes(path), std::string(kSystem));
}

void WindowFeedbackTest::mergeDialogIsTitledMergeAndSaysWhatItMerged() {
    GuiSession session;
    session.startAtBookmark(kSystem, "00");
    MainWindow& window = session.window();
    dialogScript().openPaths.push_back(session.writeFile("other.bss", kOther));
    // Whatever the Merge asks before it changes the system is answered Merge.
    for (int i = 0; i < 3; ++i)
        dialogScript().boxAnswers.push_back(kAnswerOk);
    FIRE(window, kCmdMerge);
    QCOMPARE(dialogScript().fileDialogTitles.back(), std::string("Merge"));
    QCOMPARE(message(window), QString("Merged other.bss: the system has 4 calls"));
    QVERIFY(window.isWindowModified());
}

void WindowFeedbackTest::pasteOfNothingSaysWhy() {
    GuiSession session;
    session.startAtBookmark(kSystem, "001H");
    MainWindow& window = session.window();
    FIRE(window, kCmdCopy);
    FIRE(window, kCmdUp);
    FIRE(window, kCmdPaste);
    QCOMPARE(message(window), QString::fromUtf8("Nothing pasted: 1\u2665 has no continuations"));
    QVERIFY(!window.isWindowModified());
    QVERIFY(dialogScript().shownBoxes.empty()); // nothing to click away
}

void WindowFeedbackTest::exportWritesTheChosenType() {
    setBookPdfWriter(writeBookPdf);
    GuiSession session;
    session.startAtBookmark(kSystem, "00");
    MainWindow& window = session.window();
    struct Case {
        const char* chosen;
        const char* type;
        const char* written;
        const char* starts;
    } cases[] = {
        {"book", "pdf", "book.pdf", "%PDF"},
        {"page", "", "page.html", "<!DOCTYPE"},
        {"named.pdf", "", "named.pdf", "%PDF"}, // the ending decides over the list
        {"web.html", "pdf", "web.html", "<!DOCTYPE"},
    };
    for (const Case& c : cases) {
        dialogScript().savePaths.push_back((session.dataDir() / c.chosen).string());
        dialogScript().exportTypes.push_back(c.type);
        FIRE(window, kCmdExportBook);
        const std::string bytes = fileBytes((session.dataDir() / c.written).string());
        QVERIFY2(bytes.rfind(c.starts, 0) == 0, c.written);
        QCOMPARE(message(window), QString("Exported the system book to ") + c.written);
    }
}

QTEST_MAIN(WindowFeedbackTest)
#include "window_feedback_test.moc"
