// What the editor tells the host: texts on standard output, each announced by a message.
// The transport (message port, shared block) belongs to the platform; this is the protocol.
#pragma once

#include <string>
#include <string_view>

constexpr int kHostLinkMessage = 1163;

// The numbers the editor posts to the host as WM_HOSTLINK's wParam. The host tells the
// editors of its modes apart by them, so each carries the mode.
// The editor's window stands; lParam is its handle.
constexpr long long hostWindowMessage(int mode) {
    return 1000 + mode;
}
// Text `index` stands on standard output; lParam is its length.
constexpr long long hostTextMessage(int index, int mode) {
    return 2000 + 100 * index + mode;
}
// The user wants to use the open card; lParam is 0.
constexpr long long kHostUseCardMessage = 3000;

// Opens and maps the shared block of editor.hostMode; on failure writes the reason to standard
// output (nothing goes to the host) and leaves the link closed.
void openHostLink();
// Unmaps and closes the block, frees the card lists and stops timer 1.
void closeHostLink();
// Whether the block is open and mapped.
bool isHostLinkOpen();

// Replaces each CR LF of `text` by two backslashes, writes it to standard output and posts
// hostTextMessage(index, hostMode) with the length.
void sendToHost(std::string text, int index);
// When hosted: the open file's path, a TAB and the system's name, as text 1.
void notifyOpenFile();
// The user wants to use the open card.
void notifyUseCard();
