// Help > Help and the Define dialog's Help button show the user guide: the desktop is asked to
// open the guide's address (recorded here in place of the browser), and what goes wrong is said.
#include "support/gui_session.h"

#include "dialogs/define_dialog.h"
#include "platform/command_ids.h"
#include "platform/install_paths.h"
#include "platform/qt/dialog_builder.h"

#include <QPushButton>
#include <QUrl>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

class HelpTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void helpAndTheDefineDialogOpenTheGuide();
    void aGuideThatCannotBeShownIsSaidSo();
    void cleanup() { setProgramDirectory(""); }
};

namespace {

// A program directory laid out as the build tree is, its guide beside it; the name has a
// space and a non-ASCII letter, which the address must carry.
struct ProgramWithGuide {
    ProgramWithGuide() {
        char pattern[] = "/tmp/vantrel-help-XXXXXX";
        root = fs::path(mkdtemp(pattern)) / "bin caf\xC3\xA9";
        guide = root / "share" / "vantrel" / "guide" / "index.html";
        fs::create_directories(guide.parent_path());
        std::ofstream(guide) << "<html></html>";
        setProgramDirectory(root.string());
    }
    ~ProgramWithGuide() { fs::remove_all(root.parent_path()); }
    fs::path root, guide;
};

} // namespace

void HelpTest::helpAndTheDefineDialogOpenTheGuide() {
    ProgramWithGuide program;
    GuiSession session;
    session.startAtBookmark("*00{Help}=NYYYYYY\r\n001C=NYYYYYY238One club\r\n", "001C");
    MainWindow& window = session.window();
    FIRE(window, kCmdHelp);
    QCOMPARE(dialogScript().openedUrls.size(), std::size_t(1));
    const QString url = QString::fromStdString(dialogScript().openedUrls[0]);
    QVERIFY2(url.startsWith("file:///") && url.contains("bin%20caf%C3%A9"), qPrintable(url));
    // The browser finds the very file.
    QCOMPARE(QUrl::fromEncoded(url.toUtf8()).toLocalFile(), QString::fromStdString(program.guide.string()));

    // The Define dialog's Help shows the same page and leaves the dialog open.
    bool stillOpen = false;
    driveNextDialog([&](TemplateDialog& d) {
        auto* help = qobject_cast<QPushButton*>(d.control(kDefineHelp));
        QVERIFY(help && help->isEnabled());
        QTest::mouseClick(help, Qt::LeftButton);
        stillOpen = d.isVisible();
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    CLICK(window, kCmdDefine);
    QVERIFY(stillOpen);
    QCOMPARE(dialogScript().openedUrls.size(), std::size_t(2));
    QCOMPARE(QString::fromStdString(dialogScript().openedUrls[1]), url);
    QVERIFY(dialogScript().shownBoxes.empty());
    QVERIFY(dialogScript().unexpected.empty());
}

void HelpTest::aGuideThatCannotBeShownIsSaidSo() {
    ProgramWithGuide program;
    GuiSession session;
    session.start();
    MainWindow& window = session.window();

    // Nothing on the desktop opens web pages.
    dialogScript().urlsOpen = false;
    dialogScript().boxAnswers = {kAnswerOk};
    FIRE(window, kCmdHelp);
    QCOMPARE(dialogScript().shownBoxes.size(), std::size_t(1));
    QCOMPARE(dialogScript().shownBoxes[0].caption, std::string("Error"));
    QCOMPARE(dialogScript().shownBoxes[0].text, "No program could show the user guide " +
                                                    program.guide.string() +
                                                    ". Open it in a web browser, or install xdg-utils.");

    // The guide is not installed: the box says where it belongs, and nothing is opened.
    fs::remove_all(program.root / "share");
    dialogScript().openedUrls.clear();
    dialogScript().boxAnswers = {kAnswerOk};
    FIRE(window, kCmdHelp);
    QVERIFY(dialogScript().openedUrls.empty());
    QCOMPARE(dialogScript().shownBoxes.size(), std::size_t(2));
    QCOMPARE(dialogScript().shownBoxes[1].text,
             "The user guide is not installed: " + expectedUserGuidePath());
    QVERIFY(QString::fromStdString(expectedUserGuidePath()).endsWith("/share/vantrel/guide/index.html"));
    QVERIFY(dialogScript().unexpected.empty());
}

QTEST_MAIN(HelpTest)
#include "help_test.moc"
