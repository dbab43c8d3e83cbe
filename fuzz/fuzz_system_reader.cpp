// Feeds arbitrary bytes to the system file reader, then checks the writer against it: what
// the writer makes of any tree the reader built must be read back without a rejected line,
// and reading and writing it again gives the same bytes.
#include "files/file_commands.h"
#include "files/loader.h"
#include "files/writer.h"
#include "model/call_node.h"
#include "model/carding.h"
#include "model/editor_state.h"
#include "model/include_list.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

bool hasGenericNode(const CallNode* node) {
    for (const CallNode* c = node->firstChild; c; c = c->nextSibling)
        if (c->generic || hasGenericNode(c)) return true;
    return false;
}

// A fresh system, the text read into it (as an included file when asked), and the result
// written.
void readThenWrite(std::string_view text, bool included, std::string& written, int& accepted) {
    newSystem();
    editor.baseCardName.clear();
    editor.cardingPresent = 0;
    if (included) {
        editor.loadingInclude = addInclude("fuzz.bss", 0);
        accepted = readSystemText(text, true, "fuzz");
        editor.loadingInclude = nullptr;
    } else {
        accepted = readSystemText(text, false, "fuzz");
    }
    writeSystemText(written);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        resetCardingAgreements();
        editor.quietLoad = 1;
        return true;
    }();
    (void)ready;
    if (size == 0) return 0;
    // The first byte chooses between a top-level and an included read.
    bool included = data[0] & 1;
    std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);

    std::string first, second, third;
    int accepted = 0;
    readThenWrite(text, included, first, accepted);
    bool generic = hasGenericNode(editor.root);

    readThenWrite(first, false, second, accepted);
    if (!accepted) __builtin_trap();
    // Generic nodes are written as ordinary ones, so only a file without them comes back as it was.
    if (!included && !generic && accepted && second != first) __builtin_trap();
    readThenWrite(second, false, third, accepted);
    if (!accepted || third != second) __builtin_trap();
    return 0;
}
