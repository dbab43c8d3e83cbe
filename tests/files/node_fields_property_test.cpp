// Hostile call lines, as long and as deep as a line can be, with every digit a field takes:
// each defined node holds exactly what its line says, and the round and seat its depth gives.
#include "files_fixture.h"

#include "files/system_format.h"

#include <random>
#include <vector>

namespace {

struct Observed {
    int lines = 0;
    int deepest = 0;
    std::vector<std::string> faults;
};
Observed* gObserved = nullptr;

void observe(CallNode* node, bool applied, const CallLine& line, const std::string&, int lineNumber) {
    Observed& o = *gObserved;
    ++o.lines;
    auto fault = [&](const std::string& what) {
        o.faults.push_back("line " + std::to_string(lineNumber) + ": " + what);
    };
    // Round and seat counted in plain ints from the root down.
    int round = kRootRound, seat = kRootSeat;
    for (std::size_t i = 0; i < line.path.size(); ++i) {
        if (seat == 4) ++round;
        seat = seat == 4 ? 1 : seat + 1;
    }
    o.deepest = std::max(o.deepest, round);
    if (node->round != round || node->seat != seat) fault("round or seat");
    if (line.path.empty() || !applied) return;
    const CallToken& call = line.path.back();
    if (node->level != call.level || node->strain != call.strain) fault("call");
    // A generic node is found whatever the side.
    if (node->dealerCondition != line.dealer || node->vulCondition != line.vul ||
        (!node->generic && node->weOpen != line.weOpen) || (line.genericMark && !node->generic))
        fault("keys");
    if (node->artificial != line.artificial ||
        std::string_view(node->outcomes, kOutcomeCount) != std::string_view(line.outcomes, kOutcomeCount))
        fault("marks");
    if (line.definesBid() && node->disposition != line.disposition) fault("disposition");
    if (line.definesBid() && call.strain != kStrainNotrump &&
        (node->minLength != line.minLength || node->maxLength != line.maxLength))
        fault("lengths");
}

std::string hostileLine(std::mt19937& rng) {
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    std::string line;
    if (pick(0, 3) == 0) line += '?';
    if (pick(0, 1)) line += '*';
    line += static_cast<char>('0' + pick(0, 6));
    line += static_cast<char>('0' + pick(0, 8));
    // Up to the longest path a piece can hold: mostly one-letter calls, now and then a bid
    // with a qualifier of up to 50 bytes.
    const int budget =
        pick(0, 3) == 0 ? 925 : pick(1, 60); // with the last call and the fields, at most 990 bytes
    bool bid = false, notrump = false;
    while (static_cast<int>(line.size()) < budget) {
        if (budget > 60 ? pick(0, 49) == 0 : pick(0, 9) == 0) {
            line += static_cast<char>('1' + pick(0, 6));
            int strain = pick(0, 4);
            line += "CDHSN"[strain];
            bid = true;
            notrump = strain == 4;
            if (pick(0, 1)) line += "{" + std::string(static_cast<std::size_t>(pick(0, 50)), 'q') + "}";
        } else {
            line += "PDR"[pick(0, 2)];
            bid = notrump = false;
        }
    }
    line += '=';
    for (int i = 0; i < 1 + kOutcomeCount; ++i)
        line += pick(0, 1) ? 'Y' : 'N';
    if (bid) line += "0123456789ABCDE"[pick(0, 14)];
    if (bid && !notrump) {
        line += static_cast<char>('0' + pick(0, 8));
        line += static_cast<char>('0' + pick(0, 8));
    }
    return line + "\r\n";
}

} // namespace

class NodeFields : public FilesTest {};

TEST_F(NodeFields, EveryLineIsHeldAsItSaysEvenAtTheLongestPath) {
    Observed observed;
    gObserved = &observed;
    setCallLineObserver(observe);
    std::mt19937 rng(16);
    for (int file = 0; file < 12; ++file) {
        std::string text;
        for (int i = 0; i < 200; ++i)
            text += hostileLine(rng);
        newSystem();
        ASSERT_TRUE(readSystemText(text, false, "hostile.bss"))
            << lastLoadFailure().line << ": " << lastLoadFailure().reason;
    }
    setCallLineObserver(nullptr);
    gObserved = nullptr;
    EXPECT_GT(observed.lines, 2000);
    EXPECT_GT(observed.deepest, 220); // a line of about 920 one-letter calls
    for (const std::string& f : observed.faults)
        ADD_FAILURE() << f;
}
