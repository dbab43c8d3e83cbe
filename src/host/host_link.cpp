/*
 * Turns what the editor has to tell the host into bytes on standard output followed by a posted
 * message that carries their count. The shared block is taken in two steps, open and then map, and
 * isHostLinkOpen answers true only when both have succeeded.
 */
#include "host/host_link.h"

#include "host/transport.h"
#include "model/editor_state.h"
#include "model/upper_hooks.h"
#include "platform/platform.h"

#include <cstdio>

void sendToHost(std::string text, int index) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The pair and its replacement are both two bytes long, so the text keeps its length; a
        // lone CR or LF passes unchanged.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            out += "\\\\";
            ++i;
        } else {
            out += text[i];
        }
    }
    // Cutting before the post keeps the announced length equal to the bytes written. An empty text
    // writes nothing but still posts length 0.
    if (out.size() > 9999) out.resize(9999);
    if (!out.empty()) platform().writeHostOutput(out);
    platform().postToHost(hostTextMessage(index, editor.hostMode), static_cast<long long>(out.size()));
}

void notifyOpenFile() {
    if (!isHosted()) return;
    std::string text = editor.filePath;
    text += '\t';
    if (editor.root) text += editor.root->qualifier;
    sendToHost(std::move(text), 1);
}

void notifyUseCard() {
    if (isHosted()) platform().postToHost(kHostUseCardMessage, 0);
}

namespace {

void reportLinkFailure(const char* format, int error) {
    char text[80];
    std::snprintf(text, sizeof text, format, error);
    platform().writeHostOutput(text);
}

} // namespace

void openHostLink() {
    int error = 0;
    if (!openSharedBlock(editor.hostMode, editor.hostBlock, error)) {
        reportLinkFailure("Could not open file mapping object (%d).\n", error);
        return;
    }
    editor.hostBlockOpen = true;
    if (!mapSharedBlock(editor.hostBlock, error))
        reportLinkFailure("Could not map view of file (%d).\n", error);
}

void closeHostLink() {
    closeSharedBlock(editor.hostBlock);
    editor.hostBlockOpen = false;
    requestFreeCardLists();
    platform().stopWindowTimer(1);
}

bool isHostLinkOpen() {
    return editor.hostBlockOpen && editor.hostBlock.view;
}
