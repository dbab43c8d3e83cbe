// The Colours dialog (template COLORS): the sixteen entries of the colour table in a list,
// buttons that open the colour chooser for the selected entry's background or foreground,
// a sample box showing both, and Defaults. A chosen colour takes effect in the view at once
// and is written to the settings file at once; Defaults writes nothing (the save at shutdown
// writes the colours then in use).
//
// The logic is here as plain functions over a DialogWindow; the Qt part (dialogs/qt) only
// paints the sample box.
#pragma once

class DialogWindow;

constexpr const char* kColorsTemplate = "COLORS";

// Controls of COLORS.
constexpr int kColorsList = 1521;
constexpr int kColorsEditBackground = 6;
constexpr int kColorsEditForeground = 7;
constexpr int kColorsClose = 1;
constexpr int kColorsCancel = 2; // Escape
constexpr int kColorsDefaults = 1072;
constexpr int kColorsHelp = 9;

// The sample box below the list, in pixels.
constexpr int kSampleWidth = 140;
constexpr int kSampleHeight = 90;
constexpr int kSampleGap = 10;

// Runs the dialog modally over the main window. The Colors command repaints the view after it.
void showColorsDialog();

// Initialisation: both Edit buttons disabled, a white sample with black text, nothing selected,
// every entry's name in the list in the order of the colour table.
void initColorsDialog(DialogWindow& dialog);
// The list's selection changed (or Defaults reset the colours): the sample and the Edit
// buttons follow the selected entry.
void onColorSelectionChanged(DialogWindow& dialog);
// Lets the user choose the selected entry's colour for `button` (6 background, 7 foreground).
void chooseColor(DialogWindow& dialog, int button);
// Buttons and the list's notification while the dialog is open.
void onColorsCommand(DialogWindow& dialog, int control, int notification);
