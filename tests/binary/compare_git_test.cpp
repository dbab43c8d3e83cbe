// The comparison's command-line modes run as users and git run them: --diff with its exit
// status and page, --textconv, and --merge3 as git's merge driver in a real repository set up
// with the lines the README gives.
#include "child_process.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Runs the comparison modes through a shell, as a person or git would, and checks status, text and
// files. The fixture's shell() does the running and returns a Ran; vantrel() puts the program's
// quoted path in front of its arguments. The inputs are kSystem, five lines in a fixed order, and
// copies of it made by with() that differ in one line. The last test builds a git repository step
// by step, and each step relies on the branch and commits left by the one before.
struct Ran {
    int status = -1;
    std::string out; // standard output and error together
};

// Quotes a text as one word for the shell. Inside single quotes nothing is special but the quote
// itself, so that one closes the word, adds an escaped quote and opens it again: a'b becomes
// 'a'\''b'.
std::string shellWord(const std::string& text) {
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Ends each line with CR LF, the last one too, which is the form the program writes. The result
// can therefore be compared with a file byte for byte.
std::string crlf(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines)
        out += l + "\r\n";
    return out;
}

class CompareCommands : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/vantrel-compare-cli-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    // Takes the repository away along with the other files, since it lies inside `dir`. Errors are
    // ignored so that cleaning up cannot fail a test.
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
    // Runs `command` with the shell in `where`, git kept from the user's own configuration.
    Ran shell(const std::string& command, const fs::path& where) {
        // The output file lies in `dir` and not in the repository below it, so git add -A does not
        // pick it up.
        const std::string output = (dir / "output").string();
        // `command` is quoted whole and handed to an inner sh, so it may hold pipes, && or quoted
        // words of its own. HOME points at a directory without a git configuration, the names and
        // addresses let git commit without one, and the fixed locale keeps messages in English and
        // UTF-8. A redirection inside `command` wins over the outer one for that stream alone.
        std::string line = "cd " + shellWord(where.string()) + " && env HOME=" + shellWord(dir.string()) +
                           " GIT_CONFIG_NOSYSTEM=1 GIT_AUTHOR_NAME=A GIT_AUTHOR_EMAIL=a@example.org"
                           " GIT_COMMITTER_NAME=A GIT_COMMITTER_EMAIL=a@example.org LC_ALL=C.UTF-8 sh -c " +
                           shellWord(command) + " >" + shellWord(output) + " 2>&1";
        int status = std::system(line.c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readBytes(output)};
    }
    // `args` is shell text and not a list: paths have to go through shellWord, and a test may
    // append a redirection such as >/dev/full.
    Ran vantrel(const std::string& args) { return shell(shellWord(VANTREL_BINARY) + " " + args, dir); }
    // Writes to `dir` unless `where` is given. Directories are not created here, so `where` must
    // exist already.
    std::string write(const std::string& name, const std::string& bytes, const fs::path& where = {}) {
        fs::path p = (where.empty() ? dir : where) / name;
        std::ofstream(p, std::ios::binary) << bytes;
        return p.string();
    }

    fs::path dir;
};

const std::vector<std::string> kSystem = {
    "*00{Club}=NYYYYYY",
    "001N=NYYYYYY2Balanced, 15 to 17",
    "001NP2C=YNNYYYN508Stayman",
    "001NP2D=YYYYYYYA08Transfer to hearts",
    "001NP2H=YYYYYYYA08Transfer to spades",
};

// Works on a copy, so kSystem stays the common starting point. `at` has to be a valid index from 0
// to 4, as it is not checked.
std::vector<std::string> with(std::size_t at, std::string line) {
    std::vector<std::string> lines = kSystem;
    lines[at] = std::move(line);
    return lines;
}

} // namespace

TEST_F(CompareCommands, DiffSaysWhatChangedWithTheStatusOfDiff) {
    std::string a = write("a.bss", crlf(kSystem));
    // All five lines in another order, even with the *00 line in the middle: the comparison is by
    // call, so this must count as no difference.
    std::string reordered =
        write("b.bss", crlf({kSystem[4], kSystem[2], kSystem[0], kSystem[3], kSystem[1]}));
    std::string changed =
        write("c.bss", crlf(with(2, "001NP2C=YNNYYYN504Stayman, promises a four-card major")));

    Ran same = vantrel("--diff " + shellWord(a) + " " + shellWord(reordered));
    EXPECT_EQ(same.status, 0) << same.out;
    EXPECT_EQ(same.out, "--- " + a + "\n+++ " + reordered + "\nno differences\n");

    Ran differ = vantrel("--diff " + shellWord(a) + " " + shellWord(changed));
    EXPECT_EQ(differ.status, 1) << differ.out;
    // One changed line gives two differences of one call: 508 to 504 shows as the maximum length,
    // and the description is quoted before and after.
    EXPECT_NE(differ.out.find(
                  "1NT:\n  changed 1NT \u2013 (P) \u2013 2\u2663: maximum length 8 \u2192 4; description "
                  "'Stayman' \u2192 'Stayman, promises a four-card major'\n"),
              std::string::npos)
        << differ.out;

    std::string page = (dir / "diff.html").string();
    Ran html = vantrel("--diff --html " + shellWord(page) + " " + shellWord(a) + " " + shellWord(changed));
    // Writing a page silences standard output but does not change the status: 1 still says that
    // the systems differ.
    EXPECT_EQ(html.status, 1) << html.out;
    EXPECT_EQ(html.out, "");
    EXPECT_NE(readBytes(page).find("<h3>1NT</h3>"), std::string::npos);

    // Trouble: a file that is not there, a page that would go over a system, wrong arguments.
    Ran missing = vantrel("--diff " + shellWord(a) + " " + shellWord((dir / "none.bss").string()));
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.out.find("File not found: " + (dir / "none.bss").string()), std::string::npos)
        << missing.out;
    // The two inputs are the same file, which alone would give 0, so the 2 comes from refusing the
    // page's path. The file is read back to show that it was left as it was.
    EXPECT_EQ(vantrel("--diff --html " + shellWord(changed) + " " + shellWord(a) + " " + shellWord(a)).status,
              2);
    EXPECT_EQ(readBytes(changed), crlf(with(2, "001NP2C=YNNYYYN504Stayman, promises a four-card major")));
    EXPECT_EQ(vantrel("--diff " + shellWord(a)).status, 2);
    // Output that cannot be written is trouble, not "different".
    EXPECT_EQ(vantrel("--diff " + shellWord(a) + " " + shellWord(changed) + " >/dev/full").status, 2);
    EXPECT_EQ(vantrel("--textconv " + shellWord(a) + " >/dev/full").status, 2);
    EXPECT_EQ(vantrel("--check --with-includes " + shellWord(a)).status, 2);
    EXPECT_EQ(vantrel("--merge3 " + shellWord(a) + " " + shellWord(a)).status, 2);
}

TEST_F(CompareCommands, TextconvIsTheSameForTheSameSystemInAnotherLineOrder) {
    std::string a = write("a.bss", crlf(kSystem));
    std::string b = write("b.bss", crlf({kSystem[3], kSystem[1], kSystem[4], kSystem[0], kSystem[2]}));
    Ran first = vantrel("--textconv " + shellWord(a));
    Ran second = vantrel("--textconv " + shellWord(b));
    EXPECT_EQ(first.status, 0);
    // The two files have different names, so equal output also means that no file name gets into
    // the text. git would otherwise show differences that are not in the system.
    EXPECT_EQ(first.out, second.out);
    EXPECT_NE(
        first.out.find(
            "\n1NT \u2013 (P) \u2013 2\u2663: Forcing, artificial, contracts \u2665 \u2660 NT, 'Stayman'\n"),
        std::string::npos)
        << first.out;
}

TEST_F(CompareCommands, GitMergesTwoPartnersEditsCallByCall) {
    // The settings exactly as the README gives them, with this build's vantrel.
    std::ifstream readme(fs::path(VANTREL_TEST_DATA) / ".." / ".." / "README.md");
    std::vector<std::string> attributes, config;
    for (std::string line; std::getline(readme, line);) {
        // Takes off the indentation. On a blank line find_first_not_of returns npos, which min
        // turns into the line's length, giving an empty text instead of an exception.
        std::string text = line.substr(std::min(line.find_first_not_of(' '), line.size()));
        if (text.rfind("*.bss ", 0) == 0) attributes.push_back(text);
        if (text.rfind("git config ", 0) == 0) config.push_back(text);
    }
    // Two lines of each kind are expected. A README that was not found yields none and stops the
    // test here, before git is set up with half its settings.
    ASSERT_EQ(attributes.size(), 2u);
    ASSERT_EQ(config.size(), 2u);
    fs::path repo = dir / "repo";
    fs::create_directories(repo);
    ASSERT_EQ(shell("git init -q -b main", repo).status, 0);
    std::string attributesText;
    for (const std::string& a : attributes)
        attributesText += a + "\n";
    write(".gitattributes", attributesText, repo);
    for (std::string c : config) {
        std::size_t at = c.find("\"vantrel ");
        ASSERT_NE(at, std::string::npos) << c;
        // `at` is the place of the quote, so the 7 letters after it are replaced by the path of
        // the built binary, and the quote and the rest of the line stay as they are.
        c.replace(at + 1, 7, VANTREL_BINARY);
        ASSERT_EQ(shell(c, repo).status, 0) << c;
    }
    // Writes the system on a branch and commits it; an empty name stays on the current branch. The
    // branch remains checked out afterwards, so a merge has to check out its own side first.
    auto commit = [&](const std::string& branch, const std::vector<std::string>& lines) {
        if (!branch.empty()) {
            ASSERT_EQ(shell("git checkout -q " + branch, repo).status, 0);
        }
        write("system.bss", crlf(lines), repo);
        Ran r = shell("git add -A && git commit -q -m edit", repo);
        ASSERT_EQ(r.status, 0) << r.out;
    };
    // git add -A takes .gitattributes into this commit too, so the branches made from it share
    // both the settings and the common ancestor that the merges start from.
    commit("", kSystem); // the first commit, on main
    ASSERT_EQ(
        shell("git branch north && git branch south && git branch east && git branch west", repo).status, 0);

    // Edits to neighbouring lines, which a merge of text lines takes for a conflict.
    commit("north", with(2, "001NP2C=YNNYYYN504Stayman, promises a four-card major"));
    commit("south", with(3, "001NP2D=YYYYYYYA08Transfer: five or more hearts"));
    Ran log = shell("git log -p -1 north", repo);
    // A diff line in words and not in the file's own notation shows that git passed both versions
    // through --textconv; 0-4 comes from the changed 504.
    EXPECT_NE(log.out.find("\n+1NT \u2013 (P) \u2013 2\u2663: Forcing, 0-4\u2663, artificial"),
              std::string::npos)
        << log.out;
    ASSERT_EQ(shell("git checkout -q north", repo).status, 0);
    Ran merged = shell("git merge -q --no-edit south", repo);
    EXPECT_EQ(merged.status, 0) << merged.out;
    // The status of the merge alone would not show that the result is usable, so it is loaded
    // again and then searched for both descriptions.
    Ran check = vantrel("--check " + shellWord((repo / "system.bss").string()));
    EXPECT_EQ(check.status, 0) << check.out;
    Ran text = vantrel("--textconv " + shellWord((repo / "system.bss").string()));
    EXPECT_NE(text.out.find("'Stayman, promises a four-card major'"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("'Transfer: five or more hearts'"), std::string::npos) << text.out;

    // The same call changed differently: a conflict named by its auction; our version stays
    // in a file that loads.
    commit("east", with(2, "001NP2C=YNNYYYN504Stayman, four cards"));
    commit("west", with(2, "001NP2C=YNNYYYN505Stayman, five cards"));
    // The branch checked out is what git calls "ours", so east's version must be the one that
    // stays.
    ASSERT_EQ(shell("git checkout -q east", repo).status, 0);
    Ran conflict = shell("git merge --no-edit west", repo);
    EXPECT_NE(conflict.status, 0) << conflict.out;
    EXPECT_NE(
        conflict.out.find(":3: conflict: 1NT \u2013 (P) \u2013 2\u2663: ours Forcing, 0-4\u2663, artificial, "
                          "contracts \u2665 \u2660 NT, 'Stayman, four cards' / theirs Forcing, 0-5\u2663"),
        std::string::npos)
        << conflict.out;
    // UU is git's mark for a file changed on both sides and not yet resolved, so the user still
    // has to settle the conflict before committing.
    EXPECT_NE(shell("git status --porcelain", repo).out.find("UU system.bss"), std::string::npos);
    EXPECT_EQ(vantrel("--check " + shellWord((repo / "system.bss").string())).status, 0);
    // Compared byte for byte: git's usual conflict markers are absent, since lines of that kind
    // would keep the system from loading.
    EXPECT_EQ(readBytes(repo / "system.bss"), crlf(with(2, "001NP2C=YNNYYYN504Stayman, four cards")));
}
