// Feeds arbitrary call lines to the reader out of tree order, and checks that the tree does
// not depend on how the lines are found: the input's call lines, repeated and shuffled into a
// file of a few hundred lines (so that the reading sees they do not follow each other and
// reads them through its path table, ahead of the line it applies), make the same tree as the
// same lines read one at a time, each from an empty reading. A line read after a generic
// ('?') line is generic in a file, so from the first one on every line is marked.
//
// The first byte seeds the shuffle and says whether the lines are read as an included file
// over the system's own copy of them.
#include "files/loader.h"
#include "files/system_format.h"
#include "model/call_node.h"
#include "model/carding.h"
#include "model/editor_state.h"
#include "model/include_list.h"
#include "support/tree_dump.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::size_t kFileLines = 400;
constexpr std::uint8_t kIncluded = 1;

// The input's lines that are call lines of at least one call and parse, cut at their line ends.
std::vector<std::string> callLines(std::string_view text) {
    std::vector<std::string> lines;
    CallLine parsed;
    LineReader reader(text);
    std::string_view line;
    while (reader.next(line)) {
        const char* reason = nullptr;
        if (lineKind(line) != LineKind::Call || !parseCallLine(line, parsed, reason) || parsed.definesRoot())
            continue;
        lines.emplace_back(line);
    }
    return lines;
}

// The tree `lines` make read as one file, or one line at a time; false when a reading refused
// a line (which none of these lines may be).
bool readLines(const std::vector<std::string>& lines, bool included, bool together, std::string& dump) {
    newSystem();
    editor.loadFailure = LoadFailure{};
    editor.loadingInclude = nullptr;
    bool read = true;
    for (bool asIncluded : {false, true}) {
        if (asIncluded && !included) break;
        if (asIncluded) editor.loadingInclude = addInclude("fuzz.bss", 0);
        if (together) {
            std::string text;
            for (const std::string& l : lines)
                text += l + "\r\n";
            read = read && readSystemText(text, asIncluded, "fuzz");
        } else {
            for (const std::string& l : lines)
                read = read && readSystemText(l + "\r\n", asIncluded, "fuzz");
        }
    }
    editor.loadingInclude = nullptr;
    dump.clear();
    dumpTree(editor.root, dump);
    return read;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = [] {
        resetCardingAgreements();
        editor.quietLoad = 1;
        return true;
    }();
    (void)ready;
    if (size < 1) return 0;
    const std::uint8_t control = data[0];
    std::vector<std::string> distinct =
        callLines(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
    if (distinct.empty()) return 0;

    std::vector<std::string> lines;
    for (std::size_t k = 0; k < kFileLines; ++k)
        lines.push_back(distinct[k % distinct.size()]);
    std::shuffle(lines.begin(), lines.end(), std::mt19937(control));
    bool generic = false;
    for (std::string& l : lines) {
        generic = generic || l[0] == '?';
        if (generic && l[0] != '?') l.insert(0, "?");
    }

    const bool included = control & kIncluded;
    std::string together, oneByOne;
    const bool readTogether = readLines(lines, included, true, together);
    const bool readOneByOne = readLines(lines, included, false, oneByOne);
    // A marked line may be refused where its unmarked form was not; then both readings do.
    if (readTogether != readOneByOne) std::abort();
    if (readTogether && together != oneByOne) std::abort();
    freeTree();
    newSystem();
    return 0;
}
