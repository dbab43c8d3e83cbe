// The text of an edit control between what the user sees and what the model keeps. On screen
// a text is UTF-8 with its lines separated by LF; the model keeps the bytes of the text rule
// (platform/text.h): Windows-1252 when every character fits, otherwise UTF-8, and a multi-line
// text separates its lines with CR LF. An edit's limit counts the stored bytes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The bytes the model keeps for a display text.
std::string storedEditText(std::string_view display, bool multiLine);
// The display text of stored bytes.
std::string displayEditText(std::string_view bytes, bool multiLine);

// How many bytes of `inserted` (from its beginning, at a character boundary) fit between
// `start` and `end` (all display texts) within `limit` stored bytes.
std::size_t fittingInsertion(std::string_view start, std::string_view inserted, std::string_view end,
                             std::size_t limit, bool multiLine);

// What an edit holds after the user changed `before` into `after` (both display texts), kept
// within `limit` stored bytes: what the change inserted (the part of `after` between the
// start and the end it shares with `before`) is cut, at a character boundary, to the longest
// beginning that fits; removing text always goes through. `cursor` receives the byte offset
// in the result just after the insertion that was kept.
std::string fitEditedText(std::string_view before, std::string_view after, std::size_t limit, bool multiLine,
                          std::size_t* cursor);
