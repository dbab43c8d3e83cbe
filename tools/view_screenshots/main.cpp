// Renders pictures of the bidding view on the example system for the README, off screen:
//
//   view_screenshots OUTDIR          editor-root, editor-1nt-pass, editor-popup, viewer-root,
//                                    viewer-popup (PNG, the main window with its menu bar)
//   view_screenshots --scale OUTDIR  editor-1nt-pass-scale2, at a screen scale of 2
//
// Each picture starts the editor afresh in a temporary data directory that holds a copy of
// examples/data, at the auction of its bookmark, and moves the pointer where the picture wants it.
#include "app/ini_file.h"
#include "app/qt/editor_main.h"
#include "app/qt/main_window_qt.h"
#include "dialogs/dialog_state.h"
#include "model/editor_state.h"
#include "model/upper_hooks.h"
#include "platform/command_ids.h"
#include "platform/qt/dialog_script.h"
#include "view/hit_areas.h"
#include "view/view_state.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

namespace fs = std::filesystem;

namespace {

void pointerTo(MainWindow& window, QPoint p) {
    QWidget* view = window.view();
    QMouseEvent move(QEvent::MouseMove, QPointF(p), view->mapToGlobal(QPointF(p)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(view, &move);
    QApplication::processEvents();
}

// Starts the editor on the example at `auction` (Constructive on), lets `arrange` set the
// scene, and writes the window to OUTDIR/name.png.
bool picture(const QString& outDir, const char* name, const char* auction,
             const std::function<void(MainWindow&)>& arrange) {
    QTemporaryDir dir;
    if (!dir.isValid()) return false;
    const fs::path data = fs::path(dir.path().toStdString()) / "data";
    fs::copy(VANTREL_EXAMPLE_DATA, data, fs::copy_options::recursive);
    const std::string ini = (data / "quorlin.ini").string();
    writeIniValue(ini, "BOOKMARK", "FILE_NAME", "natural.bss");
    writeIniValue(ini, "BOOKMARK", "FILE_PATH", (data / "natural.bss").string());
    writeIniValue(ini, "BOOKMARK", "AUCTION", auction);
    fs::current_path(data);

    resetEditorState();
    resetViewState();
    resetDialogState();
    dialogScript().clear();
    dialogScript().mode = DialogScript::Mode::Unattended;
    MainWindow window;
    window.quit = [] {};
    // The data directory is the starting directory.
    std::string error;
    if (!startEditor(window, "", &error)) {
        std::fprintf(stderr, "view_screenshots: %s\n", error.c_str());
        return false;
    }
    window.move(0, 0);
    QApplication::processEvents();
    arrange(window);
    requestInvalidateView(true);
    QApplication::processEvents();
    const QString path = QDir(outDir).filePath(QString::fromLatin1(name) + ".png");
    const bool saved = window.grab().save(path, "PNG");
    std::printf("%s %s\n", saved ? "wrote" : "could not write", qPrintable(path));
    window.destroyMainWindow();
    fs::current_path(fs::temp_directory_path());
    return saved;
}

// The viewer layout on the bidding view of the current position.
void toViewer(MainWindow& window) {
    window.sendCommand(kCmdEditor);
    editor.rootPage = RootPage::Bidding;
    requestRefreshView();
    requestInvalidateView(true);
    QApplication::processEvents();
}

} // namespace

int main(int argc, char** argv) {
    const bool scaled = argc == 3 && std::string(argv[1]) == "--scale";
    if (argc != 2 && !scaled) {
        std::fprintf(stderr, "usage: view_screenshots [--scale] OUTDIR\n");
        return 2;
    }
    const QString outDir = QString::fromLocal8Bit(argv[argc - 1]);
    // Off screen, on a screen large enough for the window at either scale.
    const QString config = QDir::temp().filePath("vantrel-screenshot-screen.json");
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(
            R"({"screens": [{"name": "shots", "x": 0, "y": 0, "width": 2400, "height": 1600, "logicalDpi": 96}]})") <=
            0)
        return 1;
    file.close();
    setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + QFile::encodeName(config)).constData(), 1);
    if (scaled) setenv("QT_SCALE_FACTOR", "2", 1);
    QApplication app(argc, argv);

    bool ok = true;
    if (scaled) {
        ok &= picture(outDir, "editor-1nt-pass-scale2", "001NP", [](MainWindow& w) {
            pointerTo(w, QPoint(340, 81)); // over 1NT: its pop-up
        });
        return ok ? 0 : 1;
    }
    ok &= picture(outDir, "editor-root", "00", [](MainWindow&) {});
    ok &= picture(outDir, "editor-1nt-pass", "001NP", [](MainWindow& w) {
        pointerTo(w,
                  QPoint(600, viewState.offeredRects[0].top + 11)); // Stayman's description: tooltip, pop-up
    });
    ok &= picture(outDir, "editor-popup", "001CP1HP1SP", [](MainWindow& w) {
        pointerTo(w, QPoint(150, 103)); // over 1H in the auction
    });
    ok &= picture(outDir, "viewer-root", "00", [](MainWindow& w) { toViewer(w); });
    ok &= picture(outDir, "viewer-popup", "001NP", [](MainWindow& w) {
        toViewer(w);
        pointerTo(w, QPoint(200, viewState.offeredRects[1].top + 11)); // the heart transfer
    });
    return ok ? 0 : 1;
}
