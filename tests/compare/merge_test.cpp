// The three-way merge as version control runs it: vantrel --merge3 BASE OURS THEIRS writes the
// merged system into OURS and lists the conflicts.
#include "compare/compare_commands.h"
#include "compare/system_apart.h"
#include "model/carding.h"
#include "model/editor_state.h"
#include "view/view_state.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The merged file is compared byte for byte, so the expected text needs the CR LF ends that the
// merge writes.
std::string crlf(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines)
        out += l + "\r\n";
    return out;
}

// The lines stand in the order in which the merge writes them: root, calls, carding, includes.
// Expected files are built from this list, so another order here would fail the comparisons even
// when the meaning is the same.
const std::vector<std::string> kBase = {
    "*00{S}=NYYYYYY",
    "001N=NYYYYYY2Bal",
    "001NP2C=YNNYYYN508Stayman",
    "001NP2D=YYYYYYYA08Transfer",
    "%BBEECDDDDCBBBBBBBBBBBBBDEECDDDDBCBBBBBBBAAAAAAAAAAAAAAAAAAText",
    "+Base.bss",
};

// kBase with line `at` replaced by `with` ("" drops it) and `added` appended.
std::vector<std::string> edited(std::vector<std::pair<std::size_t, std::string>> replace,
                                std::vector<std::string> added = {}) {
    // Works on a copy and replaces by index before anything is erased, so the indices always mean
    // positions in kBase, even when several lines are edited at once.
    std::vector<std::string> lines = kBase;
    for (auto& [at, with] : replace)
        lines[at] = with;
    std::erase(lines, std::string());
    // Goes after the include line. That is fine for an input file; in an expected file it fits
    // further includes only, which is why the case with added calls spells out its whole list.
    lines.insert(lines.end(), added.begin(), added.end());
    return lines;
}

// One merge against kBase: the two edited sides and everything the command must give back, that is
// status, file and printed lines.
struct MergeCase {
    const char* name;
    std::vector<std::string> ours, theirs;
    // 0 when all changes could be merged, 1 when there were conflicts; the file is written in both
    // cases.
    int status;
    std::vector<std::string> merged;    // the file written into OURS
    std::vector<std::string> conflicts; // printed, "OURS:" left out
};

class MergeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        resetEditorState();
        resetViewState();
        resetCardingAgreements();
        newSystem();
        char pattern[] = "/tmp/vantrel-merge-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        resetEditorState();
        resetViewState();
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
    std::string file(const char* name, const std::string& text) {
        std::string path = (dir / name).string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    // Binary mode keeps the CR LF ends as they are in the file.
    std::string read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    fs::path dir;
};

} // namespace

TEST_F(MergeTest, EachSidesChangesAreTakenAndConflictsKeepOurs) {
    const std::string kCarding = kBase[4];
    const std::vector<MergeCase> cases = {
        {"different calls",
         edited({{2, "001NP2C=YNNYYYN508Stayman, a major"}}),
         edited({{3, "001NP2D=YYYYYYYA08Hearts"}}),
         0,
         edited({{2, "001NP2C=YNNYYYN508Stayman, a major"}, {3, "001NP2D=YYYYYYYA08Hearts"}}),
         {}},
        {"the same change on both sides",
         edited({{2, "001NP2C=YNNYYYN504Stayman"}}),
         edited({{2, "001NP2C=YNNYYYN504Stayman"}}),
         0,
         edited({{2, "001NP2C=YNNYYYN504Stayman"}}),
         {}},
        {"calls added by them, a path made for one",
         kBase,
         edited({}, {"001NP2H=NYYYYYY548Hearts", "001CP1H=NYYYYYY548One heart"}),
         0,
         {kBase[0], kBase[1], kBase[2], kBase[3], "001NP2H=NYYYYYY548Hearts", "001CP1H=NYYYYYY548One heart",
          kBase[4], kBase[5]},
         {}},
        {"a call removed by them", kBase, edited({{3, ""}}), 0, edited({{3, ""}}), {}},
        {"a call removed by us, a call below it kept", edited({{1, ""}}), kBase, 0, edited({{1, ""}}), {}},
        {"changed differently",
         edited({{2, "001NP2C=YNNYYYN504Stayman"}}),
         edited({{2, "001NP2C=YNNYYYN505Stayman"}}),
         1,
         edited({{2, "001NP2C=YNNYYYN504Stayman"}}),
         {":3: conflict: 1NT \u2013 (P) \u2013 2\u2663: ours Forcing, 0-4\u2663, artificial, contracts "
          "\u2665 \u2660 NT, "
          "'Stayman' / theirs Forcing, 0-5\u2663, artificial, contracts \u2665 \u2660 NT, 'Stayman'"}},
        {"removed by us, changed by them",
         edited({{3, ""}}),
         edited({{3, "001NP2D=YYYYYYYA08Hearts"}}),
         1,
         edited({{3, ""}}),
         {":3: conflict: 1NT \u2013 (P) \u2013 2\u2666: ours removed / theirs Transfer, artificial, "
          "'Hearts'"}},
        {"the name changed differently",
         edited({{0, "*00{O}=NYYYYYY"}}),
         edited({{0, "*00{T}=NYYYYYYNew"}}),
         1,
         edited({{0, "*00{O}=NYYYYYY"}}),
         {":1: conflict: the system: ours name 'O', summary '' / theirs name 'T', summary 'New'"}},
        {"carding: a signal by them, the text by us",
         edited({{4, kCarding.substr(0, 59) + "Ours"}}),
         edited({{4, kCarding.substr(0, 41) + "F" + kCarding.substr(42)}}),
         0,
         edited({{4, kCarding.substr(0, 41) + "F" + kCarding.substr(42, 17) + "Ours"}}),
         {}},
        {"carding: one holding changed differently",
         edited({{4, "%BC" + kCarding.substr(3)}}),
         edited({{4, "%BD" + kCarding.substr(3)}}),
         1,
         edited({{4, "%BC" + kCarding.substr(3)}}),
         {":5: conflict: lead against notrump from xxx: ours x[x]x / theirs xx[x]"}},
        {"carding removed by them", kBase, edited({{4, ""}}), 0, edited({{4, ""}}), {}},
        {"includes added on both sides, one removed by them",
         edited({}, {"+Ours.bss"}),
         edited({{5, ""}}, {"+Theirs.bss"}),
         0,
         edited({{5, ""}}, {"+Ours.bss", "+Theirs.bss"}),
         {}},
    };
    for (const MergeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // All three files are written anew for each case, since the merge of the case before has
        // overwritten ours.bss.
        std::string base = file("base.bss", crlf(kBase));
        std::string ours = file("ours.bss", crlf(c.ours));
        std::string theirs = file("theirs.bss", crlf(c.theirs));
        testing::internal::CaptureStdout();
        int status = runMerge3Command(base, ours, theirs);
        std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(read(ours), crlf(c.merged));
        std::string expected;
        // The conflicts carry the full path of OURS as it was given on the command line, which
        // differs from run to run with the temporary folder and is therefore added here.
        for (const std::string& line : c.conflicts)
            expected += ours + line + "\n";
        EXPECT_EQ(printed, expected);
        // The merged file reads back.
        SystemTree back;
        std::string error;
        EXPECT_TRUE(readSystemApart(ours, false, back, error)) << error;
    }
}

TEST_F(MergeTest, TroubleLeavesOursAlone) {
    std::string base = file("base.bss", crlf(kBase));
    std::string ours = file("ours.bss", crlf(kBase) + "#bad\r\n");
    // Theirs drops the 1NT line, a change a merge would take over, so writing the merged result
    // would be noticed in ours.
    std::string theirs = file("theirs.bss", crlf(edited({{1, ""}})));
    testing::internal::CaptureStderr();
    EXPECT_EQ(runMerge3Command(base, ours, theirs), kCompareTrouble);
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find(ours + ":7: "), std::string::npos) << said;
    EXPECT_EQ(read(ours), crlf(kBase) + "#bad\r\n");
    testing::internal::CaptureStderr();
    // This time the base is missing, and the message has to say so.
    EXPECT_EQ(runMerge3Command((dir / "none.bss").string(), ours, theirs), kCompareTrouble);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("File not found"), std::string::npos);
}

// A merge whose text would read back as another system (generic calls lose their mark on
// writing; a file with a default card is written as its root line) leaves ours as it was.
TEST_F(MergeTest, AMergeThatWritingWouldChangeLeavesOursAlone) {
    const std::vector<std::pair<const char*, std::vector<std::string>>> cases = {
        {"generic calls", {"*00{S}=NYYYYYY", "?002D{weak}=NYYYYYY966Six"}},
        {"a default card with own calls", {"*00{S}=NYYYYYY", "001N=NYYYYYY2Bal", "$Default card.bss"}},
    };
    for (const auto& [name, lines] : cases) {
        SCOPED_TRACE(name);
        std::vector<std::string> theirs = lines;
        // Their side adds 1♣ right after the root line. Base and ours are equal, so this merges
        // without conflict and the refusal can come only from writing the result.
        theirs.insert(theirs.begin() + 1, "001C=NYYYYYY548Clubs");
        std::string base = file("base.bss", crlf(lines));
        std::string ours = file("ours.bss", crlf(lines));
        std::string other = file("theirs.bss", crlf(theirs));
        testing::internal::CaptureStderr();
        EXPECT_EQ(runMerge3Command(base, ours, other), kCompareTrouble);
        std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find("cannot be written without changing it"), std::string::npos) << said;
        // Ours must keep its old bytes, so the check that the text reads back as the same system
        // has to come before the file is replaced.
        EXPECT_EQ(read(ours), crlf(lines));
    }
}
