// Feeds arbitrary bytes to the loader as a whole: a top-level file, the convention file and the
// default card it may include, and a second file merged into it, all written into a data
// directory of their own. Then checks what the editor promises about them:
//   - a Merge that fails leaves the open system exactly as it was;
//   - what a save writes loads back (includes and all) without a rejected line, and writing
//     the reloaded system gives the same bytes again.
//
// The input is the four files one after another, separated by "#--#"; the first byte chooses
// include lines that are put in front of the top-level and the merged file, and whether the
// convention file lies on disk in another letter case than its include line names it.
#include "files/loader.h"
#include "files/writer.h"
#include "model/call_node.h"
#include "model/carding.h"
#include "model/editor_state.h"
#include "model/history.h"
#include "model/include_list.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kSeparator = "#--#";

// Bits of the first byte.
constexpr std::uint8_t kTopIncludesConvention = 1;
constexpr std::uint8_t kTopIncludesCard = 2;
constexpr std::uint8_t kMergedIncludesConvention = 4;
constexpr std::uint8_t kMergedIncludesCard = 8;
constexpr std::uint8_t kConventionInOtherCase = 16;
constexpr std::uint8_t kLinesEndInLf = 32;

const fs::path& dataDirectory() {
    static const fs::path dir = [] {
        char pattern[] = "/tmp/vantrel-fuzz-loader-XXXXXX";
        if (!mkdtemp(pattern)) std::abort();
        fs::path d = pattern;
        fs::create_directories(d / "conventions");
        fs::create_directories(d / "convcards" / "default convcards");
        return d;
    }();
    return dir;
}

void writeFile(const fs::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Everything a failed Merge must put back, as text: every node with its links, marks and
// definition, the current node and the copy source, the include list, the names, the flags
// and the carding record.
void dumpNode(std::string& out, const CallNode* node, int depth) {
    for (; node; node = node->nextSibling) {
        out += std::to_string(depth) + ' ' + std::to_string(node->level) + ' ' +
               std::to_string(node->strain) + ' ' + std::to_string(node->round) + ' ' +
               std::to_string(node->seat) + ' ' + std::to_string(node->weOpen) + ' ' +
               std::to_string(node->onPath) + ' ' + std::to_string(node->origin) + ' ' +
               std::to_string(node->generic) + ' ' + std::to_string(node->dealerCondition) + ' ' +
               std::to_string(node->vulCondition) + ' ' + std::to_string(node->disposition) + ' ' +
               std::to_string(node->minLength) + ' ' + std::to_string(node->maxLength) + ' ' +
               std::to_string(node->artificial) + ' ' + node->outcomes + " {" + node->qualifier + "} [" +
               std::string(node->description.view()) + "]";
        int entry = 0;
        for (const IncludeEntry* e = editor.includeList; e && e != node->includeEntry; e = e->next)
            ++entry;
        out += node->includeEntry ? " entry " + std::to_string(entry) : "";
        out += node == editor.current ? " current" : "";
        out += node == editor.copySource ? " copy" : "";
        out += '\n';
        dumpNode(out, node->firstChild, depth + 1);
    }
}

std::string dumpSystem() {
    std::string out;
    if (editor.root) dumpNode(out, editor.root, 0);
    for (const IncludeEntry* e = editor.includeList; e; e = e->next)
        out += std::string("include ") + (e->isBaseCard ? "$" : "+") + e->name + " " + e->title + "\n";
    out += "base " + editor.baseCardName + " carding " + std::to_string(editor.cardingPresent) + " clean " +
           std::to_string(editor.clean) + "\n";
    if (carding) {
        for (const LeadHolding* table : carding->leadTables)
            for (const LeadHolding* h = table; h; h = h->next)
                out += std::to_string(h->choice);
        for (const auto& kind : carding->signals)
            for (const auto& situation : kind)
                for (int method : situation)
                    out += ' ' + std::to_string(method);
        out += std::string(" [") + carding->description + "]\n";
    }
    return out;
}

bool hasGenericNode(const CallNode* node) {
    for (const CallNode* c = node->firstChild; c; c = c->nextSibling)
        if (c->generic || hasGenericNode(c)) return true;
    return false;
}

// A fresh system, as File > New leaves it.
void freshSystem() {
    resetHistory();
    newSystem();
    editor.baseCardName.clear();
    editor.cardingPresent = 0;
    editor.clean = 1;
}

std::string written() {
    std::string text;
    writeSystemText(text);
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        resetCardingAgreements();
        editor.quietLoad = 1;
        editor.dataDir = dataDirectory().string();
        return true;
    }();
    (void)ready;
    if (size == 0) return 0;
    const std::uint8_t flags = data[0];
    std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::vector<std::string_view> parts;
    while (parts.size() < 3) {
        std::size_t at = rest.find(kSeparator);
        if (at == std::string_view::npos) break;
        parts.push_back(rest.substr(0, at));
        rest.remove_prefix(at + kSeparator.size());
    }
    parts.push_back(rest);
    parts.resize(4);

    const char* end = flags & kLinesEndInLf ? "\n" : "\r\n";
    auto withIncludes = [end](std::string_view text, bool convention, bool card) {
        std::string out;
        if (convention) out += std::string("+conv.bss") + end;
        if (card) out += std::string("$card.bss") + end;
        return out + std::string(text);
    };
    const fs::path& dir = dataDirectory();
    const fs::path top = dir / "top.bss", merged = dir / "merged.bss", saved = dir / "saved.bss";
    writeFile(top, withIncludes(parts[0], flags & kTopIncludesConvention, flags & kTopIncludesCard));
    std::error_code ignored;
    fs::remove(dir / "conventions" / "conv.bss", ignored);
    fs::remove(dir / "conventions" / "CONV.BSS", ignored);
    writeFile(dir / "conventions" / (flags & kConventionInOtherCase ? "CONV.BSS" : "conv.bss"), parts[1]);
    writeFile(dir / "convcards" / "default convcards" / "card.bss", parts[2]);
    writeFile(merged, withIncludes(parts[3], flags & kMergedIncludesConvention, flags & kMergedIncludesCard));

    freshSystem();
    if (!loadSystemFile(top.string(), false)) freshSystem(); // what File > New does after a failed load
    editor.current = editor.root->lastChild ? editor.root->lastChild : editor.root;
    editor.copySource = editor.root->firstChild;

    const std::string before = dumpSystem();
    if (!mergeSystemFile(merged.string())) {
        if (dumpSystem() != before) __builtin_trap();
    } else {
        // One Undo takes the whole merge back, and Redo makes it again.
        const std::string after = dumpSystem();
        if (!undoEdit() || dumpSystem() != before) __builtin_trap();
        if (!redoEdit() || dumpSystem() != after) __builtin_trap();
    }

    const bool generic = hasGenericNode(editor.root);
    const std::string first = written();
    writeFile(saved, first);
    freshSystem();
    if (!loadSystemFile(saved.string(), false)) __builtin_trap();
    const std::string second = written();
    // Generic nodes are written as ordinary ones, so only a system without them comes back
    // as it was; the second save is a fixed point in any case.
    if (!generic && second != first) __builtin_trap();
    writeFile(saved, second);
    freshSystem();
    if (!loadSystemFile(saved.string(), false) || written() != second) __builtin_trap();
    return 0;
}
