// What the editor tells the host: texts on standard output, each announced by a message.
// The transport (message port, shared block) belongs to the platform; this is the protocol.
#pragma once

#include <string>
#include <string_view>

constexpr int kHostLinkMessage = 1163;

// Opens and maps the shared block of editor.hostMode; on failure writes the reason to standard
// output (nothing goes to the host) and leaves the link closed.
void openHostLink();
// Unmaps and closes the block, frees the card lists and stops timer 1.
void closeHostLink();
// Whether the block is open and mapped.
bool isHostLinkOpen();

// Replaces each CR LF of `text` by two backslashes, writes it to standard output and posts
// WM_HOSTLINK with wParam 2000 + 100 * index + hostMode and lParam the length.
void sendToHost(std::string text, int index);
// When hosted: the open file's path, a TAB and the system's name, as text 1.
void notifyOpenFile();
// The user wants to use the open card.
void notifyUseCard();
