// The other system shapes of the benchmarks, beside the benchmark system of
// benchmark_system.h, each always the same for the same arguments:
// - real-looking: descriptions of 60 to 170 characters, some with UTF-8 (suit symbols,
//   accented letters, dashes) and some of several lines, qualifiers on about one call in
//   eight (some UTF-8), calls with two to four variants, some dealer and vulnerability
//   conditions; written depth first, as a save writes it;
// - the same lines in random order;
// - variants of one call with random UTF-8 qualifiers, unique, of 1 to 50 bytes;
// - convention files of a few dozen lines each, a system that includes them all, and one
//   file that holds the same calls as its own.
#pragma once

#include "files/writer.h"
#include "model/call_node.h"
#include "model/editor_state.h"

#include <algorithm>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace shapes {

inline const char* const kUtf8Pieces[] = {
    "\u2660", "\u2665", "\u2666", "\u2663", "\u00e9", "\u00e8", "\u00fc", "\u00f6", "\u00f1", "\u00df",
    "\u2013", "\u2014", "\u2265", "\u2264", "\u00bd", "\u201c", "\u201d", "\u00b0", "\u00e5", "\u00e7"};

inline std::string sentence(std::mt19937& rng, std::size_t lo, std::size_t hi, bool utf8) {
    static const char* const words[] = {
        "natural", "forcing", "one",      "round",      "shows",     "five",   "four",     "cards",
        "in",      "the",     "suit",     "opener",     "responder", "denies", "a",        "major",
        "stopper", "invites", "game",     "slam",       "interest",  "relay",  "asks",     "for",
        "shape",   "points",  "balanced", "unbalanced", "singleton", "void",   "with",     "support",
        "partner", "rebid",   "transfer", "puppet",     "control",   "cue",    "bid",      "values",
        "minimum", "maximum", "range",    "hcp",        "fit",       "length", "strength", "weak"};
    std::uniform_int_distribution<std::size_t> target(lo, hi);
    std::uniform_int_distribution<int> word(0, static_cast<int>(std::size(words)) - 1);
    std::uniform_int_distribution<int> piece(0, static_cast<int>(std::size(kUtf8Pieces)) - 1);
    std::uniform_int_distribution<int> percent(0, 99);
    const std::size_t length = target(rng);
    std::string s;
    while (s.size() < length) {
        if (!s.empty()) s += percent(rng) < 4 ? ", " : " ";
        if (utf8 && percent(rng) < 12) s += kUtf8Pieces[piece(rng)];
        s += words[word(rng)];
    }
    // Cut back to the length without splitting a UTF-8 sequence.
    std::size_t cut = std::min(s.size(), hi);
    while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80)
        --cut;
    s.resize(cut);
    return s;
}

// A tree of `lines` defined calls under the root of the open system, real-looking.
inline void buildRealLooking(int lines, unsigned seed, int maxDepth = 10) {
    std::mt19937 rng(seed);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    struct Entry {
        CallNode* node;
        int depth;
    };
    std::vector<Entry> open{{editor.root, 0}};
    int made = 0;
    while (made < lines) {
        Entry at = open[static_cast<std::size_t>(pick(0, static_cast<int>(open.size()) - 1))];
        CallDefinition def;
        if (pick(0, 9) < 8) {
            def.level = pick(1, 7);
            def.strain = pick(0, 4);
        } else {
            def.strain = pick(kCallPass, kCallRedouble);
        }
        const int variants = pick(0, 9) == 0 ? pick(2, 4) : 1;
        for (int v = 0; v < variants && made < lines; ++v) {
            std::string qualifier;
            if (variants > 1 || pick(0, 7) == 0) qualifier = sentence(rng, 3, 20, pick(0, 2) == 0);
            bool taken = false;
            for (CallNode* c = at.node->firstChild; c && !taken; c = c->nextSibling)
                taken = c->level == def.level && c->strain == def.strain && qualifier == c->qualifier;
            if (taken) continue;
            def.qualifier = qualifier;
            def.round = nextRound(at.node);
            def.seat = nextSeat(at.node);
            def.weOpen = at.depth == 0 ? pick(0, 1) : at.node->weOpen;
            def.dealerCondition = at.depth == 0 && pick(0, 19) == 0 ? pick(1, 6) : at.node->dealerCondition;
            def.vulCondition = at.depth == 0 && pick(0, 19) == 0 ? pick(1, 8) : at.node->vulCondition;
            def.disposition = pick(0, 14);
            def.minLength = pick(0, 6);
            def.maxLength = pick(0, 3) == 0 ? 8 : std::max(def.minLength, pick(3, 8));
            def.artificial = pick(0, 4) == 0;
            std::string description = sentence(rng, 60, 170, pick(0, 3) == 0);
            if (pick(0, 9) == 0 && description.size() > 40) description.replace(30, 1, "\r\n");
            def.description = description;
            CallNode* node = createNode(at.node, def);
            ++made;
            if (at.depth + 1 < maxDepth) open.push_back({node, at.depth + 1});
        }
    }
}

inline void writeText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

inline std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find("\r\n", at);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

// The real-looking system of `lines` calls, depth first, to `path`; the tree is freed.
inline std::string makeRealLooking(const std::string& path, int lines, unsigned seed = 77) {
    newSystem();
    setQualifier(editor.root, "Real-looking \u2660 system");
    editor.root->description = "A system as players write it\r\nwith notes on most calls";
    buildRealLooking(lines, seed);
    std::string text;
    writeSystemText(text);
    writeText(path, text);
    freeTree();
    return text;
}

// The lines of `text` in random order.
inline void writeShuffled(const std::string& path, const std::string& text, unsigned seed = 78) {
    std::vector<std::string> lines = splitLines(text);
    std::shuffle(lines.begin(), lines.end(), std::mt19937(seed));
    std::string out;
    for (const std::string& l : lines)
        out += l + "\r\n";
    writeText(path, out);
}

// `count` variants of 1C with random UTF-8 qualifiers, each with a description like the
// benchmark system's.
inline void makeUtf8Variants(const std::string& path, int count, unsigned seed = 79) {
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> piece(0, static_cast<int>(std::size(kUtf8Pieces)) - 1);
    std::uniform_int_distribution<int> ascii('a', 'z');
    std::uniform_int_distribution<int> parts(1, 16);
    std::uniform_int_distribution<int> percent(0, 99);
    std::set<std::string> seen;
    std::ofstream out(path, std::ios::binary);
    while (static_cast<int>(seen.size()) < count) {
        std::string q;
        const int n = parts(rng);
        for (int i = 0; i < n; ++i) {
            std::string next = percent(rng) < 40 ? std::string(kUtf8Pieces[piece(rng)])
                                                 : std::string(1, static_cast<char>(ascii(rng)));
            if (q.size() + next.size() > 50) break;
            q += next;
        }
        if (q.empty() || !seen.insert(q).second) continue;
        out << "001C{" << q << "}=NYYYYYY508Variant " << seen.size()
            << " of one club, with a description as long as the others have\r\n";
    }
}

// `count` convention files of `linesEach` calls under `dir`/conventions, the system
// `dir`/includes.bss that includes them all, and `dir`/together.bss that holds the same
// calls as its own (each convention's lines in turn, as if one file had been written).
inline void makeConventions(const std::string& dir, int count, int linesEach, unsigned seed = 80) {
    std::string includes = "*00{Conventions}=NYYYYYYA system of many conventions\r\n";
    std::string together = includes;
    for (int i = 0; i < count; ++i) {
        newSystem();
        const std::string name = "Convention " + std::to_string(i);
        setQualifier(editor.root, name);
        buildRealLooking(linesEach, seed + static_cast<unsigned>(i), 6);
        std::string text;
        writeSystemText(text);
        freeTree();
        char file[32];
        std::snprintf(file, sizeof file, "c%05d.bss", i);
        writeText(dir + "/conventions/" + file, text);
        includes += std::string("+") + file + "\r\n";
        std::vector<std::string> lines = splitLines(text);
        for (std::size_t k = 1; k < lines.size(); ++k)
            together += lines[k] + "\r\n";
    }
    writeText(dir + "/includes.bss", includes);
    writeText(dir + "/together.bss", together);
}

} // namespace shapes
