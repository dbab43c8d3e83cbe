// A user played from a script (--user-script FILE), for trying the editor out and for testing
// it: each line of FILE is one step ('#' starts a comment, blank lines are skipped).
//
//   wait MS       a pause
//   host N        waits until the host has sent N messages in all
//   command N     the main window's command N, as its menu item or button gives it
//   panel I       a click on button I of the convention card panel (0 the lowest)
//   answer WORD   answers the box or dialog in front once one is open that the script has not
//                 answered yet: yes, no, ok or cancel, or the number of a dialog's button
//
// The steps run one after another from the event loop, and go on while a box or dialog is
// open (the command or click that opened it waits for it). Each answer, and each step that
// could not be done, is reported on standard error ("vantrel: script: ...").
#pragma once

#include <QDialog>
#include <QObject>
#include <QPointer>

#include <string>
#include <vector>

class MainWindow;

class UserScript : public QObject {
  public:
    UserScript(MainWindow& window, std::vector<std::string> steps);
    // Runs the first step from the event loop.
    void start();
    // The main window tells of every message the host sends.
    void hostMessageArrived();

  private:
    void scheduleNext(int delayMs = 0);
    void runStep();
    void answer(const std::string& word, int triesLeft);

    MainWindow& m_window;
    std::vector<std::string> m_steps;
    std::size_t m_next = 0;
    long long m_hostMessages = 0;
    long long m_waitingFor = -1; // the count of host messages a host step waits for; -1: none
    QPointer<QDialog> m_lastAnswered;
};

// The steps of the script file at `path`; false with a reason when it cannot be read.
bool readUserScript(const std::string& path, std::vector<std::string>& steps, std::string& error);
