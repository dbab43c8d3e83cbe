// The value domains of a call: encoding of calls, seats and rounds, dispositions, and the
// dealer and vulnerability conditions. Every other file takes these names from here.
#pragma once

#include <array>
#include <string_view>

// Calls are (level, strain). Level 0 with strain 0 is the root only; level 0 with strains
// 1..3 is Pass, Double, Redouble; levels 1..7 with strains 0..4 are the bids C D H S N.
constexpr int kStrainClubs = 0;
constexpr int kStrainDiamonds = 1;
constexpr int kStrainHearts = 2;
constexpr int kStrainSpades = 3;
constexpr int kStrainNotrump = 4;

constexpr int kCallPass = 1;
constexpr int kCallDouble = 2;
constexpr int kCallRedouble = 3;

constexpr int kMaxLevel = 7;

// The strain letters of a bid, by strain.
constexpr std::string_view kStrainLetters = "CDHSN";
// The letters of Pass, Double and Redouble, indexed by strain 1..3 (index 0 unused).
constexpr std::string_view kLevelZeroLetters = "-PDR";

// The suit that a "!" followed by `letter` stands for in a stored text ("!h" is a heart), in
// either case; -1 when the letter marks no suit.
constexpr int markerSuit(char letter) {
    switch (letter) {
    case 'c':
    case 'C':
        return kStrainClubs;
    case 'd':
    case 'D':
        return kStrainDiamonds;
    case 'h':
    case 'H':
        return kStrainHearts;
    case 's':
    case 'S':
        return kStrainSpades;
    default:
        return -1;
    }
}

// Bid rank: level * 10 + strain, 1C = 10 up to 7NT = 74.
constexpr int bidRank(int level, int strain) {
    return level * 10 + strain;
}

// The root stands at round 1, seat 3, so the first call of an auction comes from seat 4.
constexpr int kRootRound = 1;
constexpr int kRootSeat = 3;
// Continuations are offered up to round 12, seat 4.
constexpr int kLastOfferedRound = 12;

// Lengths promised in the strain; 8 means no upper limit.
constexpr int kNoUpperLength = 8;

// Limits of the texts of a node.
constexpr int kQualifierLimit = 50;          // what every writer keeps a qualifier to
constexpr int kQualifierBuffer = 53;         // the node's field, 52 characters and a zero
constexpr int kDialogDescriptionLimit = 499; // a description typed in the dialog
constexpr int kFileDescriptionLimit = 503;   // a description read from a file

constexpr int kDispositionCount = 15;
inline constexpr std::array<std::string_view, kDispositionCount> kDispositionNames = {
    "No agreement", "Signoff",         "Non-forcing", "Constructive", "Invitational",
    "Forcing",      "Forcing to game", "Slam try",    "Control bid",  "Preemptive",
    "Transfer",     "Puppet",          "Relay",       "Asking bid",   "Asking bid response",
};

// Dealer conditions, the items of the dealer box.
constexpr int kDealerConditionCount = 7;
constexpr int kDealerAny = 0;
constexpr int kDealerOneOrTwo = 5;
constexpr int kDealerThreeOrFour = 6;
inline constexpr std::array<std::string_view, kDealerConditionCount> kDealerConditionNames = {
    "Any", "1", "2", "3", "4", "1 or 2", "3 or 4",
};

// Vulnerability conditions, the items of the vulnerability box.
constexpr int kVulConditionCount = 9;
constexpr int kVulAny = 0;
inline constexpr std::array<std::string_view, kVulConditionCount> kVulConditionNames = {
    "Any",        "None Vul", "Only We Vul",  "Only They Vul", "Both vul",
    "We not vul", "We vul",   "They not vul", "They vul",
};

// One side's part of a vulnerability condition.
enum class VulPart { NotVulnerable, Vulnerable, Either };

struct VulSplit {
    VulPart ours;
    VulPart theirs;
};

// Every vulnerability value split into (our side, their side); values outside the table
// split into (either, either).
constexpr VulSplit splitVulnerability(int value) {
    constexpr VulPart N = VulPart::NotVulnerable, V = VulPart::Vulnerable, E = VulPart::Either;
    constexpr VulSplit table[kVulConditionCount] = {
        {E, E}, {N, N}, {V, N}, {N, V}, {V, V}, {N, E}, {V, E}, {E, N}, {E, V},
    };
    if (value < 0 || value >= kVulConditionCount) return {E, E};
    return table[value];
}

// The outcomes field: Clubs, Diamonds, Hearts, Spades, Notrump, Defend undoubled.
constexpr int kOutcomeCount = 6;
constexpr const char* kAllOutcomes = "YYYYYY";
