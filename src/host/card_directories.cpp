#include "host/card_directories.h"

#include "model/editor_state.h"
#include "platform/text.h"

void setCardDirectories(std::string_view text) {
    const std::size_t tab = text.find('\t');
    setText(editor.cardDirectories[0], text.substr(0, tab), kCardDirectoryLimit);
    std::string_view own;
    if (tab != std::string_view::npos) {
        own = text.substr(tab + 1);
        own = own.substr(0, own.find('\t'));
    }
    setText(editor.cardDirectories[1], own, kCardDirectoryLimit);
    // Start-up leaves the working directory in fileDir whenever no file was named, so an empty
    // fileDir alone would never let the player's directory through: while no file is open the
    // dialogs start there. A directory longer than a path can hold is not cut into another one.
    if ((editor.fileDir.empty() || editor.fileName.empty()) && !editor.cardDirectories[1].empty() &&
        editor.cardDirectories[1].size() <= static_cast<std::size_t>(kPathLimit))
        editor.fileDir = editor.cardDirectories[1];
}
