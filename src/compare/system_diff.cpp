/*
 * Lists what differs between two systems and renders that list as plain text or as a web page.
 * compareSystems lets three passes append to one vector, calls first, then carding, then includes.
 * Both renderers start a new heading when the group of a difference is not that of the one before
 * it, so they depend on this order: shuffled differences would repeat headings. Subjects and
 * details are copied text, while the node pointers in a difference lead into the compared trees
 * and hold only as long as those trees do.
 */
#include "compare/system_diff.h"

#include "book/book_html.h"
#include "book/html_text.h"
#include "compare/aligned_calls.h"
#include "compare/call_words.h"
#include "model/call_node.h"
#include "model/carding.h"
#include "model/include_list.h"
#include "platform/text.h"

#include <algorithm>

namespace {

constexpr std::string_view kArrow = " \u2192 ";

std::string joined(const std::vector<std::string>& parts, std::string_view separator) {
    std::string out;
    for (const std::string& p : parts) {
        if (!out.empty()) out += separator;
        out += p;
    }
    return out;
}

// Slot 0 of a step is the first system's node and slot 1 the second's, null where that tree lacks
// the call. One step adds at most one difference.
void compareCalls(const SystemView& first, const SystemView& second, bool withIncludes,
                  std::vector<Difference>& out) {
    std::vector<const CallNode*> nearest; // by depth: the first system's call, or its nearest ancestor
    std::string opening;
    walkAlignedCalls<2>({first.root, second.root},
                        [&](const std::array<const CallNode*, 2>& nodes, std::size_t depth) {
                            const CallNode* a = nodes[0];
                            const CallNode* b = nodes[1];
                            // Only grows, so deeper entries may be left from an earlier branch;
                            // that does no harm, as just this depth and the one above are read,
                            // and this one is overwritten next.
                            if (nearest.size() <= depth) nearest.resize(depth + 1);
                            // Relies on the walk reaching a parent before its children. If the
                            // first system has a call at depth 1 and nothing below, nearest[2]
                            // copies nearest[1] and nearest[3] copies nearest[2], so both lead to
                            // that call.
                            nearest[depth] = a ? a : depth > 0 ? nearest[depth - 1] : nullptr;
                            // Set before the return below, so an opening that is not compared
                            // itself still names the group of the calls under it.
                            if (depth == 1) opening = callLabel(a ? a : b);
                            const bool inFirst = isComparedCall(a, withIncludes);
                            const bool inSecond = isComparedCall(b, withIncludes);
                            // Presence is judged by the flags and not by the pointers: a node can
                            // be there without counting as a compared call.
                            if (!inFirst && !inSecond) return;
                            Difference d;
                            d.area = depth == 0 ? Difference::Area::System : Difference::Area::Call;
                            if (depth > 0) d.opening = opening;
                            d.first = nearest[depth];
                            // Taken from the pointer whatever inSecond says, so even a removed
                            // call can carry a second node.
                            d.second = b;
                            d.subject = callLabel(a ? a : b);
                            if (inFirst && inSecond) {
                                if (sameMeaning(a, b)) return;
                                d.kind = Difference::Kind::Changed;
                                d.detail = joined(meaningChanges(a, b), "; ");
                            } else {
                                d.kind = inSecond ? Difference::Kind::Added : Difference::Kind::Removed;
                                d.detail = meaningText(inSecond ? b : a);
                            }
                            out.push_back(std::move(d));
                        });
}

// Reports each carding value that differs. When just one side has agreements, a single difference
// without detail stands for all of them, as there are no values to set against each other.
void compareCarding(const SystemView& first, const SystemView& second, std::vector<Difference>& out) {
    auto add = [&](Difference::Kind kind, std::string subject, std::string detail) {
        Difference d;
        d.kind = kind;
        d.area = Difference::Area::Carding;
        d.subject = std::move(subject);
        d.detail = std::move(detail);
        d.first = first.root;
        out.push_back(std::move(d));
    };
    if (!first.cardingPresent && !second.cardingPresent) return;
    if (first.cardingPresent != second.cardingPresent) {
        add(second.cardingPresent ? Difference::Kind::Added : Difference::Kind::Removed, "carding agreements",
            {});
        return;
    }
    for (int table : {kLeadNotrump, kLeadSuits}) {
        const int* a = table == kLeadNotrump ? first.carding.notrump : first.carding.suits;
        const int* b = table == kLeadNotrump ? second.carding.notrump : second.carding.suits;
        // Position i in this list is also the index into the value arrays, so both must keep the
        // same order and the list may not be longer than the array.
        std::vector<const BuiltInHolding*> holdings = leadTableHoldings(table);
        for (std::size_t i = 0; i < holdings.size(); ++i) {
            if (a[i] == b[i]) continue;
            const BuiltInHolding& h = *holdings[i];
            add(Difference::Kind::Changed,
                std::string("lead ") + (table == kLeadNotrump ? "against notrump" : "against suits") +
                    " from " + ledCardText(h.holding, h.leadCards, 0),
                ledCardText(h.holding, h.leadCards, a[i]) + std::string(kArrow) +
                    ledCardText(h.holding, h.leadCards, b[i]));
        }
    }
    for (int contract = 0; contract < 2; ++contract)
        for (int situation = 0; situation < 3; ++situation)
            for (int priority = 0; priority < 3; ++priority) {
                int a = first.carding.signals[contract][situation][priority];
                int b = second.carding.signals[contract][situation][priority];
                if (a != b)
                    add(Difference::Kind::Changed, "signals " + signalPlace(contract, situation, priority),
                        signalName(a) + std::string(kArrow) + signalName(b));
            }
    if (first.carding.text != second.carding.text)
        add(Difference::Kind::Changed, "carding text",
            quotedText(first.carding.text) + std::string(kArrow) + quotedText(second.carding.text));
}

// The prefix makes the kind of entry part of the line: the same name as base card and as plain
// include counts as two different lines.
std::vector<std::string> includeLines(const IncludeEntry* list) {
    std::vector<std::string> out;
    for (const IncludeEntry* e = list; e; e = e->next)
        out.push_back(std::string(e->isBaseCard ? "$" : "+") + e->name);
    return out;
}

// Treats the lists as collections in which repeats count. With +x, +x against +x, +y the first +x
// takes index 0, the second finds it taken and is reported removed, and +y, left unmatched, is
// reported added.
void compareIncludes(const SystemView& first, const SystemView& second, std::vector<Difference>& out) {
    std::vector<std::string> a = includeLines(first.includeList);
    std::vector<std::string> b = includeLines(second.includeList);
    // Past this point the lists differ, so if nothing turns out removed or added, only the order
    // can be different.
    if (a == b) return;
    auto add = [&](Difference::Kind kind, std::string subject, std::string detail) {
        Difference d;
        d.kind = kind;
        d.area = Difference::Area::Includes;
        d.subject = toDisplayText(subject);
        d.detail = toDisplayText(detail);
        d.first = first.root;
        out.push_back(std::move(d));
    };
    // Each line of one list is matched with one equal line of the other.
    std::vector<bool> matched(b.size(), false);
    bool removed = false, added = false;
    for (const std::string& line : a) {
        // The predicate sees only the string, so i tracks its position in b; stepping it left of
        // && moves it on for lines already matched too.
        auto it = std::find_if(b.begin(), b.end(), [&, i = std::size_t{0}](const std::string& x) mutable {
            return !matched[i++] && x == line;
        });
        if (it == b.end()) {
            add(Difference::Kind::Removed, line, {});
            removed = true;
        } else {
            matched[static_cast<std::size_t>(it - b.begin())] = true;
        }
    }
    for (std::size_t i = 0; i < b.size(); ++i)
        if (!matched[i]) {
            add(Difference::Kind::Added, b[i], {});
            added = true;
        }
    // The same lines in another order: a later include redefines what an earlier one did.
    if (!removed && !added)
        add(Difference::Kind::Changed, "order", joined(a, ", ") + std::string(kArrow) + joined(b, ", "));
}

// These words also serve as the class names in the page's style rules, so the two must change
// together.
std::string_view kindWord(Difference::Kind kind) {
    switch (kind) {
    case Difference::Kind::Added:
        return "added";
    case Difference::Kind::Removed:
        return "removed";
    default:
        return "changed";
    }
}

// The heading a difference is listed under.
std::string groupOf(const Difference& d) {
    switch (d.area) {
    case Difference::Area::System:
        return "system";
    case Difference::Area::Call:
        return d.opening;
    case Difference::Area::Carding:
        return "carding";
    default:
        return "includes";
    }
}

} // namespace

std::string Difference::text() const {
    std::string out = std::string(kindWord(kind)) + " " + subject;
    if (!detail.empty()) out += ": " + detail;
    return out;
}

std::vector<Difference> compareSystems(const SystemView& first, const SystemView& second, bool withIncludes) {
    std::vector<Difference> out;
    compareCalls(first, second, withIncludes, out);
    compareCarding(first, second, out);
    compareIncludes(first, second, out);
    return out;
}

std::string diffReport(const std::vector<Difference>& differences, const std::string& firstName,
                       const std::string& secondName) {
    std::string out = "--- " + firstName + "\n+++ " + secondName + "\n";
    if (differences.empty()) return out + "no differences\n";
    std::string group;
    // Needed beside the group comparison: a first group with an empty name would equal the initial
    // empty string and get no heading.
    bool first = true;
    for (const Difference& d : differences) {
        std::string g = groupOf(d);
        if (first || g != group) {
            out += g + ":\n";
            group = g;
            first = false;
        }
        out += "  " + d.text() + "\n";
    }
    return out;
}

std::string diffPage(const std::vector<Difference>& differences, const std::string& firstName,
                     const std::string& secondName) {
    std::string out = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\"/>\n<title>";
    appendEscaped(out, toDisplayText(firstName) + " \u2192 " + toDisplayText(secondName));
    out += " \u2013 comparison</title>\n<style>";
    out += kBookStyleSheet;
    out += "td.kind { width: 10%; padding: 1.4mm 3mm 1.4mm 0; border-top: 1px solid #c8cdd8; font-weight: "
           "bold; }\n"
           "td.change { padding: 1.4mm 0; border-top: 1px solid #c8cdd8; }\n"
           ".added { color: #1d6b2a; } .removed { color: #c8102e; } .changed { color: #2d3a5a; }\n";
    out += "</style>\n</head>\n<body>\n<h1>Comparison</h1>\n<p class=\"summary\">";
    appendEscaped(out, toDisplayText(firstName));
    out += " \u2192 ";
    appendEscaped(out, toDisplayText(secondName));
    out += "</p>\n";
    if (differences.empty()) out += "<p class=\"empty\">No differences.</p>\n";
    std::string group;
    bool open = false;
    for (const Difference& d : differences) {
        std::string g = groupOf(d);
        if (!open || g != group) {
            // A new group first closes the table of the one before; the last table is closed after
            // the loop, and an empty list opens none.
            if (open) out += "</table>\n";
            out += "<h3>";
            appendEscaped(out, g);
            out += "</h3>\n<table class=\"calls\">\n";
            group = g;
            open = true;
        }
        std::string_view kind = kindWord(d.kind);
        out += "<tr><td class=\"kind ";
        out += kind;
        out += "\">";
        out += kind;
        out += "</td><td class=\"auction\">";
        appendEscaped(out, d.subject);
        out += "</td><td class=\"change\">";
        appendEscaped(out, d.detail);
        out += "</td></tr>\n";
    }
    if (open) out += "</table>\n";
    out += "</body>\n</html>\n";
    return out;
}
