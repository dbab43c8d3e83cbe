/*
 * Searches system files for a text and prints the hits. runFindCommand loads the files one after
 * another into the global editor state, records meanwhile which line names each call, then
 * searches the tree from editor.root and joins place, auction and matchText for each match.
 * Matches point into the tree just loaded, so their lines are built before the next load. A file
 * that fails to load is reported on stderr and the rest are still searched.
 */
#include "book/find_command.h"

#include "book/call_text.h"
#include "book/line_sources.h"
#include "files/loader.h"
#include "model/call_node.h"
#include "model/editor_state.h"
#include "model/system_search.h"
#include "platform/text.h"

#include <cstdio>

namespace {

void print(std::FILE* to, std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), to);
}

// The suit markers of a display text as symbols: "!c" and "!C" are ♣, and so on.
std::string withSuitSymbols(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '!' && i + 1 < text.size()) {
            // Setting bit 0x20 folds case: 'C' (0x43) becomes 'c' (0x63), index 0.
            const std::size_t suit = std::string_view("cdhs").find(static_cast<char>(text[i + 1] | 0x20));
            if (suit != std::string_view::npos) {
                out += kSuitSymbols[suit];
                ++i;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

std::string descriptionLine(std::string_view description, int line) {
    std::size_t start = 0;
    for (int i = 0; i < line; ++i) {
        const std::size_t end = description.find("\r\n", start);
        if (end == std::string_view::npos) break;
        start = end + 2;
    }
    const std::size_t end = description.find("\r\n", start);
    return std::string(description.substr(start, end == std::string_view::npos ? end : end - start));
}

// The path a file named by the loader is found at: the system as given, an include (named
// relative to the data directory) under the data directory.
std::string shownPath(const std::string& loaderName, const std::string& system) {
    if (loaderName == system || loaderName.empty()) return system;
    return underDataDirectory(loaderName);
}

} // namespace

std::string matchText(const SearchMatch& match) {
    const CallNode* node = match.node;
    if (match.field == MatchField::Qualifier)
        return "{" + withSuitSymbols(toDisplayText(node->qualifier)) + "}";
    return withSuitSymbols(toDisplayText(descriptionLine(node->description.view(), match.line)));
}

int runFindCommand(std::string_view text, const std::vector<std::string>& systems) {
    bool matched = false;
    bool trouble = false;
    for (const std::string& system : systems) {
        LineSources sources;
        startRecording(sources);
        newSystem();
        editor.clean = 1;
        const bool loaded = loadSystemFile(system, false);
        // Recording stops before the result is looked at, because the recorder keeps a pointer to
        // `sources`, which dies with this pass of the loop, also on the `continue` below.
        stopRecording();
        if (!loaded) {
            const LoadFailure& f = lastLoadFailure();
            std::string line = f.file.empty() ? system : shownPath(f.file, system);
            if (f.line > 0) line += ":" + std::to_string(f.line);
            line += ": " + (f.reason.empty() ? std::string("Error opening file.") : f.reason);
            print(stderr, "vantrel: " + line + "\n");
            trouble = true;
            continue;
        }
        std::string out;
        for (const SearchMatch& m : findInSystem(editor.root, text)) {
            matched = true;
            bool found = false;
            const NodeSource source = sources.find(m.node, &found);
            // A call with no recorded line is shown with the system's path alone, without a line
            // number.
            if (found && source.file >= 0 && static_cast<std::size_t>(source.file) < sources.files.size())
                out += shownPath(sources.files[static_cast<std::size_t>(source.file)], system) + ":" +
                       std::to_string(source.line);
            else
                out += system;
            out += ": " + auctionText(m.node) + ": " + matchText(m) + "\n";
        }
        print(stdout, out);
    }
    // A failed load outranks matches: the status is 2 even when other files printed hits.
    if (trouble) return 2;
    return matched ? 0 : 1;
}
