// The system book as PDF on A4 pages, laid out by Qt's own rich text and PDF writer.
#pragma once

#include <string>

struct Book;

// Lays out the book piece by piece on A4 pages: a chapter starts on a new page, an opening's
// heading stays with its first call, a call's variants stand side by side in as many rows of
// columns as they need, a call is never cut across pages (one taller than a page goes on over
// the next ones, cut only between lines of text), and every page carries the system's name and
// its number.
// The file is replaced only once the whole PDF was made. Creates a window-less application
// object when none exists yet. False, with the reason, when the file could not be written.
bool writeBookPdf(const Book& book, const std::string& path, std::string& reason);
