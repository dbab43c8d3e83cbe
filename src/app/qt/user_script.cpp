/*
 * Plays a list of text steps against the main window, each a verb and a value, as one chain of
 * timer calls on the event loop. runStep takes the next step and normally schedules its successor
 * itself; a "host" step may leave that to hostMessageArrived, and an "answer" step leaves it to
 * answer(), which polls for the modal dialog. Exactly one successor per step keeps the chain
 * single. Because actions are posted or queued, the chain goes on inside the event loop of a
 * dialog they open. It ends when the steps run out or the window is destroyed.
 */
#include "app/qt/user_script.h"

#include "app/qt/main_window_qt.h"
#include "platform/text.h"
#include "view/hit_areas.h"
#include "view/pointer.h"
#include "view/view_state.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QTimer>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

constexpr int kAnswerPollMs = 50;
constexpr int kAnswerTries = 100; // how long an answer waits for its box: 5 s

void report(const std::string& text) {
    std::fprintf(stderr, "vantrel: script: %s\n", text.c_str());
}

// Digits only, so "-5" and the empty word fail; that leaves -1 free in runStep to mean "no
// number".
bool isNumber(const std::string& word) {
    if (word.empty()) return false;
    for (char c : word)
        if (c < '0' || c > '9') return false;
    return true;
}

// An unknown word gives NoButton, for which the message box has no button, so answer() goes on to
// its cancel or report branch.
QMessageBox::StandardButton boxButton(const std::string& word) {
    if (word == "yes") return QMessageBox::Yes;
    if (word == "no") return QMessageBox::No;
    if (word == "ok") return QMessageBox::Ok;
    if (word == "cancel") return QMessageBox::Cancel;
    return QMessageBox::NoButton;
}

} // namespace

UserScript::UserScript(MainWindow& window, std::vector<std::string> steps)
    : QObject(&window), m_window(window), m_steps(std::move(steps)) {}

void UserScript::start() {
    scheduleNext();
}

// With `this` as context, a pending step is dropped if the script object is deleted first.
void UserScript::scheduleNext(int delayMs) {
    QTimer::singleShot(delayMs, this, [this] { runStep(); });
}

void UserScript::hostMessageArrived() {
    ++m_hostMessages;
    // -1 means that no step is waiting. It is restored before scheduling, so a further message
    // cannot start a second chain.
    if (m_waitingFor >= 0 && m_hostMessages >= m_waitingFor) {
        m_waitingFor = -1;
        scheduleNext();
    }
}

void UserScript::runStep() {
    if (m_next >= m_steps.size() || m_window.isDestroyed()) return;
    std::istringstream words(m_steps[m_next++]);
    std::string verb, value;
    words >> verb >> value;
    const long long number = isNumber(value) ? std::atoll(value.c_str()) : -1;
    if (verb == "wait" && number >= 0) {
        scheduleNext(static_cast<int>(number));
    } else if (verb == "host" && number >= 0) {
        // The count runs over the whole script, not from this step: after three messages "host 3"
        // passes at once, and waiting for one more takes "host 4".
        m_waitingFor = number;
        if (m_hostMessages >= m_waitingFor) {
            m_waitingFor = -1;
            scheduleNext();
        }
    } else if (verb == "command" && number >= 0) {
        // The next step goes on while a box or dialog the command opens is up.
        m_window.postCommand(static_cast<int>(number));
        scheduleNext();
    } else if (verb == "panel" && number >= 0 && number < kPanelButtonCount) {
        const int button = static_cast<int>(number);
        QTimer::singleShot(0, this, [this, button] {
            if (m_window.isDestroyed()) return;
            // Where the buttons stand now: the paint pass records them.
            m_window.view()->repaint();
            const Rect r = viewState.panelButtonRects[button];
            // An empty rectangle means the repaint left no such button on the panel.
            if (r.width() <= 0 || r.height() <= 0) {
                report("panel " + std::to_string(button) + ": the card panel shows no such button");
                return;
            }
            const int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
            onPointerMove(x, y);
            onButtonDown(x, y);
            onButtonUp(x, y);
        });
        scheduleNext();
    } else if (verb == "answer" && !value.empty()) {
        // No scheduleNext here: answer() does it on each path that ends its polling.
        answer(value, kAnswerTries);
    } else {
        report("cannot take the step \"" + m_steps[m_next - 1] + "\"");
        scheduleNext();
    }
}

void UserScript::answer(const std::string& word, int triesLeft) {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    // The one answered last may still be in front for a moment, until the click has been taken.
    if (!dialog || !dialog->isVisible() || dialog == m_lastAnswered.data()) {
        if (triesLeft > 0 && !m_window.isDestroyed()) {
            QTimer::singleShot(kAnswerPollMs, this, [this, word, triesLeft] { answer(word, triesLeft - 1); });
            return;
        }
        report("answer " + word + ": no box or dialog is open");
        scheduleNext();
        return;
    }
    QAbstractButton* button = nullptr;
    std::string what = dialog->windowTitle().toStdString();
    // A message box is answered by its standard button, another dialog by the child's object name:
    // "answer 7" clicks control_7.
    if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
        button = box->button(boxButton(word));
        what += ": " + box->text().toStdString();
    } else if (isNumber(word)) {
        button = dialog->findChild<QAbstractButton*>(QString("control_%1").arg(QString::fromStdString(word)));
    }
    // The next step is on its way before the answer is given: the answer may open another box,
    // whose own event loop runs until the script answers that one too.
    scheduleNext();
    if (button) {
        report("answered \"" + what + "\" with " + word);
        m_lastAnswered = dialog;
        QTimer::singleShot(0, button, &QAbstractButton::click);
    } else if (word == "cancel") {
        report("answered \"" + what + "\" with " + word);
        m_lastAnswered = dialog;
        QTimer::singleShot(0, dialog, &QDialog::reject);
    } else {
        // The dialog stays open and is not marked as answered, so a later answer step can still
        // take it.
        report("answer " + word + ": \"" + what + "\" has no such button");
    }
}

// Appends to `steps` without clearing it. Blank lines and those whose first visible character is #
// are left out.
bool readUserScript(const std::string& path, std::vector<std::string>& steps, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read the user script " + path + ": " + std::strerror(errno);
        return false;
    }
    for (std::string line; std::getline(in, line);) {
        // getline keeps the carriage return of a CRLF file.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        steps.push_back(line.substr(first));
    }
    return true;
}
