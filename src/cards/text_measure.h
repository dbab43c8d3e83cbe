// How the card panel and the carding pages learn the width of a text in one of the view's
// fonts without knowing how it is drawn: the painter passes its measure in.
#pragma once

#include <functional>
#include <string_view>

// Width in pixels of a text on one line.
using TextWidth = std::function<int(std::string_view)>;
