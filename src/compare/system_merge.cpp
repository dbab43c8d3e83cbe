/*
 * Merges their changes into our tree in place, deciding each call and each carding value by
 * comparing base, ours and theirs. mergeSystems first walks the three trees side by side with a
 * CallMerge, then merges the carding, then the include list. Calls and carding add to one conflict
 * list and keep our version on a conflict; include lines are settled without conflicts. Base and
 * theirs are only read, and the nodes named by conflicts belong to our tree.
 */
#include "compare/system_merge.h"

#include "compare/aligned_calls.h"
#include "compare/call_words.h"
#include "model/call_node.h"
#include "model/carding.h"
#include "model/include_list.h"
#include "platform/text.h"

#include <algorithm>
#include <optional>

namespace {

// Equal when neither side has the call, or both have it with the same meaning. The meaning is
// looked at only when both are present, so null nodes are not compared.
bool sameCall(const CallNode* a, bool inA, const CallNode* b, bool inB) {
    return inA == inB && (!inA || sameMeaning(a, b));
}

// Gives `to` the meaning of `from` (a call of the other tree with the same key).
void takeMeaning(CallNode* to, const CallNode* from) {
    copyMeaning(to, from);
    if (std::string_view(to->qualifier) != from->qualifier) setQualifier(to, from->qualifier);
}

// Takes the meaning away: a save writes no line for the call (its path stays while calls
// below it are defined).
void dropMeaning(CallNode* node) {
    node->disposition = 0;
    node->minLength = 0;
    node->maxLength = kNoUpperLength;
    node->artificial = 0;
    setOutcomes(node, kAllOutcomes);
    node->description.clear();
}

// One side's version of a call in a conflict; the root's is its name and summary.
std::string sideText(const CallNode* node) {
    if (!node->isRoot()) return meaningText(node);
    return "name " + quotedText(node->qualifier) + ", summary " + quotedText(node->description.view());
}

// Decides one call per visit and remembers the path to it by depth. An object serves a single
// walk, in which parents must come before their children.
class CallMerge {
  public:
    explicit CallMerge(std::vector<MergeConflict>& conflicts) : conflicts_(conflicts) {}

    void visit(const std::array<const CallNode*, 3>& nodes, std::size_t depth) {
        if (merged_.size() <= depth) {
            merged_.resize(depth + 1);
            theirs_.resize(depth + 1);
        }
        // Our tree becomes the merged one; its nodes are ours to change.
        merged_[depth] = const_cast<CallNode*>(nodes[1]);
        theirs_[depth] = nodes[2];
        const CallNode* b = nodes[0];
        const CallNode* o = nodes[1];
        const CallNode* t = nodes[2];
        const bool inB = isComparedCall(b, false), inO = isComparedCall(o, false),
                   inT = isComparedCall(t, false);
        // Must come first: a change made alike on both sides differs from base twice and would
        // otherwise end as a conflict.
        if (sameCall(o, inO, t, inT)) return;
        // Ours equals base here while theirs does not, for instance maximum length 8, 8 and 4: the
        // result is 4.
        if (sameCall(b, inB, o, inO)) {
            // Only their side changed the call.
            if (inT) {
                if (CallNode* node = ours(depth)) takeMeaning(node, t);
            } else {
                // Our node exists: theirs lacks the call and ours differs from theirs, so ours
                // must have it.
                dropMeaning(merged_[depth]);
            }
            return;
        }
        if (sameCall(b, inB, t, inT)) return; // only our side changed it
        MergeConflict c;
        c.subject = callLabel(o ? o : t ? t : b);
        c.ours = inO ? sideText(o) : "removed";
        c.theirs = inT ? sideText(t) : "removed";
        // Climbs from the call to the nearest node our tree has. At depth 3 with nodes only at 0
        // and 1 it tries 3 and 2, then stops at 1; testing before the decrement lets 0 be tried
        // too.
        for (std::size_t d = depth + 1; d-- > 0 && !c.node;)
            c.node = merged_[d];
        conflicts_.push_back(std::move(c));
    }

  private:
    // Our node at `depth` on the way to the call visited now, made like theirs where our tree
    // has none (with the ancestors it needs).
    CallNode* ours(std::size_t depth) {
        // Found or made nodes stay in merged_, so later calls under the same ancestor reuse them
        // instead of making duplicates.
        if (merged_[depth]) return merged_[depth];
        CallNode* parent = depth > 0 ? ours(depth - 1) : nullptr;
        const CallNode* like = theirs_[depth];
        if (!parent || !like) return nullptr;
        // Only the place in the auction is copied from theirs. An ancestor we removed and they
        // kept unchanged thus comes back as a bare path, and visit gives meaning just to the call
        // itself.
        CallDefinition def = callAfter(parent, like->level, like->strain, like->vulCondition,
                                       like->dealerCondition, like->weOpen, like->qualifier);
        def.generic = like->generic;
        merged_[depth] = createNode(parent, def);
        return merged_[depth];
    }

    std::vector<MergeConflict>& conflicts_;
    std::vector<CallNode*> merged_;       // by depth: our node on the way to the visited call
    std::vector<const CallNode*> theirs_; // by depth: theirs
};

// One value of the carding agreements on each side; nullopt where a side has no agreements.
template <typename Value>
std::optional<Value> mergeValue(const std::optional<Value>& b, const std::optional<Value>& o,
                                const std::optional<Value>& t, bool& conflict) {
    // A missing value counts as a value of its own. Base 1, ours 1, theirs 2 gives 2; base 1, ours
    // 2, theirs 3 gives 2 and a conflict.
    conflict = false;
    if (o == t || b == t) return o;
    if (b == o) return t;
    conflict = true;
    return o;
}

void mergeCarding(const SystemTree& base, SystemTree& ours, const SystemTree& theirs,
                  std::vector<MergeConflict>& conflicts) {
    auto value = [](const SystemTree& s, auto get) -> std::optional<std::decay_t<decltype(get(s.carding))>> {
        if (!s.cardingPresent) return std::nullopt;
        return get(s.carding);
    };
    // The starting copy supplies any value whose merge comes out empty. If they dropped the
    // agreements and we changed one signal, that signal conflicts and stays, and the rest keep our
    // values.
    CardingValues merged = ours.cardingPresent     ? ours.carding
                           : theirs.cardingPresent ? theirs.carding
                                                   : base.carding;
    bool present = false;
    auto merge = [&](auto get, auto set, const std::string& subject, auto shown) {
        bool conflict = false;
        auto v = mergeValue(value(base, get), value(ours, get), value(theirs, get), conflict);
        if (v) {
            set(merged, *v);
            present = true;
        }
        if (conflict) {
            auto side = [&](const SystemTree& s) {
                return s.cardingPresent ? shown(get(s.carding)) : std::string("no carding agreements");
            };
            conflicts.push_back({subject, side(ours), side(theirs), nullptr});
        }
    };
    for (int table : {kLeadNotrump, kLeadSuits}) {
        std::vector<const BuiltInHolding*> holdings = leadTableHoldings(table);
        for (std::size_t i = 0; i < holdings.size(); ++i) {
            const BuiltInHolding& h = *holdings[i];
            auto get = [table, i](const CardingValues& c) {
                return (table == kLeadNotrump ? c.notrump : c.suits)[i];
            };
            auto set = [table, i](CardingValues& c, int v) {
                (table == kLeadNotrump ? c.notrump : c.suits)[i] = v;
            };
            merge(get, set,
                  std::string("lead ") + (table == kLeadNotrump ? "against notrump" : "against suits") +
                      " from " + ledCardText(h.holding, h.leadCards, 0),
                  [&h](int v) { return ledCardText(h.holding, h.leadCards, v); });
        }
    }
    for (int k = 0; k < 2; ++k)
        for (int s = 0; s < 3; ++s)
            for (int p = 0; p < 3; ++p)
                merge([k, s, p](const CardingValues& c) { return c.signals[k][s][p]; },
                      [k, s, p](CardingValues& c, int v) { c.signals[k][s][p] = v; },
                      "signals " + signalPlace(k, s, p), [](int v) { return signalName(v); });
    merge([](const CardingValues& c) { return c.text; },
          [](CardingValues& c, const std::string& v) { c.text = v; }, "carding text",
          [](const std::string& v) { return quotedText(v); });
    // Stored last, because each merge above reads our carding and its presence as they were.
    ours.carding = merged;
    ours.cardingPresent = present;
}

std::vector<std::string> includeLines(const IncludeEntry* list) {
    std::vector<std::string> out;
    for (const IncludeEntry* e = list; e; e = e->next)
        out.push_back(std::string(e->isBaseCard ? "$" : "+") + e->name);
    return out;
}

bool holds(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Our order leads and their additions follow. Base +x, +y, ours +x, +y, +z and theirs +x, +w give
// +x, +z, +w: +y goes because base has it and theirs does not.
void mergeIncludes(const SystemTree& base, SystemTree& ours, const SystemTree& theirs) {
    const std::vector<std::string> b = includeLines(base.includeList), o = includeLines(ours.includeList),
                                   t = includeLines(theirs.includeList);
    std::vector<std::string> merged;
    for (const std::string& line : o)
        if (holds(t, line) || !holds(b, line)) merged.push_back(line);
    for (const std::string& line : t)
        if (!holds(o, line) && !holds(b, line)) merged.push_back(line);
    if (merged == o) return;
    SystemTree emptied; // frees our old list
    emptied.includeList = ours.includeList;
    ours.includeList = nullptr;
    ours.baseCardName.clear();
    IncludeEntry** tail = &ours.includeList;
    for (const std::string& line : merged) {
        auto* entry = new IncludeEntry;
        entry->isBaseCard = line[0] == '$';
        copyText(entry->name, std::string_view(line).substr(1), kIncludeNameLimit);
        // Read back from the entry, so both hold the same text after copyText's limit; with
        // several base cards the last one wins.
        if (entry->isBaseCard) ours.baseCardName = entry->name;
        *tail = entry;
        tail = &entry->next;
    }
}

} // namespace

std::vector<MergeConflict> mergeSystems(const SystemTree& base, SystemTree& ours, const SystemTree& theirs) {
    std::vector<MergeConflict> conflicts;
    CallMerge merge(conflicts);
    walkAlignedCalls<3>({base.root, ours.root, theirs.root},
                        [&merge](const std::array<const CallNode*, 3>& nodes, std::size_t depth) {
                            merge.visit(nodes, depth);
                        });
    mergeCarding(base, ours, theirs, conflicts);
    mergeIncludes(base, ours, theirs);
    return conflicts;
}
