// The command-line modes of the book and the system check:
//   vantrel --book [--data-dir DIR] SYSTEM.bss OUT.html|OUT.pdf
//   vantrel --lint [--data-dir DIR] SYSTEM.bss...
// The caller has set up the program state for a load without a window (quiet loads, the
// data directory), as for --check.
#pragma once

#include <string>
#include <vector>

struct Book;

// Writes the book as a PDF to `path`; false with a reason when it could not. The PDF writer
// needs Qt's text layout, so the GUI side fills this in at start-up; without it OUT.pdf is
// refused with a message.
using BookPdfWriter = bool (*)(const Book& book, const std::string& path, std::string& reason);
void setBookPdfWriter(BookPdfWriter writer);
// The writer set, nullptr when none is.
BookPdfWriter bookPdfWriter();

// Loads SYSTEM as File > Open does and writes its book to OUT: PDF when OUT ends in ".pdf"
// (any letter case), HTML otherwise. OUT is replaced only once it was written completely.
// Returns the exit status: 0 on success, 1 otherwise (the reason on standard error).
int runBookCommand(const std::string& system, const std::string& out);

// Loads each SYSTEM and prints the findings of the system check as FILE:LINE lines on
// standard output. Returns 1 when any system failed to load or has an error, else 0.
int runLintCommand(const std::vector<std::string>& systems);
