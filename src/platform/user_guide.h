// Help: the user guide, one HTML page installed with the program, shown by the desktop's browser.
#pragma once

#include <string>
#include <string_view>

// The page's address: "file://" and its path with every byte outside the unreserved
// characters and '/' percent-encoded.
std::string fileUrl(std::string_view path);

// Opens the user guide in the desktop's browser. When the guide is not installed, or nothing
// could open it, an "Error" box names the page and says what went wrong.
void showUserGuide();
