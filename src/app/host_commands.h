// The host's command records: the shared block opened on first use, the record picked by its
// number, and the commands carried out:
//
//   1 close   2 show (Y) / hide   3 open PATH   4 new   5 editor (Y) / viewer layout
//   6 describe a call   7 show a call   8 title TEXT   9 card chooser
//   10 card directories DEFAULT<TAB>OWN   11 heartbeat
//
// Every command is answered once: 6 with its answer record, all others with the empty answer.
#pragma once

#include "host/host_link.h"

#include <string_view>

// The host is done with the editor (its close command, or its silence past the time-out): in
// the Work mode unsaved changes go to the temporary card, which the next start picks up; then
// the link closes and the main window is destroyed. While a modal box or dialog is open, the
// boxes are dismissed first and the editor ends once the last one has closed.
void endHostedEditor();
// WM_HOSTLINK with wParam 1: carries out record `number` (from 1) of the shared block. The
// record is read at once; while a modal box or dialog is open, every command but the look-up
// (6) and the heartbeat (11) waits, with those that came before it, so that nothing changes
// what the box asks about.
void runHostRecord(long long number);
// Runs the commands that waited, in the order they came, as long as no modal box or dialog
// is open; the main window calls it from its event loop once the last box has closed. Returns
// whether anything ran.
bool runWaitingHostCommands();
// Forgets the waiting commands (tests).
void clearWaitingHostCommands();
// Carries out one record: its first byte is the command, the rest its argument.
void runHostCommand(std::string_view record);
// Record `number` (from 1) of a block text, false when there is no such record. Records are
// separated by the byte 1; the first byte of a record is always its command, even when it
// is 1 itself.
bool pickHostRecord(std::string_view text, long long number, std::string_view& record);
