// The system book: the open system as one self-contained HTML file (no script, no external
// file, the styles in one <style>), for reading on screen and printing on A4, and the same
// book as pieces that the PDF writer lays out page by page.
//
// It holds the system's name and summary, a table of contents by opening, a chapter for the
// sequences where we open and one where the opponents open (and one for generic sequences
// when the system has any), each defined call under its auction with its meaning and
// conditions, variants of one call side by side, the defensive carding summary when the
// system carries carding agreements, and an appendix for each included file with its calls.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct BookPiece {
    enum class Kind {
        Title,   // the system's name, summary and contents: starts the book
        Chapter, // a chapter heading: starts a new page
        Section, // the heading of one opening: stays with the row after it
        Row,     // one call as a table row: never cut across pages
        Block,   // any other part (the carding tables), kept on one page when it fits
    };
    Kind kind = Kind::Block;
    std::size_t begin = 0; // the piece's HTML in Book::text
    std::size_t end = 0;
};

struct Book {
    std::string title; // the system's name as plain UTF-8 text
    std::string text;  // the whole book as one HTML file; each piece is a part of it
    std::vector<BookPiece> pieces;

    std::string_view html(const BookPiece& p) const {
        return std::string_view(text).substr(p.begin, p.end - p.begin);
    }
};

// The book of the system in editor.root with its include list and, when
// editor.cardingPresent, the carding agreements.
Book systemBook();

// The whole book as one HTML file for browsers (the book's text, taken over).
std::string bookHtml(Book book);
// The same HTML file handed to `write` a few megabytes at a time, as it is made, so that the
// book of a large system is never held whole beside the tree; false as soon as `write` is.
bool writeBookHtml(const std::function<bool(std::string_view)>& write);

// One piece as a self-contained fragment for Qt's rich text, and the style sheet those
// fragments are laid out with.
std::string printPieceHtml(const Book& book, const BookPiece& piece);
extern const char* const kPrintStyleSheet;
// The style sheet of the book as a web page, for other pages in the book's style.
extern const char* const kBookStyleSheet;

// A row piece taken apart for a page layout of its own: the auction and each variant as
// fragments for Qt's rich text, and how many variant columns the row's section has (a row
// with fewer variants lets its last one take the rest of the width).
struct PrintRow {
    std::string auction;
    std::vector<std::string> variants;
    std::size_t columns = 1;
};
PrintRow printRow(const Book& book, const BookPiece& piece);
