/*
 * Provides the helpers the model tests share: building auctions from short text, printing them
 * back, counting nodes and checking that a tree is sound. The checkers return a description of the
 * first fault met, or an empty string if there is none, so a failed test can say which node is
 * wrong. The fixture gives its tests a new system with an empty log and resets the global state
 * again afterwards.
 */
#include "model_fixture.h"
#include "view/view_state.h"

#include <cstring>
#include <sstream>

namespace {

std::string describe(const CallNode* node) {
    return "node \"" + auctionOf(node) + "\"";
}

// Checks the two ends of the child list first, then walks it and descends into each child before
// moving on.
std::string linkFault(const CallNode* node) {
    // The double negation turns both pointers into truth values, so this is true when exactly one
    // of them is null.
    if (!node->firstChild != !node->lastChild)
        return describe(node) + ": only one of firstChild/lastChild set";
    if (node->firstChild && node->firstChild->prevSibling)
        return describe(node) + ": first child has a prevSibling";
    if (node->lastChild && node->lastChild->nextSibling)
        return describe(node) + ": last child has a nextSibling";
    const CallNode* previous = nullptr;
    for (const CallNode* c = node->firstChild; c; c = c->nextSibling) {
        if (c->parent != node) return describe(c) + ": parent is not the node whose list holds it";
        // Also stops a list that loops back: in A, B, A the second visit to A would have to find B
        // as its prevSibling, but the first visit required null.
        if (c->prevSibling != previous) return describe(c) + ": prevSibling does not match the list";
        if (std::string fault = linkFault(c); !fault.empty()) return fault;
        previous = c;
    }
    // For an empty list both sides are null and the check passes.
    if (previous != node->lastChild) return describe(node) + ": the list does not end at lastChild";
    return "";
}

// Visits a node before its descendants. The root itself is not passed to `check`, so a check may
// read the parent.
template <typename Check> std::string firstFault(const CallNode* node, Check check) {
    for (const CallNode* c = node->firstChild; c; c = c->nextSibling) {
        if (std::string fault = check(c); !fault.empty()) return fault;
        if (std::string fault = firstFault(c, check); !fault.empty()) return fault;
    }
    return "";
}

} // namespace

std::string treeLinkFault(const CallNode* root) {
    if (!root) return "no root";
    if (root->parent || root->nextSibling || root->prevSibling) return "the root has a parent or siblings";
    return linkFault(root);
}

// Seats run from 1 to 4 and the round rises on the wrap: below seat 4 of round 1 comes seat 1 of
// round 2. Parent links are followed here, so they must be right, which treeLinkFault checks.
std::string seatFault(const CallNode* root) {
    if (!root) return "no root";
    return firstFault(root, [](const CallNode* c) -> std::string {
        int seat = c->parent->seat == 4 ? 1 : c->parent->seat + 1;
        int round = c->parent->round + (c->parent->seat == 4 ? 1 : 0);
        if (c->seat != seat || c->round != round) return describe(c) + ": wrong seat or round";
        return "";
    });
}

std::string qualifierFault(const CallNode* root) {
    if (!root) return "no root";
    return firstFault(root, [](const CallNode* c) -> std::string {
        // The limit is in bytes, not characters, and exactly 50 passes.
        if (!c->qualifier || std::strlen(c->qualifier) > 50)
            return describe(c) + ": qualifier over its limit";
        return "";
    });
}

// Calls are separated by white space, so a qualifier in braces cannot contain any. Existing calls
// are reused and missing ones are made; empty text returns `from` itself.
CallNode* play(CallNode* from, std::string_view calls) {
    std::istringstream in{std::string(calls)};
    std::string token;
    CallNode* node = from;
    while (in >> token) {
        std::string qualifier;
        if (auto brace = token.find('{'); brace != std::string::npos) {
            // For 1C{nat} the brace is at 2 and the size is 7, so 3 characters are taken from
            // position 3, without the closing brace.
            qualifier = token.substr(brace + 1, token.size() - brace - 2);
            token.resize(brace);
        }
        // Level 0 marks the calls that are not bids, with strains 1, 2 and 3 for P, X and XX.
        int level = 0, strain = 0;
        if (token == "P")
            strain = 1;
        else if (token == "X")
            strain = 2;
        else if (token == "XX")
            strain = 3;
        else {
            // A bid is one digit and one of the letters CDHSN, whose position is the strain: 2H
            // gives level 2, strain 2.
            level = token[0] - '0';
            strain = static_cast<int>(std::string_view("CDHSN").find(token[1]));
        }
        node = makeCall(node, level, strain, qualifier);
        if (!node) {
            // Records the failure without leaving the function, so null is returned for the caller
            // to handle.
            ADD_FAILURE() << "makeCall failed at " << token;
            return nullptr;
        }
    }
    return node;
}

CallNode* play(std::string_view calls) {
    return play(editor.root, calls);
}

// Makes a new node even if an equal child exists, unlike `play`. callAfter takes the vulnerability
// before the dealer, the reverse of the order here.
CallNode* addCall(CallNode* parent, int level, int strain, std::string_view qualifier, int dealer, int vul) {
    CallNode* node =
        createNode(parent, callAfter(parent, level, strain, vul, dealer, editor.weOpen, qualifier));
    EXPECT_NE(node, nullptr);
    return node;
}

std::vector<CallNode*> children(const CallNode* node) {
    std::vector<CallNode*> out;
    for (CallNode* c = node->firstChild; c; c = c->nextSibling)
        out.push_back(c);
    return out;
}

std::string auctionOf(const CallNode* node) {
    std::vector<const CallNode*> calls;
    // Climbs to the root, putting each call in front of those below it. The root has no parent and
    // is left out, so it gives an empty string.
    for (; node && node->parent; node = node->parent)
        calls.insert(calls.begin(), node);
    std::string out;
    for (const CallNode* c : calls) {
        if (!out.empty()) out += ' ';
        if (c->level == 0)
            out += c->strain == 1 ? "P" : c->strain == 2 ? "X" : "XX";
        else
            out += std::to_string(c->level) + "CDHSN"[c->strain];
        if (c->qualifier[0]) out += std::string("{") + c->qualifier + "}";
    }
    return out;
}

std::string rememberedPath() {
    const CallNode* node = editor.root;
    for (;;) {
        const CallNode* next = nullptr;
        // Stops at the first marked child, so with several marked siblings the earliest one is
        // followed.
        for (const CallNode* c = node->firstChild; c && !next; c = c->nextSibling)
            if (c->onPath) next = c;
        if (!next) return auctionOf(node);
        node = next;
    }
}

int countNodes(const CallNode* root) {
    // Starts at 1 for the node itself, so a lone root counts as 1.
    int n = 1;
    for (const CallNode* c = root->firstChild; c; c = c->nextSibling)
        n += countNodes(c);
    return n;
}

// Leaves the mark of the starting node as it is.
static void clearMarksBelow(CallNode* node) {
    for (CallNode* c = node->firstChild; c; c = c->nextSibling) {
        c->onPath = 0;
        clearMarksBelow(c);
    }
}

void clearMarks() {
    clearMarksBelow(editor.root);
}

void ModelTest::SetUp() {
    resetEditorState();
    resetViewState();
    // Comes before newSystem, so a limit left by an earlier test cannot affect the creation of the
    // root.
    limitNodeAllocations(-1);
    newSystem();
    // Done last, so the log a test reads holds nothing from the set-up.
    fake.clearLog();
}

void ModelTest::TearDown() {
    limitNodeAllocations(-1);
    resetEditorState();
    resetViewState();
}
