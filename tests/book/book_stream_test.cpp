// The book written as it is made: the same bytes as the book made whole, in pieces of a few
// megabytes; a writer that fails stops it, and the file it was to replace stays as it was.
#include "book/book_html.h"
#include "model/call_node.h"
#include "model/carding.h"
#include "model/editor_state.h"
#include "platform/safe_replace.h"
#include "view/view_state.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

class BookStream : public ::testing::Test {
  protected:
    void SetUp() override {
        resetEditorState();
        resetViewState();
        resetCardingAgreements();
        newSystem();
        // Enough calls for a book of several pieces: three levels below 35 openings.
        CallDefinition def;
        const std::string description(300, 'd');
        def.description = description;
        def.disposition = 5;
        // 35 openings, 30 replies to each and 10 calls after each reply make 35 + 1050 + 10500 =
        // 11585 calls. With 300 bytes of description apiece that is about 3.5 million bytes of
        // text, enough for more than one piece. The calls need not be legal bids: level and strain
        // repeat, and the qualifiers q0 to q29 and k0 to k9 keep siblings apart.
        for (int opening = 0; opening < 35; ++opening) {
            // Opening 7 becomes level 2, strain 2; the numbers 0 to 34 cover the levels 1 to 7
            // with five strains each.
            def.level = 1 + opening / 5;
            def.strain = opening % 5;
            def.weOpen = 1;
            def.round = 1;
            def.seat = 4;
            CallNode* o = createNode(editor.root, def);
            for (int r = 0; r < 30; ++r) {
                def.level = 7;
                def.strain = r % 5;
                const std::string reply = "q" + std::to_string(r);
                def.qualifier = reply;
                def.round = 2;
                def.seat = 1;
                CallNode* c = createNode(o, def);
                for (int k = 0; k < 10; ++k) {
                    const std::string further = "k" + std::to_string(k);
                    def.qualifier = further;
                    def.seat = 2;
                    createNode(c, def);
                }
            }
            // def is used again for the next opening, which would otherwise carry the qualifier k9
            // of the last call.
            def.qualifier = "";
        }
    }
    void TearDown() override {
        resetEditorState();
        resetViewState();
    }
};

} // namespace

TEST_F(BookStream, PiecesMakeTheWholeBook) {
    const std::string whole = bookHtml(systemBook());
    std::string streamed;
    int pieces = 0;
    ASSERT_TRUE(writeBookHtml([&](std::string_view piece) {
        ++pieces;
        streamed += piece;
        return true;
    }));
    EXPECT_GT(pieces, 1) << "the book is " << whole.size() << " bytes";
    EXPECT_EQ(streamed.size(), whole.size());
    // Compared as a bool, so that a difference does not print megabytes of HTML.
    EXPECT_TRUE(streamed == whole);
}

TEST_F(BookStream, AFailedWriteStopsTheBookAndLeavesTheOldFile) {
    int pieces = 0;
    // The first piece is taken and the second refused, so a third call would make pieces 3.
    EXPECT_FALSE(writeBookHtml([&](std::string_view) { return ++pieces < 2; }));
    EXPECT_EQ(pieces, 2) << "nothing is handed on after the writer failed";

    namespace fs = std::filesystem;
    // The process number keeps test runs at the same time out of each other's directory.
    const fs::path dir = fs::temp_directory_path() / ("vantrel-bookstream-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path book = dir / "book.html";
    std::ofstream(book) << "the old book";
    std::string error;
    // The writer puts out some bytes and then reports failure, so a half-written page exists that
    // must not take the old book's place.
    EXPECT_FALSE(writeFileSafely(
        book.string(), [](const ByteWriter& write) { return write("<html>") && false; }, error));
    std::ifstream in(book);
    std::stringstream kept;
    kept << in.rdbuf();
    EXPECT_EQ(kept.str(), "the old book");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1)
        << "no temporary file is left";
    ASSERT_TRUE(writeFileSafely(
        book.string(), [](const ByteWriter& write) { return write("<html>") && write("</html>"); }, error))
        << error;
    std::ifstream again(book);
    std::stringstream written;
    written << again.rdbuf();
    EXPECT_EQ(written.str(), "<html></html>");
    fs::remove_all(dir);
}
