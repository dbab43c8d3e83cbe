// The benchmark system shared by the benchmark programs: `lines` call lines, auctions of up
// to 10 calls, a qualifier on about one call in ten, descriptions of about 80 characters,
// always the same for the same count.
#pragma once

#include "files/writer.h"
#include "model/call_node.h"
#include "model/editor_state.h"

#include <fstream>
#include <random>
#include <string>
#include <vector>

// Builds the system under a fresh root and writes it to `path`; the tree stays loaded.
inline void makeBenchmarkSystem(const std::string& path, int lines) {
    std::mt19937 rng(2024);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    newSystem();
    const char* words[] = {"strong", "weak", "relay", "natural", "transfer", "puppet", "control", "asking"};
    const char* phrases[] = {"Natural, five or more cards",
                             "Artificial relay, asks for shape",
                             "Invitational values with a fit",
                             "Game forcing, denies a four-card major",
                             "Shows a stopper in the opponents' suit",
                             "Transfer to the next suit up"};
    struct Entry {
        CallNode* node;
        int depth;
    };
    std::vector<Entry> open{{editor.root, 0}};
    int made = 0;
    while (made < lines) {
        Entry& at = open[static_cast<std::size_t>(pick(0, static_cast<int>(open.size()) - 1))];
        CallDefinition def;
        if (pick(0, 9) < 8) {
            def.level = pick(1, 7);
            def.strain = pick(0, 4);
        } else {
            def.strain = pick(kCallPass, kCallRedouble);
        }
        std::string qualifier = pick(0, 9) == 0 ? words[pick(0, 7)] : "";
        bool taken = false;
        for (CallNode* c = at.node->firstChild; c && !taken; c = c->nextSibling)
            taken = c->level == def.level && c->strain == def.strain && qualifier == c->qualifier;
        if (taken) continue;
        def.qualifier = qualifier;
        def.round = nextRound(at.node);
        def.seat = nextSeat(at.node);
        def.weOpen = at.depth == 0 ? pick(0, 1) : at.node->weOpen;
        def.disposition = pick(1, 14);
        def.minLength = pick(0, 5);
        std::string description =
            std::string(phrases[pick(0, 5)]) + "; see the notes of call " + std::to_string(made);
        while (description.size() < 80)
            description += " and more";
        def.description = description;
        CallNode* node = createNode(at.node, def);
        ++made;
        if (at.depth + 1 < 10) open.push_back({node, at.depth + 1});
    }
    std::string text;
    writeSystemText(text);
    std::ofstream(path, std::ios::binary) << text;
}
