#include "app/host_commands.h"

#include "cards/card_lists.h"
#include "model/editor_state.h"
#include "host/host_link.h"
#include "host/transport.h"
#include "model/upper_hooks.h"
#include "platform/platform.h"

#include <cstdio>
#include <ctime>

namespace {

constexpr char kRecordSeparator = 0x01;

enum HostCommand {
    kHostClose = 1,
    kHostShow = 2,
    kHostHeartbeat = 11,
};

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
    if (!mapSharedBlock(editor.hostBlock, error)) reportLinkFailure("Could not map view of file (%d).\n", error);
}

void closeHostLink() {
    closeSharedBlock(editor.hostBlock);
    editor.hostBlockOpen = false;
    freeCardLists();
    platform().stopWindowTimer(1);
}

bool isHostLinkOpen() {
    return editor.hostBlockOpen && editor.hostBlock.view;
}

bool pickHostRecord(std::string_view text, long long number, std::string_view& record) {
    if (number < 1) return false;
    std::size_t start = 0;
    for (long long index = 1;; ++index) {
        // The search for the separator starts after the record's command byte.
        std::size_t separator =
            text.size() > start + 1 ? text.find(kRecordSeparator, start + 1) : std::string_view::npos;
        std::size_t end = separator == std::string_view::npos ? text.size() : separator;
        if (index == number) {
            record = text.substr(start < text.size() ? start : text.size(), end > start ? end - start : 0);
            return true;
        }
        if (separator == std::string_view::npos) return false;
        start = separator + 1;
    }
}

void runHostRecord(long long number) {
    if (!editor.hostBlockOpen) openHostLink();
    if (!editor.hostBlock.view) {
        closeHostLink();
        platform().destroyMainWindow();
        return;
    }
    const std::string text = sharedBlockText(editor.hostBlock);
    std::string_view record;
    if (pickHostRecord(text, number, record)) runHostCommand(record);
}

void runHostCommand(std::string_view record) {
    const int command = record.empty() ? 0 : static_cast<unsigned char>(record[0]);
    const std::string_view argument = record.empty() ? record : record.substr(1);
    switch (command) {
    case kHostClose:
        closeHostLink();
        platform().destroyMainWindow();
        break;
    case kHostShow:
        if (!argument.empty() && argument[0] == 'Y') {
            platform().showMainWindow(true);
            requestRefreshView();
        } else {
            platform().showMainWindow(false);
        }
        break;
    case kHostHeartbeat:
        editor.lastHeartbeat = std::time(nullptr);
        break;
    default:
        // The other commands come with the rest of the host link; each is answered.
        break;
    }
    sendToHost("", 0);
}
