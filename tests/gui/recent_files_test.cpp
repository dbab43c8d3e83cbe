// File's recent files as a user meets them: the list grows with every system opened or saved,
// the latest first, opens with Ctrl+1 to Ctrl+8, drops a file that is gone with a word why,
// and is there again after a restart, in a section of the settings file of its own.
#include "support/gui_session.h"

#include "app/ini_file.h"
#include "app/recent_files.h"
#include "model/editor_state.h"
#include "platform/command_ids.h"
#include "view/view_state.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

class RecentFilesTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void theListGrowsReordersAndKeepsEight();
    void keysOpenOnlyTheItemsThatAreListed();
    void aMissingFileIsDroppedWithAWordWhy();
    void theListSurvivesARestartInItsOwnSection();
};

namespace {

std::string systemText(const std::string& name) {
    return "*00{" + name + "}=NYYYYYY\r\n001C=NYYYYYY238One club\r\n";
}

// The recent items' texts as the File menu shows them, top to bottom.
QStringList recentItems(MainWindow& window) {
    QStringList texts;
    for (QAction* item : window.recentFileActions())
        texts << item->text();
    return texts;
}

QString item(int number, const std::string& name, const fs::path& folder) {
    return QString("&%1 %2 (%3)")
        .arg(number)
        .arg(QString::fromStdString(name), QString::fromStdString(folder.string()));
}

void openByDialog(MainWindow& window, const std::string& path) {
    dialogScript().openPaths.push_back(path);
    triggerCommand(window, kCmdOpen);
}

// The sections of a settings file with their keys.
std::map<std::string, std::set<std::string>> sectionsOf(const fs::path& path) {
    std::ifstream in(path);
    std::map<std::string, std::set<std::string>> sections;
    std::string line, section;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.size() > 1 && line.front() == '[') {
            section = line.substr(1, line.find(']') - 1);
            sections[section];
        } else if (line.find('=') != std::string::npos) {
            sections[section].insert(line.substr(0, line.find('=')));
        }
    }
    return sections;
}

} // namespace

void RecentFilesTest::theListGrowsReordersAndKeepsEight() {
    GuiSession session;
    std::vector<std::string> paths;
    for (int i = 1; i <= 9; ++i)
        paths.push_back(
            session.writeFile("s" + std::to_string(i) + ".bss", systemText("S" + std::to_string(i))));
    session.start();
    MainWindow& window = session.window();
    // No list yet: the File menu is the one it always was.
    QVERIFY(window.recentFileActions().empty());
    QMenu* fileMenu = window.menuBar()->actions().at(0)->menu();
    const QList<QAction*> plain = fileMenu->actions();

    openByDialog(window, paths[0]);
    openByDialog(window, paths[1]);
    QCOMPARE(recentItems(window),
             QStringList({item(1, "s2.bss", session.dataDir()), item(2, "s1.bss", session.dataDir())}));
    // Just above Exit, set apart by separators; the other items as they were.
    const QList<QAction*> items = fileMenu->actions();
    QCOMPARE(items.size(), plain.size() + 4);
    QCOMPARE(items.mid(0, plain.size() - 1), plain.mid(0, plain.size() - 1));
    QVERIFY(items[plain.size() - 1]->isSeparator());
    QCOMPARE(items.mid(plain.size(), 2),
             QList<QAction*>(window.recentFileActions().begin(), window.recentFileActions().end()));
    QVERIFY(items[items.size() - 2]->isSeparator());
    QCOMPARE(items.last(), window.action(kCmdExit));

    // Save As lists the new file first; opening a listed file moves it up, not in twice.
    dialogScript().savePaths.push_back((session.dataDir() / "copy.bss").string());
    FIRE(window, kCmdSaveAs);
    openByDialog(window, paths[0]);
    QCOMPARE(recentItems(window),
             QStringList({item(1, "s1.bss", session.dataDir()), item(2, "copy.bss", session.dataDir()),
                          item(3, "s2.bss", session.dataDir())}));

    // Eight at most: seven more push the two oldest off.
    for (int i = 2; i < 9; ++i)
        openByDialog(window, paths[i]);
    const std::vector<std::string> listed = recentFiles();
    QCOMPARE(listed.size(), std::size_t(8));
    QCOMPARE(listed.front(), paths[8]);
    QCOMPARE(listed[6], paths[2]);
    QCOMPARE(listed.back(), paths[0]);
    for (const std::string& dropped : {paths[1], (session.dataDir() / "copy.bss").string()})
        QVERIFY(std::find(listed.begin(), listed.end(), dropped) == listed.end());
    QCOMPARE(window.recentFileActions().size(), std::size_t(8));
    QVERIFY(dialogScript().unexpected.empty());
}

void RecentFilesTest::keysOpenOnlyTheItemsThatAreListed() {
    GuiSession session;
    const std::string a = session.writeFile("a&b.bss", systemText("A")),
                      b = session.writeFile("b.bss", systemText("B"));
    session.start();
    MainWindow& window = session.window();
    openByDialog(window, a);
    openByDialog(window, b);
    // A '&' in a name is shown, not taken as the mnemonic.
    QCOMPARE(window.recentFileActions()[1]->text(), item(2, "a&&b.bss", session.dataDir()));
    QCOMPARE(window.recentFileActions()[1]->shortcut(), QKeySequence("Ctrl+2"));

    std::vector<int> ran;
    window.commandRan = [&](int command) { ran.push_back(command); };
    QTest::keyClick(&window, Qt::Key_2, Qt::ControlModifier);
    QCOMPARE(ran, std::vector<int>({kCmdRecentFile1 + 1, kCmdNew}));
    QCOMPARE(editor.filePath, a);
    QCOMPARE(std::string(editor.root->qualifier), std::string("A"));
    QCOMPARE(recentFiles().front(), a);
    // Ctrl+3 has no item behind it.
    ran.clear();
    QTest::keyClick(&window, Qt::Key_3, Qt::ControlModifier);
    QVERIFY(ran.empty());

    // Unsaved changes are asked about as File > Open asks; Cancel keeps everything.
    editor.clean = 0;
    dialogScript().boxAnswers = {kAnswerCancel};
    QTest::keyClick(&window, Qt::Key_2, Qt::ControlModifier);
    QCOMPARE(editor.filePath, a);
    QCOMPARE(dialogScript().shownBoxes.back().text, std::string("Would you like to save your changes?"));
    QVERIFY(dialogScript().unexpected.empty());
}

void RecentFilesTest::aMissingFileIsDroppedWithAWordWhy() {
    GuiSession session;
    const std::string a = session.writeFile("a.bss", systemText("A")),
                      gone = session.writeFile("gone.bss", systemText("Gone"));
    session.start();
    MainWindow& window = session.window();
    openByDialog(window, gone);
    openByDialog(window, a);
    editor.clean = 0; // a missing file is no reason to ask about the changes
    fs::remove(gone);
    dialogScript().boxAnswers = {kAnswerOk};
    window.recentFileActions()[1]->trigger();
    QCOMPARE(dialogScript().shownBoxes.size(), std::size_t(1));
    QCOMPARE(dialogScript().shownBoxes[0].caption, std::string("Error"));
    QCOMPARE(dialogScript().shownBoxes[0].text,
             "File not found: " + gone + "\n\nIt has been taken off the list of recent files.");
    QCOMPARE(recentFiles(), std::vector<std::string>({a}));
    QCOMPARE(recentItems(window), QStringList({item(1, "a.bss", session.dataDir())}));
    QCOMPARE(editor.filePath, a); // the open system stays as it was
    QCOMPARE(editor.clean, 0);
    QCOMPARE(readIniValue((session.dataDir() / "quorlin.ini").string(), kRecentFilesSection, "FILE2"),
             std::string());
    QVERIFY(dialogScript().unexpected.empty());
}

void RecentFilesTest::theListSurvivesARestartInItsOwnSection() {
    GuiSession session;
    const std::string a = session.writeFile("a.bss", systemText("A")),
                      b = session.writeFile("b.bss", systemText("B"));
    session.start();
    openByDialog(session.window(), a);
    openByDialog(session.window(), b);
    FIRE(session.window(), kCmdExit);
    QVERIFY(session.window().isDestroyed());

    const fs::path settings = session.dataDir() / "quorlin.ini";
    std::map<std::string, std::set<std::string>> sections = sectionsOf(settings);
    QCOMPARE(sections["RECENT_FILES"],
             (std::set<std::string>{"FILE1", "FILE2", "FILE3", "FILE4", "FILE5", "FILE6", "FILE7", "FILE8"}));
    // The other sections hold the keys they always held, and none of the list's.
    for (const auto& [section, keys] : sections)
        if (section != "RECENT_FILES") QVERIFY2(!keys.count("FILE1"), section.c_str());
    QCOMPARE(readIniValue(settings.string(), "BOOKMARK", "FILE_PATH"), b);

    // A new run: the bookmark reopens b, and the list is as it was.
    resetEditorState();
    resetViewState();
    session.start();
    QCOMPARE(editor.filePath, b);
    QCOMPARE(recentFiles(), std::vector<std::string>({b, a}));
    QCOMPARE(recentItems(session.window()),
             QStringList({item(1, "b.bss", session.dataDir()), item(2, "a.bss", session.dataDir())}));
    QVERIFY(dialogScript().unexpected.empty());
}

QTEST_MAIN(RecentFilesTest)
#include "recent_files_test.moc"
