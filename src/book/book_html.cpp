#include "book/book_html.h"

#include "book/call_text.h"
#include "book/carding_summary.h"
#include "book/html_text.h"
#include "model/editor_state.h"
#include "model/carding.h"
#include "model/include_list.h"
#include "model/call_node.h"
#include "platform/text.h"

#include <algorithm>
#include <vector>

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
.red { color: #c8102e; font-family: "DejaVu Sans", sans-serif; }
.black { color: #000; font-family: "DejaVu Sans", sans-serif; }
.disposition { font-weight: bold; }
.qualifier { font-style: italic; color: #1f3f99; margin-right: 1.5mm; }
.label { font-size: 8pt; padding: 0 1.2mm; margin-right: 1mm; border: 1px solid #8a93b0; border-radius: 3px;
         background: #eef1f8; color: #2d3a5a; white-space: nowrap; }
.via { font-size: 8.5pt; font-weight: normal; font-style: italic; color: #1f3f99; }
.facts span.fact { margin-right: 2.5mm; }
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
td.variant { border-left: 2px solid #d5dae5; }
p.summary { font-size: 12pt; }
p.empty { color: #555555; font-style: italic; }
td.auction { font-weight: bold; }
.red { color: #c8102e; font-family: "DejaVu Sans"; }
.black { color: #000000; font-family: "DejaVu Sans"; }
.disposition { font-weight: bold; }
.qualifier { font-style: italic; color: #1f3f99; }
.label { font-size: 8pt; background-color: #e4e8f2; color: #2d3a5a; }
.via { font-size: 8pt; font-weight: normal; font-style: italic; color: #1f3f99; }
span.led { font-weight: bold; background-color: #fff0a0; }
th { background-color: #e4e8f2; }
)css";

// Siblings are shown in the order players list calls: Pass, Double, Redouble, then the bids
// from the lowest.
int callOrder(const CallNode* node) {
    return node->level == 0 ? node->strain : 10 + bidRank(node->level, node->strain);
}

// Whether the node carries a meaning of its own: what gives it a line in the file.
bool isDefined(const CallNode* node) {
    if (!node->isBid() && node->description.empty()) return false;
    return node->disposition != 0 || node->minLength != 0 || node->maxLength != kNoUpperLength ||
           !node->description.empty();
}

// A part of the book: the own system, or one included file.
struct Scope {
    const IncludeEntry* entry = nullptr; // nullptr: the system's own calls
};

bool isListed(const IncludeEntry* entry) {
    for (const IncludeEntry* e = editor.includeList; e; e = e->next)
        if (e == entry) return true;
    return false;
}

// The chapters by side: where we open, where they open, generic sequences.
enum class Side { WeOpen, TheyOpen, Generic };

bool onSide(const CallNode* opening, Side side) {
    if (opening->generic) return side == Side::Generic;
    return side == (opening->weOpen ? Side::WeOpen : Side::TheyOpen);
}

// An anchor name made of the call's letters: "1C", "2N", "P".
std::string callCode(const CallNode* node) {
    if (node->level == 0) return std::string(1, kLevelZeroLetters[static_cast<std::size_t>(node->strain) & 3]);
    return std::string(1, static_cast<char>('0' + node->level)) + kStrainLetters[static_cast<std::size_t>(node->strain) % 5];
}

class BookWriter {
  public:
    Book build() {
        book_.title = systemName();
        BookPiece title;
        title.kind = BookPiece::Kind::Title;
        book_.pieces.push_back(title); // its contents are known once every chapter is made

        const Side sides[] = {Side::WeOpen, Side::TheyOpen, Side::Generic};
        const char* sideTitles[] = {"We open", "The opponents open", "Generic sequences"};
        const char* sideIds[] = {"we-open", "they-open", "generic"};
        for (int s = 0; s < 3; ++s) {
            std::size_t start = book_.pieces.size();
            chapter(sideIds[s], sideTitles[s]);
            std::string toc;
            bool any = appendSections(Scope{}, sides[s], sideIds[s], toc);
            if (!any && sides[s] == Side::Generic) {
                book_.pieces.resize(start);
                continue;
            }
            if (!any) block("<p class=\"empty\">The system defines no calls here.</p>");
            contents_ += tocRow(sideIds[s], sideTitles[s], toc);
        }
        if (editor.cardingPresent && carding) appendCarding();
        char letter = 'A';
        for (const IncludeEntry* e = editor.includeList; e; e = e->next) {
            std::string id = std::string("appendix-") + letter;
            std::string title = std::string("Appendix ") + letter + ": ";
            appendIncludeTitle(title, e);
            chapter(id, title);
            std::string toc;
            bool any = false;
            for (int s = 0; s < 3; ++s) any = appendSections(Scope{e}, sides[s], id + "-" + sideIds[s], toc) || any;
            if (!any) block("<p class=\"empty\">This file adds no calls to the system.</p>");
            contents_ += tocRow(id, title, toc);
            letter = letter == 'Z' ? 'A' : static_cast<char>(letter + 1);
        }

        std::string& head = book_.pieces.front().html;
        head = "<h1>";
        appendEscaped(head, book_.title);
        head += "</h1>\n";
        if (!editor.root->description.empty()) {
            head += "<p class=\"summary\">";
            appendMarkedText(head, editor.root->description);
            head += "</p>\n";
        }
        head += "<h2>Contents</h2>\n<table class=\"toc\" cellspacing=\"0\" cellpadding=\"2\">\n" + contents_ + "</table>\n";
        return std::move(book_);
    }

  private:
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

    static std::string tocRow(const std::string& id, const std::string& title, const std::string& links) {
        return "<tr><td class=\"chapter\"><a href=\"#" + id + "\">" + title + "</a></td><td>" + links + "</td></tr>\n";
    }

    void chapter(const std::string& id, const std::string& title) {
        BookPiece p;
        p.kind = BookPiece::Kind::Chapter;
        p.id = id;
        p.html = "<h2 class=\"chapter\" id=\"" + id + "\">" + title + "</h2>\n";
        book_.pieces.push_back(std::move(p));
    }

    void block(std::string html, BookPiece::Kind kind = BookPiece::Kind::Block, std::string id = {}) {
        BookPiece p;
        p.kind = kind;
        p.id = std::move(id);
        p.html = std::move(html);
        book_.pieces.push_back(std::move(p));
    }

    bool inScope(const CallNode* node, const Scope& scope) const {
        bool included = node->origin == kOriginIncluded && node->includeEntry && isListed(node->includeEntry);
        return scope.entry ? included && node->includeEntry == scope.entry : !included;
    }

    // Children in the order players list them; variants of one call keep the file's order.
    static std::vector<const CallNode*> sortedChildren(const CallNode* parent) {
        std::vector<const CallNode*> children;
        for (const CallNode* c = parent->firstChild; c; c = c->nextSibling) children.push_back(c);
        std::stable_sort(children.begin(), children.end(),
                         [](const CallNode* a, const CallNode* b) { return callOrder(a) < callOrder(b); });
        return children;
    }

    // A section per opening of the side that has a call in scope; links to them go to `toc`.
    bool appendSections(const Scope& scope, Side side, const std::string& idPrefix, std::string& toc) {
        bool any = false;
        std::vector<const CallNode*> openings = sortedChildren(editor.root);
        openings.erase(std::remove_if(openings.begin(), openings.end(),
                                      [&](const CallNode* c) { return !onSide(c, side); }),
                       openings.end());
        for (std::size_t i = 0; i < openings.size();) {
            std::size_t j = i;
            while (j < openings.size() && callOrder(openings[j]) == callOrder(openings[i])) ++j;
            std::string id = idPrefix + "-" + callCode(openings[i]);
            std::string heading;
            appendAuctionCall(heading, openings[i], false);
            std::size_t at = book_.pieces.size();
            block("<h3 id=\"" + id + "\">" + heading + "</h3>\n", BookPiece::Kind::Section, id);
            appendGroup(openings, i, j, scope);
            if (book_.pieces.size() == at + 1) {
                book_.pieces.pop_back(); // nothing of this opening in scope
            } else {
                any = true;
                toc += "<a href=\"#" + id + "\">" + heading + "</a> ";
            }
            i = j;
        }
        return any;
    }

    // The row of one call (its variants in scope side by side), then the continuations of
    // each variant.
    void appendGroup(const std::vector<const CallNode*>& siblings, std::size_t begin, std::size_t end,
                     const Scope& scope) {
        std::vector<const CallNode*> variants;
        for (std::size_t k = begin; k < end; ++k)
            if (isDefined(siblings[k]) && inScope(siblings[k], scope)) variants.push_back(siblings[k]);
        if (!variants.empty()) appendRow(variants);
        for (std::size_t k = begin; k < end; ++k) appendContinuations(siblings[k], scope);
    }

    void appendContinuations(const CallNode* parent, const Scope& scope) {
        if (!parent->firstChild) return;
        std::vector<const CallNode*> children = sortedChildren(parent);
        for (std::size_t i = 0; i < children.size();) {
            std::size_t j = i;
            while (j < children.size() && callOrder(children[j]) == callOrder(children[i])) ++j;
            appendGroup(children, i, j, scope);
            i = j;
        }
    }

    // One call of an auction; the opponents' in parentheses.
    static void appendAuctionCall(std::string& out, const CallNode* c, bool withQualifier) {
        bool theirs = !isOwnSideCall(c);
        if (theirs) out += '(';
        appendCall(out, c->level, c->strain);
        if (theirs) out += ')';
        if (withQualifier && c->qualifier[0]) {
            out += "<span class=\"via\"> ";
            appendStoredText(out, c->qualifier);
            out += "</span>";
        }
    }

    void appendRow(const std::vector<const CallNode*>& variants) {
        const CallNode* call = variants.front();
        path_.clear();
        for (const CallNode* n = call->parent; n && !n->isRoot(); n = n->parent) path_.push_back(n);
        BookPiece p;
        p.kind = BookPiece::Kind::Row;
        for (auto it = path_.rbegin(); it != path_.rend(); ++it) {
            appendAuctionCall(p.row.auction, *it, true);
            p.row.auction += " \u2013 ";
        }
        appendAuctionCall(p.row.auction, call, false);
        for (const CallNode* v : variants) p.row.variants.push_back(variantHtml(v));
        book_.pieces.push_back(std::move(p));
    }

    static void appendFact(std::string& out, const char* cls, std::string_view html) {
        out += "<span class=\"";
        out += cls;
        out += "\">";
        out += html;
        out += "</span> ";
    }

    static std::string variantHtml(const CallNode* v) {
        std::string out;
        // Qualifier and conditions.
        std::string head;
        if (v->qualifier[0]) {
            head += "<span class=\"qualifier\">";
            appendStoredText(head, v->qualifier);
            head += "</span> ";
        }
        if (v->dealerCondition > 0 && v->dealerCondition < kDealerConditionCount)
            appendFact(head, "label", "Dealer " + std::string(kDealerConditionNames[v->dealerCondition]));
        if (v->vulCondition > 0 && v->vulCondition < kVulConditionCount)
            appendFact(head, "label", std::string(kVulConditionNames[v->vulCondition]));
        if (!head.empty()) out += "<div class=\"head\">" + head + "</div>";

        // The facts, as the call's pop-up shows them.
        std::string facts;
        if ((v->isBid() || v->disposition != 0) && v->disposition >= 0 && v->disposition < kDispositionCount)
            appendFact(facts, "fact disposition", kDispositionNames[v->disposition]);
        if (v->isBid() && v->strain < 4) {
            std::string length;
            appendEscaped(length, lengthText(v->minLength, v->maxLength));
            appendSuit(length, v->strain);
            if (lengthIsPlural(v->minLength, v->maxLength)) length += 's';
            appendFact(facts, "fact", length);
        }
        if (v->artificial) appendFact(facts, "fact", "Artificial");
        std::string contracts;
        for (int k = 0; k < 4; ++k)
            if (v->outcomes[k] == 'Y') appendSuit(contracts, k);
        if (v->outcomes[4] == 'Y') contracts += contracts.empty() ? "NT" : " NT";
        if (v->outcomes[5] == 'Y') contracts += contracts.empty() ? "Def" : " Def";
        appendFact(facts, "fact", contracts.empty() ? std::string("No final contract") : "Contracts: " + contracts);
        out += "<div class=\"facts\">" + facts + "</div>";

        if (!v->description.empty()) {
            out += "<div class=\"desc\">";
            appendMarkedText(out, v->description);
            out += "</div>";
        }
        return out;
    }

    void appendCarding() {
        const CardingSummary summary = cardingSummary(carding);
        chapter("carding", "Defensive carding");
        contents_ += tocRow("carding", "Defensive carding",
                            "<a href=\"#carding-summary\">Summary</a> <a href=\"#carding-leads\">Leads</a> "
                            "<a href=\"#carding-signals\">Signals</a> ");

        std::string text = std::string("<h3 id=\"carding-summary\">") + kCardingSummaryTitle + "</h3>\n<p class=\"carding\">";
        appendMarkedText(text, summary.text);
        text += "</p>\n";
        block(std::move(text));

        std::string leads = std::string("<h3 id=\"carding-leads\">") + kOpeningLeadsTitle + "</h3>\n";
        leads += "<table class=\"halves\" width=\"100%\" cellspacing=\"0\" cellpadding=\"0\"><tr>";
        for (int t = 0; t < 2; ++t) {
            leads += "<td width=\"50%\"><table class=\"leads\" cellspacing=\"0\" cellpadding=\"2\"><tr><th>";
            leads += kLeadTableHeadings[t];
            leads += "</th></tr>\n";
            for (const LeadRow& row : summary.leads[t]) {
                leads += "<tr><td>";
                for (const LeadCardShown& card : row.cards) {
                    if (card.led) leads += "<span class=\"led\">";
                    appendEscaped(leads, card.text);
                    if (card.led) leads += "</span>";
                }
                leads += "</td></tr>\n";
            }
            leads += "</table></td>";
        }
        leads += "</tr></table>\n";
        block(std::move(leads));

        std::string signals = std::string("<h3 id=\"carding-signals\">") + kDefensiveSignalsTitle + "</h3>\n";
        signals += "<table class=\"halves\" width=\"100%\" cellspacing=\"0\" cellpadding=\"0\"><tr>";
        for (int c = 0; c < 2; ++c) {
            signals += "<td width=\"50%\"><table class=\"signals\" cellspacing=\"0\" cellpadding=\"2\">\n";
            for (int s = 0; s < 3; ++s) {
                const SignalGroup& g = summary.signals[static_cast<std::size_t>(c * 3 + s)];
                signals += "<tr><th>" + g.heading + "</th></tr>\n";
                for (const std::string& line : g.lines) {
                    signals += "<tr><td>";
                    appendEscaped(signals, line);
                    signals += "</td></tr>\n";
                }
            }
            signals += "</table></td>";
        }
        signals += "</tr></table>\n";
        block(std::move(signals));
    }

    Book book_;
    std::string contents_;
    std::vector<const CallNode*> path_;
};

// The cells of a row: the auction, then the variants; the last variant spans what the row
// leaves of `columns` variant columns.
void appendRowCells(std::string& out, const BookRow& row, std::size_t columns, bool widths) {
    out += widths ? "<tr><td class=\"auction\" width=\"34%\">" : "<tr><td class=\"auction\">";
    out += row.auction;
    out += "</td>";
    const std::size_t n = row.variants.size();
    for (std::size_t k = 0; k < n; ++k) {
        out += "<td class=\"variant\"";
        if (k + 1 == n && columns > n) out += " colspan=\"" + std::to_string(columns - n + 1) + "\"";
        if (widths) out += " width=\"" + std::to_string(66 / n) + "%\"";
        out += ">";
        out += row.variants[k];
        out += "</td>";
    }
    out += "</tr>\n";
}

} // namespace

const char* const kPrintStyleSheet = kPrintStyle;

Book systemBook() {
    if (!editor.root) newSystem();
    return BookWriter().build();
}

std::string bookHtml(const Book& book) {
    std::string out;
    std::size_t size = 8192;
    for (const BookPiece& p : book.pieces) {
        size += p.html.size() + p.row.auction.size() + 64;
        for (const std::string& v : p.row.variants) size += v.size() + 48;
    }
    out.reserve(size);
    out += "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\"/>\n<title>";
    appendEscaped(out, book.title);
    out += " \u2013 system book</title>\n<style>";
    out += kBrowserStyle;
    out += "</style>\n</head>\n<body>\n";
    const auto& pieces = book.pieces;
    for (std::size_t i = 0; i < pieces.size();) {
        if (pieces[i].kind != BookPiece::Kind::Row) {
            out += pieces[i].html;
            ++i;
            continue;
        }
        // A run of rows is one table, as wide in variant columns as its widest row.
        std::size_t j = i, columns = 1;
        for (; j < pieces.size() && pieces[j].kind == BookPiece::Kind::Row; ++j)
            columns = std::max(columns, pieces[j].row.variants.size());
        out += "<table class=\"calls\">\n";
        for (; i < j; ++i) appendRowCells(out, pieces[i].row, columns, false);
        out += "</table>\n";
    }
    out += "</body>\n</html>\n";
    return out;
}

std::string printPieceHtml(const BookPiece& piece) {
    if (piece.kind != BookPiece::Kind::Row) return piece.html;
    std::string out = "<table class=\"calls\" width=\"100%\" cellspacing=\"0\" cellpadding=\"3\">";
    appendRowCells(out, piece.row, piece.row.variants.size(), true);
    out += "</table>";
    return out;
}
