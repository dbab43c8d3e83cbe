// The editor's entry point.
#include "app/cli.h"
#include "app/qt/editor_main.h"
#include "book/book_commands.h"
#include "book/qt/book_pdf.h"

int main(int argc, char** argv) {
    // The command-line modes run before anything of the window system exists.
    if (isCommandLineTool(argc, argv)) {
        setBookPdfWriter(writeBookPdf);
        return runCommandLineTool(argc, argv);
    }
    return runEditor(argc, argv);
}
