/*
 * Composes the window title from the host's title and the root's qualifier, or, without a host
 * title, from the program name and file name, with an untitled text for a missing second part.
 */
#include "files/window_title.h"

#include "model/editor_state.h"
#include "platform/platform.h"
#include "platform/text.h"

#include <string>

void updateTitle() {
    std::string title;
    if (!editor.hostTitle.empty()) {
        title = editor.hostTitle;
        // An empty qualifier counts as unnamed, just like a missing root.
        if (editor.root && editor.root->qualifier[0]) {
            title += " - ";
            title += editor.root->qualifier;
        } else {
            title += " - Untitled Convention Card";
        }
    } else {
        title = "Vantrel";
        if (!editor.fileName.empty()) {
            title += " - ";
            title += editor.fileName;
        } else {
            title += " - Untitled bidding system";
        }
    }
    platform().setWindowTitle(cutText(title, 499));
}
