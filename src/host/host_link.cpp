#include "host/host_link.h"

#include "model/editor_state.h"
#include "platform/platform.h"

void sendToHost(std::string text, int index) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            out += "\\\\";
            ++i;
        } else {
            out += text[i];
        }
    }
    if (out.size() > 9999) out.resize(9999);
    if (!out.empty()) platform().writeHostOutput(out);
    platform().postToHost(2000 + 100 * index + editor.hostMode, static_cast<long long>(out.size()));
}

void notifyOpenFile() {
    if (!isHosted()) return;
    std::string text = editor.filePath;
    text += '\t';
    if (editor.root) text += editor.root->qualifier;
    sendToHost(std::move(text), 1);
}

void notifyUseCard() {
    if (isHosted()) platform().postToHost(3000, 0);
}
