/*
 * Turns the installed guide's path into a file address for the desktop to open; either failure
 * ends in a warning box.
 */
#include "platform/user_guide.h"

#include "platform/install_paths.h"
#include "platform/platform.h"

namespace {

bool isUnreserved(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

} // namespace

std::string fileUrl(std::string_view path) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string url = "file://";
    for (char ch : path) {
        // Unsigned, since a negative char would make c >> 4 index before the start of kHex.
        const auto c = static_cast<unsigned char>(ch);
        if (isUnreserved(c) || c == '/') {
            url += ch;
        } else {
            url += '%';
            // High digit first: a space, 0x20, becomes %20, and the UTF-8 pair 0xC3 0xA9 becomes
            // %C3%A9.
            url += kHex[c >> 4];
            url += kHex[c & 15];
        }
    }
    return url;
}

void showUserGuide() {
    const std::string guide = userGuidePath();
    if (guide.empty()) {
        platform().messageBox("The user guide is not installed: " + expectedUserGuidePath(), kCaptionError,
                              BoxIcon::Warning, BoxButtons::Ok);
        return;
    }
    // Only the opener gets the encoded form; the box shows the plain path.
    if (!platform().openUrl(fileUrl(guide)))
        platform().messageBox("No program could show the user guide " + guide +
                                  ". Open it in a web browser, or install xdg-utils.",
                              kCaptionError, BoxIcon::Warning, BoxButtons::Ok);
}
