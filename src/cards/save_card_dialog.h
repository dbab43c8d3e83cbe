// Saving a convention card under a name of the player's choosing into the player's own card
// directory, with a short description (the system's name, which the chooser lists) and a long
// one (the summary): the dialog SAVECONVCARD and the save after a change of conventions.
#pragma once

#include <string>
#include <string_view>

class DialogWindow;

constexpr const char* kSaveCardTemplate = "SAVECONVCARD";

// Controls of SAVECONVCARD.
constexpr int kSaveCardOk = 1;
constexpr int kSaveCardCancel = 2; // also Escape and the close box
constexpr int kCardNameEdit = 1000;
constexpr int kShortDescriptionEdit = 1015;
constexpr int kLongDescriptionEdit = 1016;

// Typing limits of the dialog's three fields, and what OK takes of each.
constexpr int kCardNameLimit = 20;
constexpr int kShortDescriptionTyping = 20;
constexpr int kShortDescriptionLimit = 50;
constexpr int kLongDescriptionTyping = 499;
constexpr int kLongDescriptionLimit = 498;

struct SaveCardTexts {
    std::string name;
    std::string shortDescription;
    std::string longDescription;
};

// What the dialog proposes when it opens. A card chosen from the default cards proposes a
// new card "My Convention Card" that modifies it; any other card its own name and texts.
SaveCardTexts proposedSaveCardTexts();

// Why `name` cannot name a card file in the player's directory; empty when it can. The name
// becomes a path, so it must be a plain, non-empty file name.
std::string cardNameProblem(std::string_view name);

// OK: takes the three texts (cut to their limits) into the root, names the file "<name>.bss"
// in the player's card directory and saves it there, overwriting a card of that name. Returns
// false with the reason, changing nothing, when the name or the path cannot be used; a failed
// write is reported by the save itself and the dialog closes all the same.
bool applySaveCard(const SaveCardTexts& texts, std::string& problem);

// Runs the dialog modally over the main window; without a window nothing happens.
void showSaveCardDialog();
// Opening: the typing limits, the proposed texts, the focus on the name.
void initSaveCardDialog(DialogWindow& dialog);
// OK saves and ends the dialog, unless the name cannot be used: then a box says why and the
// dialog stays open. Cancel ends it with nothing changed.
void onSaveCardCommand(DialogWindow& dialog, int control, int notification);

// Leaving the conventions manager: when the player changed which conventions are selected,
// rebuilds the card's include list from the selection, saves the card (through the dialog in
// the host's Work mode) and reads it back so that the conventions take effect.
void saveAfterConventions();
