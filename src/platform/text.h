// Byte texts of fixed maximum length. The model keeps a file's bytes as they are (Windows-1252
// or UTF-8) and every limit counts bytes; a cut never splits a UTF-8 sequence.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The longest prefix of `text` of at most `limit` bytes that does not end inside a UTF-8
// sequence (when the text is valid UTF-8 there; other bytes are cut where the limit falls).
std::string_view cutText(std::string_view text, std::size_t limit);

// Sets `target` to `text` cut to `limit` bytes.
void setText(std::string& target, std::string_view text, std::size_t limit);

// Copies `text` cut to `limit` bytes into a zero-terminated buffer of at least limit + 1.
void copyText(char* buffer, std::string_view text, std::size_t limit);

// Case-insensitive comparison of ASCII letters (other bytes compare as they are).
bool equalsIgnoringCase(std::string_view a, std::string_view b);
bool endsWithIgnoringCase(std::string_view text, std::string_view suffix);

// Whether the bytes are valid UTF-8 holding at least one multi-byte sequence: such a text is
// shown as UTF-8, every other one as Windows-1252.
bool isMultiByteUtf8(std::string_view bytes);
// Appends the code point `c` to `out` as UTF-8.
void appendUtf8(std::string& out, char32_t c);
// The text as UTF-8 for display.
std::string toDisplayText(std::string_view bytes);
// A typed UTF-8 text as stored: Windows-1252 when every character fits, otherwise UTF-8.
std::string fromDisplayText(std::string_view utf8);
