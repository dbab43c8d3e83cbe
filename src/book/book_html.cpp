#include "book/book_html.h"

#include "book/call_text.h"
#include "book/html_text.h"
#include "cards/carding_page.h"
#include "model/call_node.h"
#include "model/carding.h"
#include "model/editor_state.h"
#include "model/include_list.h"
#include "platform/large_buffer.h"
#include "platform/text.h"

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

using namespace std::string_view_literals;

namespace {

constexpr const char* kBrowserStyle = R"css(
@page { size: A4; margin: 16mm 14mm; }
body { font-family: "Liberation Sans", Arial, sans-serif; font-size: 10.5pt; color: #111;
       margin: 0 auto; padding: 8mm; max-width: 190mm; }
@media print { body { padding: 0; max-width: none; } a { color: inherit; text-decoration: none; } }
h1 { font-size: 24pt; margin: 0 0 3mm; }
h2 { font-size: 16pt; margin: 8mm 0 3mm; padding-bottom: 1mm; border-bottom: 2px solid #2d3a5a; color: #2d3a5a; }
h2.chapter { break-before: page; page-break-before: always; }
h3 { font-size: 12.5pt; margin: 6mm 0 1.5mm; break-after: avoid; page-break-after: avoid; }
p.summary { font-size: 12pt; margin: 0 0 6mm; }
p.empty { color: #555; font-style: italic; }
table { border-collapse: collapse; }
table.toc td { padding: 1mm 3mm 1mm 0; vertical-align: top; }
table.toc td.chapter { font-weight: bold; white-space: nowrap; }
table.toc a { margin-right: 2.5mm; }
table.calls { width: 100%; }
tr { break-inside: avoid; page-break-inside: avoid; }
td { vertical-align: top; }
table.calls td.auction { width: 32%; padding: 1.4mm 3mm 1.4mm 0; font-weight: bold; border-top: 1px solid #c8cdd8; }
table.calls td.variant { padding: 1.4mm 2mm; border-top: 1px solid #c8cdd8; border-left: 3px solid #d5dae5; }
.red { color: #c8102e; }
.disposition { font-weight: bold; }
.qualifier { font-style: italic; color: #1f3f99; }
.label { font-size: 8pt; padding: 0 1.2mm; border: 1px solid #8a93b0; border-radius: 3px;
         background: #eef1f8; color: #2d3a5a; white-space: nowrap; }
.via { font-size: 8.5pt; font-weight: normal; font-style: italic; color: #1f3f99; }
.desc { margin-top: 0.5mm; }
table.leads td, table.signals td { padding: 0.4mm 4mm 0.4mm 0; }
table.leads th, table.signals th { text-align: left; padding: 1mm 4mm 1mm 0; background: #e4e8f2; }
span.led { font-weight: bold; border: 1px solid #333; border-radius: 3px; padding: 0 1px; background: #fff6c8; }
p.carding { white-space: normal; }
)css";

// Qt's rich text knows fewer properties; the same classes, kept to what it lays out. The PDF
// writer places the pieces on the pages itself.
constexpr const char* kPrintStyle = R"css(
body { font-family: "Liberation Sans"; font-size: 10pt; color: #111111; }
h1 { font-size: 22pt; margin-top: 0; }
h2 { font-size: 16pt; color: #2d3a5a; margin-top: 0; }
h3 { font-size: 12pt; margin-top: 10px; margin-bottom: 2px; }
p.summary { font-size: 12pt; }
p.empty { color: #555555; font-style: italic; }
.red { color: #c8102e; }
.disposition { font-weight: bold; }
.qualifier { font-style: italic; color: #1f3f99; }
.label { font-size: 8pt; background-color: #e4e8f2; color: #2d3a5a; }
.via { font-size: 8pt; font-weight: normal; font-style: italic; color: #1f3f99; }
span.led { font-weight: bold; background-color: #fff0a0; }
th { background-color: #e4e8f2; text-align: left; }
)css";

// What stands between the facts of a call, and between its qualifier and condition labels:
// an em space and an en space, which neither a browser nor Qt's rich text (which knows no
// margins of inline text) folds into one blank.
constexpr std::string_view kFactGap = "</span>\u00a0\u00a0 ";
constexpr std::string_view kLabelGap = "</span>\u00a0 ";

// Siblings are shown in the order players list calls: Pass, Double, Redouble, then the bids
// from the lowest.
int callOrder(const CallNode* node) {
    return node->level == 0 ? node->strain : 10 + bidRank(node->level, node->strain);
}

// The calls of one included file and the calls on the way to them: for each such call, its
// children that are such calls too, in the order players list them. An appendix is planned
// and written from these alone, so that it costs what its own file holds rather than what
// the whole tree holds.
struct ScopeIndex {
    std::unordered_set<const CallNode*> reached; // the file's calls and every call above them
    std::unordered_map<const CallNode*, std::vector<const CallNode*>> children;
};

// A part of the book: the own system, or one included file.
struct Scope {
    const IncludeEntry* entry = nullptr; // nullptr: the system's own calls
    const ScopeIndex* index = nullptr;   // for an included file: its calls
};

// The chapters by side: where we open, where they open, generic sequences.
enum class Side { WeOpen, TheyOpen, Generic };

bool onSide(const CallNode* opening, Side side) {
    if (opening->generic) return side == Side::Generic;
    return side == (opening->weOpen ? Side::WeOpen : Side::TheyOpen);
}

// An anchor name made of the call's letters: "1C", "2N", "P".
std::string callCode(const CallNode* node) {
    if (node->level == 0)
        return std::string(1, kLevelZeroLetters[static_cast<std::size_t>(node->strain) & 3]);
    return std::string(1, static_cast<char>('0' + node->level)) +
           kStrainLetters[static_cast<std::size_t>(node->strain) % 5];
}

// Sorts children in place by callOrder, keeping the order of equal ones (insertion sort: child
// lists are short, and it needs no memory).
void sortByCall(std::vector<const CallNode*>& v) {
    for (std::size_t i = 1; i < v.size(); ++i) {
        const CallNode* x = v[i];
        const int key = callOrder(x);
        std::size_t j = i;
        for (; j > 0 && callOrder(v[j - 1]) > key; --j)
            v[j] = v[j - 1];
        v[j] = x;
    }
}

// The letters of the appendix with this number from 0: A to Z, then AA, AB and on, as
// columns are named, so that every appendix has a name and an anchor of its own.
std::string appendixLetters(std::size_t number) {
    std::string letters;
    for (std::size_t n = number + 1; n > 0; n = (n - 1) / 26)
        letters.insert(letters.begin(), static_cast<char>('A' + (n - 1) % 26));
    return letters;
}

class BookWriter {
  public:
    BookWriter() = default;
    // A writer that hands its text to `write` as it goes and keeps no pieces.
    explicit BookWriter(const std::function<bool(std::string_view)>& write) : write_(&write) {}

    Book build() {
        book_.title = systemName();
        openings_ = sortedChildren(editor.root, 0);
        indexIncludedCalls();
        std::vector<ChapterPlan> chapters = plan();

        // Most of the book is one row per call: room for them at once, so that the text is
        // never copied while it grows.
        std::string& out = book_.text;
        if (write_) {
            out.reserve(kStreamedChunk * 2);
        } else {
            out.reserve(rows_ * 640 + 65536);
            adviseLargePages(out.data(), out.capacity());
        }
        out += "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\"/>\n<title>";
        appendEscaped(out, book_.title);
        out += " \u2013 system book</title>\n<style>";
        out += kBrowserStyle;
        out += "</style>\n</head>\n<body>\n";

        begin(BookPiece::Kind::Title);
        out += "<h1>";
        appendEscaped(out, book_.title);
        out += "</h1>\n";
        if (!editor.root->description.empty()) {
            out += "<p class=\"summary\">";
            appendMarkedText(out, editor.root->description);
            out += "</p>\n";
        }
        out += "<h2>Contents</h2>\n<table class=\"toc\" cellspacing=\"0\" cellpadding=\"2\">\n";
        for (const ChapterPlan& c : chapters) {
            out += "<tr><td class=\"chapter\"><a href=\"#" + c.id + "\">" + c.title + "</a></td><td>";
            if (c.carding)
                out += "<a href=\"#carding-summary\">Summary</a> <a href=\"#carding-leads\">Leads</a> "
                       "<a href=\"#carding-signals\">Signals</a> ";
            for (const SectionPlan& s : c.sections)
                out += "<a href=\"#" + s.id + "\">" + s.heading + "</a> ";
            out += "</td></tr>\n";
        }
        out += "</table>\n";
        finish();

        for (const ChapterPlan& c : chapters) {
            chapter(c.id, c.title);
            if (c.carding) {
                appendCarding();
                continue;
            }
            if (c.sections.empty())
                block(c.scope.entry ? "<p class=\"empty\">This file adds no calls to the system.</p>\n"
                                    : "<p class=\"empty\">The system defines no calls here.</p>\n");
            for (const SectionPlan& s : c.sections) {
                block("<h3 id=\"" + s.id + "\">" + s.heading + "</h3>\n", BookPiece::Kind::Section);
                out += "<table class=\"calls\">\n";
                columns_ = s.columns;
                prefix_.clear();
                appendGroup(s.openings, 0, s.openings.size(), c.scope, 1);
                out += "</table>\n";
            }
        }
        out += "</body>\n</html>\n";
        flush(0);
        return std::move(book_);
    }

    // False when the writer given refused the text.
    bool written() const { return writeFailed_ == false; }

  private:
    static constexpr std::size_t kStreamedChunk = 4 << 20;

    // Hands the text made so far to the writer once it holds at least `atLeast` bytes.
    void flush(std::size_t atLeast) {
        if (!write_ || book_.text.size() < atLeast || book_.text.empty()) return;
        if (!writeFailed_ && !(*write_)(book_.text)) writeFailed_ = true;
        book_.text.clear();
    }

    struct SectionPlan {
        std::vector<const CallNode*> openings; // the variants of one opening call
        std::string id;
        std::string heading;
        std::size_t columns = 1; // the most variants of one call in the section
    };
    struct ChapterPlan {
        std::string id;
        std::string title;
        Scope scope;
        bool carding = false;
        std::vector<SectionPlan> sections;
    };

    // Which chapters and sections the book has, before any of it is written: the contents
    // come first.
    std::vector<ChapterPlan> plan() {
        std::vector<ChapterPlan> chapters;
        const Side sides[] = {Side::WeOpen, Side::TheyOpen, Side::Generic};
        const char* sideTitles[] = {"We open", "The opponents open", "Generic sequences"};
        const char* sideIds[] = {"we-open", "they-open", "generic"};
        for (int s = 0; s < 3; ++s) {
            ChapterPlan c{sideIds[s], sideTitles[s], Scope{}, false, {}};
            planSections(c, sides[s], sideIds[s]);
            if (sides[s] != Side::Generic || !c.sections.empty()) chapters.push_back(std::move(c));
        }
        if (editor.cardingPresent && carding)
            chapters.push_back(ChapterPlan{"carding", "Defensive carding", Scope{}, true, {}});
        std::size_t number = 0;
        for (const IncludeEntry* e = editor.includeList; e; e = e->next, ++number) {
            const std::string letters = appendixLetters(number);
            ChapterPlan c{
                "appendix-" + letters, "Appendix " + letters + ": ", Scope{e, &scopes_[e]}, false, {}};
            appendIncludeTitle(c.title, e);
            for (int s = 0; s < 3; ++s)
                planSections(c, sides[s], c.id + "-" + sideIds[s]);
            chapters.push_back(std::move(c));
        }
        return chapters;
    }

    // A section per opening call of the side that has a call in the chapter's scope.
    void planSections(ChapterPlan& chapter, Side side, const std::string& idPrefix) {
        // An appendix looks only at the openings of its file and those on the way to its calls.
        const std::vector<const CallNode*>* indexed =
            chapter.scope.index ? indexedChildren(editor.root, chapter.scope) : nullptr;
        if (chapter.scope.index && !indexed) return;
        const std::vector<const CallNode*>& openings = indexed ? *indexed : openings_;
        for (std::size_t i = 0; i < openings.size();) {
            std::size_t j = i;
            while (j < openings.size() && callOrder(openings[j]) == callOrder(openings[i]))
                ++j;
            SectionPlan s;
            for (std::size_t k = i; k < j; ++k)
                if (onSide(openings[k], side)) s.openings.push_back(openings[k]);
            i = j;
            if (s.openings.empty()) continue;
            std::size_t variants = 0;
            for (const CallNode* o : s.openings)
                if (carriesDefinition(o) && inScope(o, chapter.scope)) ++variants;
            s.columns = variants;
            rows_ += variants;
            for (const CallNode* o : s.openings)
                if (!skippedForOwn(o, chapter.scope))
                    s.columns = std::max(s.columns, widestBelow(o, chapter.scope, rows_));
            if (s.columns == 0) continue; // nothing of this opening in scope
            s.id = idPrefix + "-" + callCode(s.openings.front());
            appendAuctionCall(s.heading, s.openings.front(), false);
            chapter.sections.push_back(std::move(s));
        }
    }

    // The most variants in scope that one call has anywhere below `parent` (0 when nothing
    // below it is in scope); counts the calls in scope into `rows`.
    std::size_t widestBelow(const CallNode* parent, const Scope& scope, std::size_t& rows) const {
        int counts[kCallIndexCount] = {};
        std::size_t widest = 0;
        auto count = [&](const CallNode* c) {
            if (!carriesDefinition(c) || !inScope(c, scope)) return;
            ++rows;
            widest = std::max(widest, static_cast<std::size_t>(++counts[callIndex(c)]));
        };
        if (scope.index) {
            // An appendix: only the calls of its file and those on the way to them.
            const std::vector<const CallNode*>* children = indexedChildren(parent, scope);
            if (!children) return 0;
            for (const CallNode* c : *children)
                count(c);
            for (const CallNode* c : *children)
                if (c->firstChild) widest = std::max(widest, widestBelow(c, scope, rows));
            return widest;
        }
        for (const CallNode* c = parent->firstChild; c; c = c->nextSibling) {
            __builtin_prefetch(c->firstChild); // where the walk goes next
            count(c);
        }
        for (const CallNode* c = parent->firstChild; c; c = c->nextSibling)
            if (c->firstChild && !skippedForOwn(c, scope))
                widest = std::max(widest, widestBelow(c, scope, rows));
        return widest;
    }

    static constexpr int kCallIndexCount = 3 + 5 * kMaxLevel;
    // Pass, Double, Redouble, then the bids from 1C: one slot per call.
    static int callIndex(const CallNode* c) {
        int index = c->level == 0 ? (c->strain - 1) & 3 : 3 + (c->level - 1) * 5 + c->strain;
        return index < 0 || index >= kCallIndexCount ? 0 : index;
    }

    // One walk of the tree gathers, for every included file of the list, its calls and the
    // calls on the way to them, in the order of the child lists; each call's list of such
    // children is then put in the order players list calls, as sortedChildren does. The walk
    // also notes where the system's own calls end: the own chapters skip the branches below.
    void indexIncludedCalls() {
        for (const IncludeEntry* e = editor.includeList; e; e = e->next)
            listed_.insert(e);
        if (listed_.empty()) return;
        indexBelow(editor.root);
        for (auto& [entry, index] : scopes_)
            for (auto& [node, children] : index.children)
                std::stable_sort(children.begin(), children.end(), [](const CallNode* a, const CallNode* b) {
                    return callOrder(a) < callOrder(b);
                });
    }

    bool isListedInclude(const CallNode* node) const {
        return node->origin == kOriginIncluded && node->includeEntry && listed_.count(node->includeEntry);
    }

    // Indexes the calls below `parent`, depth first in the order of the child lists; true when
    // one of them is the system's own.
    bool indexBelow(const CallNode* parent) {
        if (parent != editor.root) noteOtherSideLeaders(parent); // a section's openings need no mark
        bool ownBelow = false;
        const std::size_t mark = noOwnBelow_.size();
        for (const CallNode* c = parent->firstChild; c; c = c->nextSibling) {
            bool own = true;
            if (isListedInclude(c)) {
                own = false;
                ScopeIndex& index = scopes_[c->includeEntry];
                // Up from the call to the first one already reached: each parent thus learns its
                // children in the order of its child list.
                for (const CallNode* n = c; n->parent && index.reached.insert(n).second; n = n->parent)
                    index.children[n->parent].push_back(n);
            }
            if (c->firstChild && indexBelow(c)) own = true;
            if (own)
                ownBelow = true;
            else
                noOwnBelow_.push_back(c);
        }
        // Only the highest branches without own calls are kept: this one's parent keeps it
        // when it has none either.
        if (ownBelow || parent == editor.root) {
            for (std::size_t k = mark; k < noOwnBelow_.size(); ++k)
                skipForOwn_.insert(noOwnBelow_[k]);
        }
        noOwnBelow_.resize(mark);
        return ownBelow;
    }

    // Whether the own chapters can leave the branch of `c` out: nothing in it is the system's.
    bool skippedForOwn(const CallNode* c, const Scope& scope) const {
        return !scope.index && !skipForOwn_.empty() && skipForOwn_.count(c);
    }

    // Marks the children of `parent` whose call's first variant in the child list belongs to
    // the other side: an index list that leaves that variant out still heads the row as it.
    void noteOtherSideLeaders(const CallNode* parent) {
        if (!parent->firstChild || !parent->firstChild->nextSibling) return;
        signed char leaderOwn[kCallIndexCount];
        std::fill(std::begin(leaderOwn), std::end(leaderOwn), static_cast<signed char>(-1));
        for (const CallNode* c = parent->firstChild; c; c = c->nextSibling) {
            signed char& own = leaderOwn[callIndex(c)];
            const signed char mine = isOwnSideCall(c) ? 1 : 0;
            if (own < 0) {
                own = mine;
            } else if (own != mine) {
                otherSideLeaders_.insert(c);
            }
        }
    }

    const std::vector<const CallNode*>* indexedChildren(const CallNode* parent, const Scope& scope) const {
        auto found = scope.index->children.find(parent);
        return found == scope.index->children.end() ? nullptr : &found->second;
    }

    static std::string systemName() {
        if (!editor.root->qualifier[0]) return "Untitled system";
        return toDisplayText(editor.root->qualifier);
    }

    // An included file by its system's name, else by its file name without ".bss".
    static void appendIncludeTitle(std::string& out, const IncludeEntry* e) {
        std::string_view name = e->title[0] ? std::string_view(e->title) : std::string_view(e->name);
        if (!e->title[0] && endsWithIgnoringCase(name, ".bss")) name.remove_suffix(4);
        if (e->isBaseCard) out += "the convention card ";
        appendStoredText(out, name);
    }

    void begin(BookPiece::Kind kind) {
        if (write_) return; // a streamed book keeps no pieces
        BookPiece p;
        p.kind = kind;
        p.begin = book_.text.size();
        book_.pieces.push_back(p);
    }

    void finish() {
        if (write_) {
            flush(kStreamedChunk);
            return;
        }
        book_.pieces.back().end = book_.text.size();
    }

    void chapter(const std::string& id, const std::string& title) {
        begin(BookPiece::Kind::Chapter);
        book_.text += "<h2 class=\"chapter\" id=\"" + id + "\">" + title + "</h2>\n";
        finish();
    }

    void block(std::string_view html, BookPiece::Kind kind = BookPiece::Kind::Block) {
        begin(kind);
        book_.text += html;
        finish();
    }

    bool inScope(const CallNode* node, const Scope& scope) const {
        if (scope.entry) return node->origin == kOriginIncluded && node->includeEntry == scope.entry;
        return node->origin != kOriginIncluded || !node->includeEntry || !listed_.count(node->includeEntry);
    }

    // The children of `c` that the scope's part of the book walks, in the order players list
    // them; for the own system all of them, in a list kept for the depth.
    const std::vector<const CallNode*>& childrenInScope(const CallNode* c, const Scope& scope,
                                                        std::size_t depth) {
        if (!scope.index) return sortedChildren(c, depth);
        const std::vector<const CallNode*>* children = indexedChildren(c, scope);
        return children ? *children : kNoChildren;
    }

    // The children of `parent` in the order players list them, in a list kept for the depth.
    const std::vector<const CallNode*>& sortedChildren(const CallNode* parent, std::size_t depth) {
        if (lists_.size() <= depth) lists_.resize(depth + 1);
        std::vector<const CallNode*>& children = lists_[depth];
        children.clear();
        for (const CallNode* c = parent->firstChild; c; c = c->nextSibling) {
            // The rows read each child's description and the walk goes on to its first child:
            // both are asked for from memory now, while the siblings are being sorted.
            __builtin_prefetch(c->description.data());
            __builtin_prefetch(c->firstChild);
            children.push_back(c);
        }
        sortByCall(children);
        return children;
    }

    // The row of one call (its variants in scope side by side), then the continuations of
    // each variant. prefix_ holds the auction before the call.
    void appendGroup(const std::vector<const CallNode*>& siblings, std::size_t from, std::size_t to,
                     const Scope& scope, std::size_t depth) {
        std::size_t variants = 0;
        for (std::size_t k = from; k < to; ++k)
            if (carriesDefinition(siblings[k]) && inScope(siblings[k], scope)) ++variants;
        if (variants) appendRow(siblings, from, to, scope, variants);
        for (std::size_t k = from; k < to; ++k) {
            const CallNode* c = siblings[k];
            if (!c->firstChild || skippedForOwn(c, scope)) continue;
            const std::size_t mark = prefix_.size();
            appendAuctionCall(prefix_, c, true);
            prefix_ += " \u2013 "sv;
            const std::vector<const CallNode*>& children = childrenInScope(c, scope, depth);
            for (std::size_t i = 0; i < children.size();) {
                std::size_t j = i;
                while (j < children.size() && callOrder(children[j]) == callOrder(children[i]))
                    ++j;
                appendGroup(children, i, j, scope, depth + 1);
                i = j;
            }
            prefix_.resize(mark);
        }
    }

    // One call of an auction; the opponents' in parentheses.
    static void appendAuctionCall(std::string& out, const CallNode* c, bool withQualifier,
                                  bool otherSide = false) {
        bool theirs = !isOwnSideCall(c) != otherSide;
        if (theirs) out += '(';
        appendCall(out, c->level, c->strain);
        if (theirs) out += ')';
        if (withQualifier && c->qualifier[0]) {
            out += "<span class=\"via\"> "sv;
            appendStoredText(out, c->qualifier);
            out += "</span>"sv;
        }
    }

    void appendRow(const std::vector<const CallNode*>& siblings, std::size_t from, std::size_t to,
                   const Scope& scope, std::size_t variants) {
        begin(BookPiece::Kind::Row);
        std::string& out = book_.text;
        out += "<tr><td class=\"auction\">"sv;
        out += prefix_;
        // The row's call is written as the first of its variants in the child list has it,
        // even where an appendix's list leaves that variant out.
        appendAuctionCall(out, siblings[from], false, scope.index && otherSideLeaders_.count(siblings[from]));
        out += "</td>"sv;
        std::size_t shown = 0;
        for (std::size_t k = from; k < to; ++k) {
            const CallNode* v = siblings[k];
            if (!carriesDefinition(v) || !inScope(v, scope)) continue;
            out += "<td class=\"variant\""sv;
            if (++shown == variants && columns_ > variants)
                out += " colspan=\"" + std::to_string(columns_ - variants + 1) + "\"";
            out += '>';
            appendVariant(out, v);
            out += "</td>"sv;
        }
        out += "</tr>\n"sv;
        finish();
    }

    static void appendVariant(std::string& out, const CallNode* v) {
        // Qualifier and conditions.
        const bool dealer = v->dealerCondition > 0 && v->dealerCondition < kDealerConditionCount;
        const bool vul = v->vulCondition > 0 && v->vulCondition < kVulConditionCount;
        if (v->qualifier[0] || dealer || vul) {
            out += "<div class=\"head\">"sv;
            if (v->qualifier[0]) {
                out += "<span class=\"qualifier\">"sv;
                appendStoredText(out, v->qualifier);
                out += kLabelGap;
            }
            if (dealer) {
                out += "<span class=\"label\">Dealer "sv;
                out += kDealerConditionNames[v->dealerCondition];
                out += kLabelGap;
            }
            if (vul) {
                out += "<span class=\"label\">"sv;
                out += kVulConditionNames[v->vulCondition];
                out += kLabelGap;
            }
            out += "</div>"sv;
        }

        // The facts, as the call's pop-up shows them.
        out += "<div class=\"facts\">"sv;
        if ((v->isBid() || v->disposition != 0) && v->disposition >= 0 &&
            v->disposition < kDispositionCount) {
            out += "<span class=\"fact disposition\">"sv;
            out += kDispositionNames[v->disposition];
            out += kFactGap;
        }
        if (v->isBid() && v->strain < 4) {
            out += "<span class=\"fact\">"sv;
            appendLengthText(out, v->minLength, v->maxLength);
            appendSuit(out, v->strain);
            if (lengthIsPlural(v->minLength, v->maxLength)) out += 's';
            out += kFactGap;
        }
        if (v->artificial) {
            out += "<span class=\"fact\">Artificial"sv;
            out += kFactGap;
        }
        // The possible contracts only when some are ruled out: most calls allow them all, and
        // the full list on every call would only hide the ones that say something.
        int possible = 0;
        for (int k = 0; k < kOutcomeCount; ++k)
            possible += v->outcomes[k] == 'Y';
        if (possible < kOutcomeCount) {
            out += "<span class=\"fact\">"sv;
            bool any = false;
            for (int k = 0; k < kOutcomeCount; ++k) {
                if (v->outcomes[k] != 'Y') continue;
                if (!any) out += "Contracts: "sv;
                if (k < 4) {
                    appendSuit(out, k);
                } else {
                    out += k == 4 ? (any ? " NT" : "NT") : (any ? " Def" : "Def");
                }
                any = true;
            }
            if (!any) out += "No final contract"sv;
            out += "</span>"sv;
        }
        out += "</div>"sv;

        if (!v->description.empty()) {
            out += "<div class=\"desc\">"sv;
            appendMarkedText(out, v->description);
            out += "</div>"sv;
        }
    }

    // The defensive carding as the carding pages show it: the free text, the opening leads
    // with the led card marked, the signals by contract kind, situation and priority.
    void appendCarding() {
        std::string text = std::string("<h3 id=\"carding-summary\">") + kCardingSummaryTitle +
                           "</h3>\n<p class=\"carding\">";
        appendMarkedText(text, carding->description);
        text += "</p>\n";
        block(text);

        std::string leads = std::string("<h3 id=\"carding-leads\">") + kOpeningLeadsTitle + "</h3>\n";
        leads += "<table class=\"halves\" width=\"100%\" cellspacing=\"0\" cellpadding=\"0\"><tr>";
        for (int t = 0; t < 2; ++t) {
            leads += "<td width=\"50%\"><table class=\"leads\" cellspacing=\"0\" cellpadding=\"2\"><tr><th>";
            leads += kLeadTableHeadings[t];
            leads += "</th></tr>\n";
            for (const LeadHolding* h = carding->leadTables[t]; h; h = h->next) {
                leads += "<tr><td>";
                for (const ShownLeadCard& card : shownLeadCards(*h)) {
                    if (card.led) leads += "<span class=\"led\">";
                    appendEscaped(leads, card.text);
                    if (card.led) leads += "</span>";
                }
                leads += "</td></tr>\n";
            }
            leads += "</table></td>";
        }
        leads += "</tr></table>\n";
        block(leads);

        std::string signals = std::string("<h3 id=\"carding-signals\">") + kDefensiveSignalsTitle + "</h3>\n";
        signals += "<table class=\"halves\" width=\"100%\" cellspacing=\"0\" cellpadding=\"0\"><tr>";
        for (int c = 0; c < 2; ++c) {
            signals += "<td width=\"50%\"><table class=\"signals\" cellspacing=\"0\" cellpadding=\"2\">\n";
            for (int s = 0; s < 3; ++s) {
                signals += std::string("<tr><th>") + signalHeading(c, s) + "</th></tr>\n";
                for (int p = 0; p < 3; ++p) {
                    signals += "<tr><td>";
                    appendEscaped(signals, signalLine(p, carding->signals[c][s][p]));
                    signals += "</td></tr>\n";
                }
            }
            signals += "</table></td>";
        }
        signals += "</tr></table>\n";
        block(signals);
    }

    Book book_;
    std::vector<const CallNode*> openings_; // the root's children in the order players list them
    std::size_t columns_ = 1;               // variant columns of the section being written
    std::size_t rows_ = 0;                  // calls the book shows, counted by the plan
    std::string prefix_;                    // the auction before the calls being written, as HTML
    // The sorted children, one list per depth; a deque, so that growing it leaves the lists of
    // the levels above where they are.
    std::deque<std::vector<const CallNode*>> lists_;
    std::unordered_set<const IncludeEntry*> listed_;             // the entries of the include list
    std::unordered_map<const IncludeEntry*, ScopeIndex> scopes_; // their calls
    std::unordered_set<const CallNode*> otherSideLeaders_;       // see noteOtherSideLeaders
    std::unordered_set<const CallNode*> skipForOwn_;             // see indexBelow
    std::vector<const CallNode*> noOwnBelow_;                    // indexBelow's candidates
    static inline const std::vector<const CallNode*> kNoChildren;
    const std::function<bool(std::string_view)>* write_ = nullptr; // a streamed book's writer
    bool writeFailed_ = false;
};

} // namespace

const char* const kPrintStyleSheet = kPrintStyle;
const char* const kBookStyleSheet = kBrowserStyle;

Book systemBook() {
    if (!editor.root) newSystem();
    return BookWriter().build();
}

std::string bookHtml(Book book) {
    return std::move(book.text);
}

bool writeBookHtml(const std::function<bool(std::string_view)>& write) {
    if (!editor.root) newSystem();
    BookWriter writer(write);
    writer.build();
    return writer.written();
}

std::string printPieceHtml(const Book& book, const BookPiece& piece) {
    return std::string(book.html(piece));
}

PrintRow printRow(const Book& book, const BookPiece& piece) {
    // The row as appendRow writes it: <tr><td class="auction">…</td>, then one
    // <td class="variant"> (the last with a colspan when the section has more columns) per
    // variant. The cells' texts are escaped: none of them holds a tag of its own.
    PrintRow row;
    row.columns = 0;
    const std::string_view html = book.html(piece);
    constexpr std::string_view kCellEnd = "</td>";
    std::size_t at = 0;
    while ((at = html.find("<td class=\"", at)) != std::string_view::npos) {
        const std::size_t open = html.find('>', at);
        const std::size_t close = open == std::string_view::npos ? open : html.find(kCellEnd, open);
        if (close == std::string_view::npos) break;
        const std::string_view tag = html.substr(at, open - at);
        const std::string_view content = html.substr(open + 1, close - open - 1);
        if (tag.find("\"auction\"") != std::string_view::npos) {
            row.auction = "<b>" + std::string(content) + "</b>";
        } else {
            row.variants.emplace_back(content);
            std::size_t span = 1;
            if (std::size_t c = tag.find("colspan=\""); c != std::string_view::npos)
                span =
                    static_cast<std::size_t>(std::max(1, std::atoi(std::string(tag.substr(c + 9)).c_str())));
            row.columns += span;
        }
        at = close + kCellEnd.size();
    }
    row.columns = std::max<std::size_t>(row.columns, 1);
    return row;
}
