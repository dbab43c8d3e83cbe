// The system book read back as a reader's tools read it: the HTML through an XML parser into
// a tree of elements (the book is well-formed XHTML), the PDF through pdfinfo and pdftotext.
#include "book/book_html.h"
#include "book/qt/book_pdf.h"
#include "cards/carding_page.h"
#include "files/loader.h"
#include "model/call_node.h"
#include "model/carding.h"
#include "model/editor_state.h"
#include "model/include_list.h"
#include "support/fake_platform.h"
#include "view/view_options.h"
#include "view/view_state.h"

#include <QDir>
#include <QImage>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <cstring>
#include <fstream>
#include <map>
#include <memory>

namespace {

// The macro must expand to a string literal: the compiler joins it with "/data" because the two
// stand side by side.
const std::string kExamples = VANTREL_EXAMPLES "/data";

// One element of the parsed book.
struct Element {
    QString name;
    QXmlStreamAttributes attributes;
    QString text;   // all text inside, descendants included
    int offset = 0; // where the element's text begins in its parent's text
    // Each element owns its children through pointers, so an element keeps its address while the
    // list grows. The raw pointers that the helpers hand out stay valid as long as the root lives.
    std::vector<std::unique_ptr<Element>> children;
    // Null only in the nameless root that parse() puts above the document's own top element.
    Element* parent = nullptr;

    QString attr(const char* a) const { return attributes.value(QLatin1String(a)).toString(); }
    // Compares whole words of the class attribute, so an element of several classes matches each
    // of them, but part of a class name does not match.
    bool hasClass(const char* c) const { return attr("class").split(' ').contains(QLatin1String(c)); }
};

// Parses the whole book; fails the test on any error of well-formedness.
std::unique_ptr<Element> parse(const std::string& html) {
    auto root = std::make_unique<Element>();
    // The element now open. A start tag moves it down to the new child and an end tag moves it
    // back up, so text met in between belongs to it.
    Element* at = root.get();
    QXmlStreamReader reader(QByteArray::fromStdString(html));
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            auto e = std::make_unique<Element>();
            e->name = reader.name().toString();
            e->attributes = reader.attributes();
            e->parent = at;
            // The parent has so far received only the text before this tag, so its length is the
            // place where this element begins. For AKx with the K in a span, the A has been read
            // and the offset is 1.
            e->offset = at->text.size();
            // Taken before the move, which leaves e empty.
            Element* raw = e.get();
            at->children.push_back(std::move(e));
            at = raw;
            break;
        }
        case QXmlStreamReader::EndElement:
            // Cannot climb above the root, because the reader reports an end tag without its start
            // tag as an error and not as an end. An empty element such as a line break gives a
            // start and an end too.
            at = at->parent;
            break;
        case QXmlStreamReader::Characters:
            // Adds the text to the open element and to every ancestor. The root thus holds the
            // text of the whole document, the style sheet included, and a cell holds its text
            // whole even where symbols stand in spans.
            for (Element* e = at; e; e = e->parent)
                e->text += reader.text();
            break;
        default:
            break;
        }
    }
    // atEnd() also turns true on an error, so the loop ends either way and the error must be
    // looked for afterwards. The null returned here fails the test at the caller's QVERIFY.
    if (reader.hasError()) {
        qWarning("%s at line %lld", qPrintable(reader.errorString()), reader.lineNumber());
        return nullptr;
    }
    return root;
}

// Walks depth first and tests a parent before its children, so the matches come in document order.
// The starting element itself is not tested, a match is still searched for matches inside it, and
// out is added to without being cleared.
void collect(const Element* e, const std::function<bool(const Element&)>& keep,
             std::vector<const Element*>& out) {
    for (const auto& c : e->children) {
        if (keep(*c)) out.push_back(c.get());
        collect(c.get(), keep, out);
    }
}

// Without cls, elements of any class are taken. The pointers lead into the parsed tree, which must
// outlive the result.
std::vector<const Element*> all(const Element* root, const QString& name, const char* cls = nullptr) {
    std::vector<const Element*> out;
    collect(
        root, [&](const Element& e) { return e.name == name && (!cls || e.hasClass(cls)); }, out);
    return out;
}

// simplified() trims the text and makes one blank of each run of white space, so line breaks and
// indentation in the HTML do not matter to the comparisons.
QStringList texts(const std::vector<const Element*>& elements) {
    QStringList out;
    for (const Element* e : elements)
        out << e->text.simplified();
    return out;
}

// The row (tr) whose auction cell reads `auction`, or nullptr.
const Element* rowOf(const Element* root, const QString& auction) {
    // The first match in document order wins, which counts when one auction has a row in more than
    // one chapter, as a call with variants from two files can.
    for (const Element* td : all(root, "td", "auction"))
        if (td->text.simplified() == auction) return td->parent;
    return nullptr;
}

// Looks at the row's direct children only, so the variants come from left to right as their
// columns stand. The row must not be null.
std::vector<const Element*> variantsOf(const Element* row) {
    std::vector<const Element*> out;
    for (const auto& c : row->children)
        if (c->name == "td" && c->hasClass("variant")) out.push_back(c.get());
    return out;
}

// Gives the program's standard output, or an empty string when it cannot start, runs longer than a
// minute, crashes or reports failure. pageCount() turns the empty string into -1, and pageText()
// passes it on as an empty page.
QString run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    // The order matters: the exit status is asked only after the program has finished, and the
    // exit code means something only after a normal exit.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        qWarning("%s failed: %s", qPrintable(program), p.readAllStandardError().constData());
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

int pageCount(const QString& pdf) {
    // Skips the six characters of "Pages:" and the padding behind them, so "Pages:    4" gives 4.
    for (const QString& line : run("pdfinfo", {pdf}).split('\n'))
        if (line.startsWith("Pages:")) return line.mid(6).trimmed().toInt();
    return -1;
}

QString pageText(const QString& pdf, int page) {
    // The same number as first and last page limits the output to one page, counted from 1. The
    // final "-" sends the text to standard output instead of a file.
    return run("pdftotext",
               {"-f", QString::number(page), "-l", QString::number(page), "-enc", "UTF-8", pdf, "-"});
}

// The words of one page with their boxes, as pdftotext finds them.
struct PdfWord {
    QString text;
    // In points from the top left corner of the page, with y growing downwards, so top is less
    // than bottom.
    double left, top, right, bottom;
};
std::vector<PdfWord> pageWords(const QString& pdf, int page) {
    std::vector<PdfWord> words;
    const QString boxes = run("pdftotext", {"-bbox", "-f", QString::number(page), "-l", QString::number(page),
                                            "-enc", "UTF-8", pdf, "-"});
    // Compiled once, as the function runs for every page of a book. The word itself is the fifth
    // capture but the first field of PdfWord. It is taken as it stands between the tags, with
    // escapes such as the one for an ampersand left unresolved.
    static const QRegularExpression word(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    for (auto m = word.globalMatch(boxes); m.hasNext();) {
        auto w = m.next();
        words.push_back({w.captured(5), w.captured(1).toDouble(), w.captured(2).toDouble(),
                         w.captured(3).toDouble(), w.captured(4).toDouble()});
    }
    return words;
}

// The first word `text` and the word after it.
std::pair<const PdfWord*, const PdfWord*> wordAndNext(const std::vector<PdfWord>& words,
                                                      const QString& text) {
    // Adding to i instead of subtracting from size() keeps an empty page from wrapping round to a
    // huge unsigned number. A match in last place has no word after it and counts as not found, so
    // the two pointers are either both set or both null. They point into words, which must outlive
    // them.
    for (std::size_t i = 0; i + 1 < words.size(); ++i)
        if (words[i].text == text) return {&words[i], &words[i + 1]};
    return {nullptr, nullptr};
}

QString firstLine(const QString& text) {
    // Blank lines before the text and the indentation that stands for its place on the page are
    // skipped, so a heading compares equal wherever it stands across the page.
    for (const QString& line : text.split('\n'))
        if (!line.trimmed().isEmpty()) return line.trimmed();
    return {};
}

} // namespace

// Qt Test calls init() before and cleanup() after every test, because the tests work on global
// state: the editor, the carding agreements and the view options. The temporary directory is not
// renewed and keeps the files of earlier tests, so each test gives its systems and conventions
// names of their own.
class BookTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void init();
    void cleanup();
    void exampleBookHasChaptersAuctionsAndSymbols();
    void bookIsSelfContainedAndPrintsOnA4();
    void variantsStandSideBySideWithTheirConditions();
    void textsAreEscapedAndShownByTheTextRule();
    void everyAppendixHasLettersAndAPlaceOfItsOwn();
    void appendixHoldsItsFilesCallsBelowAnyOthers();
    void cardingChapterShowsLeadsAndSignals();
    void pdfStartsChaptersOnNewPagesAndCutsNoRow();
    void pdfLaysOutEveryVariantOfATallCallWithoutOverlap();
    void pdfOfTheExampleHasOnePagePerChapter();
    void pdfSetsTheFactsApartAndTheHeadingsLeft();
    void fourColorSuitsColourClubsAndDiamondsOnly();
    void fourColorPdfPaintsClubsGreenAndDiamondsOrange();

  private:
    bool load(const std::string& path, const std::string& dataDir);
    std::string writeSystem(const std::string& name, const std::string& text);

    std::unique_ptr<FakePlatform> fake_;
    QTemporaryDir dir_;
};

void BookTest::init() {
    // The platform is made before the global state is reset, and cleanup() destroys it last, so
    // that it is there whenever the state is set up or cleared.
    fake_ = std::make_unique<FakePlatform>();
    resetEditorState();
    resetViewState();
    resetCardingAgreements();
    newSystem();
    editor.quietLoad = 1;
}

void BookTest::cleanup() {
    // A failed check leaves a test at once, before any line that would turn the setting off again.
    // Putting it back here keeps the next test's book in two colours.
    viewOptions.fourColorSuits = false;
    resetEditorState();
    resetViewState();
    fake_.reset();
}

bool BookTest::load(const std::string& path, const std::string& dataDir) {
    // Must be set before the load, because a "+" line in the system names a file that is looked up
    // in the conventions directory below it.
    editor.dataDir = dataDir;
    newSystem();
    return loadSystemFile(path, false);
}

// The name may contain a directory, but that directory must exist, hence the mkpath calls in the
// tests.
std::string BookTest::writeSystem(const std::string& name, const std::string& text) {
    std::string path = dir_.filePath(QString::fromStdString(name)).toStdString();
    // Binary mode keeps the line ends and single bytes such as \xe9 as given. The stream is a
    // temporary that closes at the end of the statement, so the file is complete when the path is
    // returned.
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

void BookTest::exampleBookHasChaptersAuctionsAndSymbols() {
    QVERIFY(load(kExamples + "/natural.bss", kExamples));
    auto book = parse(bookHtml(systemBook()));
    QVERIFY(book);

    QCOMPARE(texts(all(book.get(), "h1")), QStringList{"Vantrel Natural"});
    QCOMPARE(texts(all(book.get(), "h2")),
             (QStringList{"Contents", "We open", "The opponents open", "Appendix A: Stayman and transfers"}));
    // Three and not four, because "Contents" is a heading of the same level without the chapter
    // class.
    QCOMPARE(all(book.get(), "h2", "chapter").size(), std::size_t(3));
    QStringList openings = texts(all(book.get(), "h3"));
    // The first eleven are our openings and "(1♥)" is the opponents' one. The second 1NT stands in
    // the appendix, over the convention's replies to that opening.
    QCOMPARE(openings, (QStringList{"1♣", "1♦", "1♥", "1♠", "1NT", "2♣", "2♦", "2♥", "2♠", "2NT", "3♣",
                                    "(1♥)", "1NT"}));

    // The summary's "!C" is a symbol, its line end a break.
    const Element* summary = all(book.get(), "p", "summary").front();
    QVERIFY(summary->text.contains("artificial 2♣ and weak two-bids."));
    QCOMPARE(all(summary, "br").size(), std::size_t(1));

    // A response under its auction, the opponents' pass in parentheses, with its meaning.
    const Element* response = rowOf(book.get(), "1♣ – (P) – 1♥");
    QVERIFY(response);
    std::vector<const Element*> variants = variantsOf(response);
    QCOMPARE(variants.size(), std::size_t(1));
    QString meaning = variants[0]->text.simplified();
    // The cell's text runs on from the facts to the description, so "Forcing" and "4+♥s" come
    // before the file's own words.
    QVERIFY2(meaning.startsWith("Forcing 4+♥s Four or more ♥"), qPrintable(meaning));
    QVERIFY2(meaning.contains("Four or more ♥, 6 points or more"), qPrintable(meaning));
    QVERIFY(rowOf(book.get(), "(1♥) – 1NT"));
    QVERIFY(rowOf(book.get(), "(1♥) – X"));
    QVERIFY(rowOf(book.get(), "2♣ – (P) – 2♦ – (P) – 2NT"));

    // The included convention's calls stand in its appendix only.
    QVERIFY(rowOf(book.get(), "1NT – (P) – 2♣ – (P) – 2♦"));
    const Element* appendix = nullptr;
    for (const Element* h2 : all(book.get(), "h2"))
        if (h2->text.startsWith("Appendix")) appendix = h2;
    QVERIFY(appendix);
    // The two positions are counted differently. appendixAt is an index from 0 among the
    // second-level headings, so Contents, the two openings chapters and the appendix give 3.
    // staymanAt is the number of headings already passed when the row is met, so a row in the same
    // appendix gives 4.
    int appendixAt = -1, staymanAt = -1, i = 0;
    for (const Element* e : all(book.get(), "h2")) {
        if (e == appendix) appendixAt = i;
        ++i;
    }
    QCOMPARE(appendixAt, 3);
    std::vector<const Element*> rowsAndHeadings;
    // Headings and auction cells are collected in one walk, so they stand in document order and
    // the number of headings passed tells the chapter of a row.
    collect(
        book.get(),
        [](const Element& e) { return e.name == "h2" || (e.name == "td" && e.hasClass("auction")); },
        rowsAndHeadings);
    int h2Seen = 0;
    for (std::size_t k = 0; k < rowsAndHeadings.size(); ++k) {
        if (rowsAndHeadings[k]->name == "h2") ++h2Seen;
        if (rowsAndHeadings[k]->text.simplified() == "1NT – (P) – 2♣") staymanAt = h2Seen;
    }
    QCOMPARE(staymanAt, 4); // after the fourth heading: the appendix

    // Red hearts and diamonds, black clubs and spades; no marker is left as text.
    std::vector<const Element*> red = all(book.get(), "span", "red");
    for (const Element* s : red)
        QVERIFY(s->text == "♥" || s->text == "♦");
    // The loop above shows that a red span holds nothing but one heart or diamond. Equal numbers
    // then show that no heart or diamond of the text stands outside such a span.
    QCOMPARE(qsizetype(red.size()), book->text.count("♥") + book->text.count("♦")); // every one of them red
    QVERIFY(all(book.get(), "span", "red").size() > 20);
    // Case is ignored because the files write the markers both ways, such as "!C" and "!d".
    QVERIFY(!book->text.contains("!h", Qt::CaseInsensitive));
    QVERIFY(!book->text.contains("!s", Qt::CaseInsensitive));
}

void BookTest::bookIsSelfContainedAndPrintsOnA4() {
    QVERIFY(load(kExamples + "/natural.bss", kExamples));
    auto book = parse(bookHtml(systemBook()));
    QVERIFY(book);
    QCOMPARE(all(book.get(), "style").size(), std::size_t(1));
    QVERIFY(all(book.get(), "script").empty());
    QVERIFY(all(book.get(), "link").empty());
    std::vector<const Element*> referring;
    collect(
        book.get(), [](const Element& e) { return e.attributes.hasAttribute("src"); }, referring);
    QVERIFY(referring.empty());
    // Every link goes to a place in the book.
    QStringList ids;
    std::vector<const Element*> anchored;
    collect(
        book.get(), [](const Element& e) { return e.attributes.hasAttribute("id"); }, anchored);
    for (const Element* e : anchored)
        ids << e->attr("id");
    // removeDuplicates() returns how many entries it took out, so 0 means that no two elements
    // share an id and each link has a single target.
    QCOMPARE(ids.removeDuplicates(), 0);
    std::vector<const Element*> links = all(book.get(), "a");
    // Keeps the loop below from passing on a book that has no links to check.
    QVERIFY(links.size() > 10);
    for (const Element* a : links) {
        QString href = a->attr("href");
        QVERIFY2(href.startsWith('#') && ids.contains(href.mid(1)), qPrintable(href));
    }
    const QString style = all(book.get(), "style").front()->text;
    QVERIFY(style.contains("size: A4"));
    // These are literal pieces of the style sheet, blanks included, so laying out a rule
    // differently fails the test even when its effect is the same.
    QVERIFY(style.contains("h2.chapter { break-before: page;"));
    QVERIFY(style.contains("tr { break-inside: avoid;"));
}

void BookTest::variantsStandSideBySideWithTheirConditions() {
    // The two 1NT lines differ in their leading digits, and the two 2♦ lines in the name in
    // braces. Each pair is one auction, so it must share one row with a cell for each variant. The
    // reply P2N hangs below the weak 2♦ only.
    std::string path = writeSystem("variants.bss", "*00{Variants}=NYYYYYY\r\n"
                                                   "001N=NYYYYYY2Strong notrump\r\n"
                                                   "561N=NYYYYYY2Weak notrump\r\n"
                                                   "002D{weak}=NYYYYYY966Six !d\r\n"
                                                   "002D{strong}=YYYYYYY508Strong, artificial\r\n"
                                                   "002D{weak}P2N=YYYYYYYD08Asks\r\n"
                                                   "001C=NYYYYYY258\r\n"
                                                   "001D=NYYYYYY208\r\n"
                                                   "001H=NYYYYYY245\r\n"
                                                   "001S=NNNNNNN211\r\n"
                                                   "002H=YYYYYYY008\r\n"
                                                   "002N=NNNYYYN2\r\n");
    QVERIFY(load(path, dir_.path().toStdString()));
    auto book = parse(bookHtml(systemBook()));
    QVERIFY(book);

    std::vector<const Element*> notrumps = variantsOf(rowOf(book.get(), "1NT"));
    QCOMPARE(notrumps.size(), std::size_t(2));
    QVERIFY(all(notrumps[0], "span", "label").empty());
    // The line that begins with 56 gives both labels; the one that begins with 00 holds without
    // conditions and gives none.
    QCOMPARE(texts(all(notrumps[1], "span", "label")), (QStringList{"Dealer 1 or 2", "We vul"}));
    QVERIFY(notrumps[1]->text.contains("Weak notrump"));

    std::vector<const Element*> twoDiamonds = variantsOf(rowOf(book.get(), "2♦"));
    QCOMPARE(twoDiamonds.size(), std::size_t(2));
    QCOMPARE(texts(all(twoDiamonds[0], "span", "qualifier")), QStringList{"weak"});
    QCOMPARE(texts(all(twoDiamonds[1], "span", "qualifier")), QStringList{"strong"});
    QVERIFY(twoDiamonds[1]->text.contains("Artificial"));
    // A reply below one of several variants names that variant in its auction, since "2♦" alone
    // would not tell which one is meant.
    QVERIFY(rowOf(book.get(), "2♦ weak – (P) – 2NT"));

    // Lengths as the call's pop-up shows them.
    auto facts = [&](const char* auction) {
        // Reads the first variant only and needs the auction to have a row. The facts come in the
        // order they are shown.
        return texts(all(variantsOf(rowOf(book.get(), auction)).front(), "span", "fact"));
    };
    // The possible contracts only when some are ruled out.
    QCOMPARE(facts("1♣"), (QStringList{"Non-forcing", "5+♣s"}));
    QCOMPARE(facts("1♦"), (QStringList{"Non-forcing", "Any #♦s"}));
    QCOMPARE(facts("1♥"), (QStringList{"Non-forcing", "4-5♥s"}));
    QCOMPARE(facts("1♠"), (QStringList{"Non-forcing", "1♠", "No final contract"}));
    QCOMPARE(facts("1NT"), (QStringList{"Non-forcing"}));
    // The seven letters of this line are NNNYYYN. The first one belongs to "Artificial" and the
    // other six to ♣, ♦, ♥, ♠, NT and Def in that order, so the three Y leave hearts, spades and
    // notrump. Six Y list no contracts, and six N give "No final contract" as for 1♠.
    QCOMPARE(facts("2NT"), (QStringList{"Non-forcing", "Contracts: ♥♠ NT"}));
    QVERIFY(!book->text.contains("Contracts: ♣♦♥♠ NT Def"));
    // A call whose only agreement is that it is artificial is a defined call too.
    QVERIFY(rowOf(book.get(), "2♥"));
    QCOMPARE(facts("2♥"), (QStringList{"No agreement", "Any #♥s", "Artificial"}));
}

void BookTest::textsAreEscapedAndShownByTheTextRule() {
    // The names of included files and the carding text are the file's texts too.
    QDir(dir_.path()).mkpath("conventions");
    // This file has no title line, so its name without the extension becomes the appendix title.
    // The name holds a tag and a ready-made escape: both must come out as plain characters, and
    // the escape must not shrink to a lone ampersand.
    writeSystem("conventions/<b>&amp;.bss", "001CP1H=NYYYYYY458Theirs\r\n");
    writeSystem("conventions/named.bss", "*00{<i>Named</i>}=NYYYYYY\r\n001CP1S=NYYYYYY458Named\r\n");
    std::string path =
        writeSystem("escape.bss",
                    "*00{A<b>&\"c\"}=NYYYYYY<script>alert(1)</script>\r\n"
                    "001C{<i>x}=NYYYYYY238Caf\xe9: 1 < 2 & 3 > 2, !x and ! alone <script>go()</script> !\r\n"
                    "%BBEECDDDDCBBBBBBBBBBBBBDEECDDDDBCBBBBBBBAAAAAAAAAAAAAAAAAA<b>Odd</b> & even\r\n"
                    "+<b>&amp;.bss\r\n"
                    "+named.bss\r\n");
    QVERIFY(load(path, dir_.path().toStdString()));
    auto book = parse(bookHtml(systemBook()));
    QVERIFY(book);
    // Markup written unescaped would turn up in the tree as elements of these names, or would
    // already have made parse() fail.
    QVERIFY(all(book.get(), "script").empty());
    QVERIFY(all(book.get(), "b").empty());
    QVERIFY(all(book.get(), "i").empty());
    QCOMPARE(texts(all(book.get(), "h1")), QStringList{"A<b>&\"c\""});
    QCOMPARE(texts(all(book.get(), "p", "summary")), QStringList{"<script>alert(1)</script>"});
    const Element* variant = variantsOf(rowOf(book.get(), "1♣")).front();
    QCOMPARE(texts(all(variant, "span", "qualifier")), QStringList{"<i>x"});
    // The byte \xe9 of the file comes out as é. An exclamation mark before a letter that is no
    // suit, or standing alone, is not a marker and stays in the text.
    QCOMPARE(texts(all(variant, "div", "desc")),
             QStringList{"Café: 1 < 2 & 3 > 2, !x and ! alone <script>go()</script> !"});
    QStringList chapters = texts(all(book.get(), "h2", "chapter"));
    // The parser has already undone one level of escaping, so what is compared here is the file's
    // name exactly as it was written.
    QVERIFY2(chapters.contains("Appendix A: <b>&amp;"), qPrintable(chapters.join('|')));
    QVERIFY(chapters.contains("Appendix B: <i>Named</i>"));
    QCOMPARE(texts(all(book.get(), "p", "carding")), QStringList{"<b>Odd</b> & even"});
}

void BookTest::everyAppendixHasLettersAndAPlaceOfItsOwn() {
    // More conventions than letters: after Z come AA, AB, as columns are named.
    QDir(dir_.path()).mkpath("conventions");
    std::string system = "*00{Many}=NYYYYYY\r\n001N=NYYYYYY2\r\n";
    for (int i = 0; i < 28; ++i) {
        const std::string name = "c" + std::to_string(i) + ".bss";
        // Each convention gets a reply of its own to 1NT: i / 5 raises the level and i % 5 picks
        // the strain. Number 0 makes 2♣, number 4 makes 2NT, number 5 makes 3♣ and number 27 makes
        // 7♥, so no two files define the same call.
        writeSystem("conventions/" + name, "*00{Convention " + std::to_string(i) + "}=NYYYYYY\r\n001NP" +
                                               std::to_string(2 + i / 5) + "CDHSN"[i % 5] +
                                               "=YYYYYYY508x\r\n");
        system += "+" + name + "\r\n";
    }
    QVERIFY(load(writeSystem("many.bss", system), dir_.path().toStdString()));
    auto book = parse(bookHtml(systemBook()));
    QVERIFY(book);
    QStringList titles = texts(all(book.get(), "h2", "chapter"));
    // Two chapters stand before the appendices, so convention i has the title at index 2 + i.
    // Index 25 is the last single letter, Z, and 26 begins again with AA.
    QCOMPARE(titles.size(), 2 + 28);
    QCOMPARE(titles[2], QString("Appendix A: Convention 0"));
    QCOMPARE(titles[2 + 25], QString("Appendix Z: Convention 25"));
    QCOMPARE(titles[2 + 26], QString("Appendix AA: Convention 26"));
    QCOMPARE(titles[2 + 27], QString("Appendix AB: Convention 27"));
    QStringList ids;
    std::vector<const Element*> anchored;
    collect(
        book.get(), [](const Element& e) { return e.attributes.hasAttribute("id"); }, anchored);
    for (const Element* e : anchored)
        ids << e->attr("id");
    // With more than 26 appendices, ids made from one letter would repeat, and a link would lead
    // to the wrong place.
    QCOMPARE(ids.removeDuplicates(), 0);
    // The contents lead to each appendix by its own name.
    QString target;
    for (const Element* a : all(book.get(), "a"))
        if (a->text.startsWith("Appendix AB")) target = a->attr("href");
    QCOMPARE(target, QString("#appendix-AB"));
    QVERIFY(ids.contains("appendix-AB"));
}

// The rows of each chapter, by its heading: the auction cells in the order they stand.
std::map<QString, QStringList> rowsByChapter(const Element* book) {
    // Headings and auction cells are gathered in one walk, so a row belongs to the heading last
    // seen before it. A chapter without rows gets no entry; asking for it gives an empty list, and
    // the comparison fails with both lists shown.
    std::vector<const Element*> marks;
    collect(
        book,
        [](const Element& e) {
            return (e.name == "h2" && e.hasClass("chapter")) || (e.name == "td" && e.hasClass("auction"));
        },
        marks);
    std::map<QString, QStringList> rows;
    QString chapter;
    for (const Element* e : marks) {
        if (e->name == "h2")
            chapter = e->text.simplified();
        else
            rows[chapter] << e->text.simplified();
    }
    return rows;
}

void BookTest::appendixHoldsItsFilesCallsBelowAnyOthers() {
    // A's calls hang below own calls; B's below own calls and below A's. Each appendix shows
    // its own file's calls, in the order players list them, whatever order the files had.
    QDir(dir_.path()).mkpath("conventions");
    // The 3♣ reply is written before 2♦ on purpose: the appendix must list them the other way
    // round.
    writeSystem("conventions/a.bss",
                "*00{A}=NYYYYYY\r\n001NP3C=NYYYYYY508a three clubs\r\n001NP2D=NYYYYYY508a transfer\r\n"
                "002C=YYYYYYY508a strong\r\n");
    // The 2♥ after 2♦ continues a call that only A defines, so the system must include A before B.
    writeSystem("conventions/b.bss",
                "*00{B}=NYYYYYY\r\n001NP2H=NYYYYYY508b transfer\r\n001NP2DP2H=NYYYYYY508b completes\r\n");
    QVERIFY(
        load(writeSystem("own.bss",
                         "*00{Own}=NYYYYYY\r\n001N=NYYYYYY2own notrump\r\n001NP2C=NYYYYYY508own Stayman\r\n"
                         "+a.bss\r\n+b.bss\r\n"),
             dir_.path().toStdString()));
    // Made in the editor: two variants of one call of different sides (the editor gives a new
    // call the side being built), the first the system's own, the second B's. B's row heads
    // the call as the first variant is headed, as the own chapter does.
    CallNode* pass = editor.root->firstChild->firstChild;
    // Makes sure that the walk down went from the root through 1NT to the opponents' pass, below
    // which the new calls are hung.
    QCOMPARE(pass->strain, kCallPass);
    // Takes an existing reply as a pattern, so only the fields that matter here are changed.
    // Strain 3 makes the call 2♠.
    CallDefinition def = definitionOf(pass->firstChild);
    def.level = 2;
    def.strain = 3;
    // Swaps 0 and 1. The second swap below restores the side, so the system's own variant belongs
    // to the other side than the pattern and B's to the same side.
    def.weOpen = 1 - def.weOpen;
    def.description = "own spades";
    createNode(pass, def);
    // The include list holds A and then B, so next is B's entry. While it is set, createNode()
    // records it in the new node, which is how the book knows whose appendix the call belongs in.
    // It is cleared again afterwards, so that nodes made later are not counted as B's.
    editor.loadingInclude = editor.includeList->next;
    def.weOpen = 1 - def.weOpen;
    def.qualifier = "x";
    def.description = "b spades";
    def.origin = kOriginIncluded;
    QVERIFY(createNode(pass, def)->includeEntry == editor.includeList->next);
    editor.loadingInclude = nullptr;

    auto book = parse(bookHtml(systemBook()));
    QVERIFY(book);
    std::map<QString, QStringList> rows = rowsByChapter(book.get());
    QCOMPARE(rows["We open"], (QStringList{"1NT", "1NT – (P) – 2♣", "1NT – (P) – (2♠)"}));
    // Sorted by the auction and not by the file. The replies to 1NT come first, although 1NT
    // itself is not A's call and gets no row, and A's own 2♣ opening follows.
    QCOMPARE(rows["Appendix A: A"], (QStringList{"1NT – (P) – 2♦", "1NT – (P) – 3♣", "2♣"}));
    // The continuation after 2♦ comes before 2♥ because everything below a call precedes the next
    // call beside it. The last row shows 2♠ in parentheses, as the system's own variant is headed.
    QCOMPARE(rows["Appendix B: B"],
             (QStringList{"1NT – (P) – 2♦ – (P) – 2♥", "1NT – (P) – 2♥", "1NT – (P) – (2♠)"}));
    QCOMPARE(texts(all(book.get(), "h3")), (QStringList{"1NT", "1NT", "2♣", "1NT"}));
}

void BookTest::cardingChapterShowsLeadsAndSignals() {
    auto chapterTitles = [](const Element* book) { return texts(all(book, "h2", "chapter")); };
    {
        // A book of its own in an inner block, built before the flag is set, so the same call is
        // seen without and with the chapter.
        auto book = parse(bookHtml(systemBook()));
        QVERIFY(book);
        QVERIFY(!chapterTitles(book.get()).contains("Defensive carding")); // no agreements in this system
    }
    editor.cardingPresent = 1;
    std::string text = "Standard carding\r\nUpside-down count";
    // Copies the characters without a terminating zero, so where the text ends depends on what
    // init() left in the buffer behind it.
    std::copy(text.begin(), text.end(), carding->description);
    carding->signals[0][0][0] = 4;
    carding->signals[1][2][2] = 10;
    carding->leadTables[0]->choice = 3; // "xx" has two candidates: nothing is marked
    auto book = parse(bookHtml(systemBook()));
    QVERIFY(book);
    QVERIFY(chapterTitles(book.get()).contains("Defensive carding"));
    const Element* cardingText = all(book.get(), "p", "carding").front();
    // Compared without simplified(): the line end has become a break element, which adds no text,
    // so the two lines meet without a blank.
    QCOMPARE(cardingText->text, QString("Standard cardingUpside-down count"));
    QCOMPARE(all(cardingText, "br").size(), std::size_t(1));

    std::vector<const Element*> tables = all(book.get(), "table", "leads");
    QCOMPARE(tables.size(), std::size_t(2));
    for (int t = 0; t < 2; ++t) {
        QStringList rows = texts(all(tables[t], "td"));
        // The notrump table has four holdings more than the suit table. Both begin with xx and end
        // with Q109.
        QCOMPARE(rows.size(), t == 0 ? 22 : 18);
        QCOMPARE(texts(all(tables[t], "th")), QStringList{t == 0 ? "Leads vs NT:" : "Leads vs suits:"});
        QCOMPARE(rows.first(), QString("xx"));
        QCOMPARE(rows.last(), QString("Q109"));
    }
    // The led card with its place in the holding: "K@1" for the K of AKx.
    auto ledIn = [&](int table, const QString& holding) {
        for (const Element* td : all(tables[table], "td")) {
            // A holding that is missing gives a text of its own, so it cannot be taken for one
            // without a mark, which gives an empty string. Several marks in one holding would be
            // joined and would fail the comparison.
            if (td->text != holding) continue;
            QStringList marks;
            for (const Element* led : all(td, "span", "led"))
                marks << led->text + "@" + QString::number(led->offset);
            return marks.join('|');
        }
        return QString("no such holding");
    };
    QCOMPARE(ledIn(0, "xx"), QString()); // a choice beyond the candidates marks nothing
    QCOMPARE(ledIn(0, "xxx"), QString("x@0"));
    // The same holding has a different default against a suit than against notrump: the third x
    // here, the first x there.
    QCOMPARE(ledIn(1, "xxx"), QString("x@2"));
    QCOMPARE(ledIn(0, "Qxx"), QString("x@2"));
    QCOMPARE(ledIn(0, "AKx"), QString("K@1"));
    QCOMPARE(ledIn(0, "KQ109"), QString("K@0"));
    QCOMPARE(ledIn(0, "A109"), QString("10@1"));
    QCOMPARE(ledIn(1, "AK"), QString("A@0"));
    QCOMPARE(ledIn(1, "1098"), QString("10@0"));
    QCOMPARE(ledIn(1, "AKJ10"), QString("no such holding")); // notrump only

    // Every holding with every choice marks what the opening leads page marks.
    for (LeadHolding* h : {carding->leadTables[0], carding->leadTables[1]})
        for (; h; h = h->next)
            h->choice = 1 + static_cast<int>(std::strlen(h->holding)) % 4;
    // The choices now depend on the length of the holding, 1 + length % 4: xx gets 3, AKx gets 4
    // and 1098 gets 1. This covers different candidates and choices beyond them. Assigning the new
    // book destroys the old tree, so the table pointers must be fetched again.
    book = parse(bookHtml(systemBook()));
    QVERIFY(book);
    tables = all(book.get(), "table", "leads");
    QStringList shown, page;
    for (int t = 0; t < 2; ++t)
        for (const Element* td : all(tables[t], "td")) {
            QString row = td->text;
            // The closing bracket goes in first, because an insertion moves only what stands
            // behind it. For AKx with the K at offset 1, the row becomes AK]x and then A[K]x.
            for (const Element* led : all(td, "span", "led"))
                row.insert(led->offset + led->text.size(), ']').insert(led->offset, '[');
            shown << row;
        }
    // The width function counts characters, which is enough here: only the letters and their marks
    // are read from the layout, not where they stand.
    for (const LeadHoldingRow& row :
         layOutOpeningLeads({0, 34, 394, 321}, [](std::string_view t) { return int(t.size()); }).rows) {
        QString text;
        for (const LeadLetter& l : row.letters)
            text += QString::fromStdString(l.marked ? "[" + l.text + "]" : l.text);
        page << text;
    }
    // Compares order as well as marks: the book's notrump table followed by its suit table must
    // run as the page's rows do.
    QCOMPARE(shown, page);

    std::vector<const Element*> signalTables = all(book.get(), "table", "signals");
    QCOMPARE(signalTables.size(), std::size_t(2));
    QCOMPARE(texts(all(signalTables[0], "th")),
             (QStringList{"Partner leads vs NT:", "Declarer leads vs NT:", "Discards vs NT:"}));
    QStringList notrump = texts(all(signalTables[0], "td"));
    QCOMPARE(notrump.size(), 9);
    // This is signals[0][0][0], set to 4 above. The value left alone beside it reads "No
    // agreement", and signals[1][2][2], set to 10, is the last cell of the suit table.
    QCOMPARE(notrump[0], QString("1. Attitude (Odd=Disc.)"));
    QCOMPARE(notrump[1], QString("2. No agreement"));
    QCOMPARE(texts(all(signalTables[1], "td")).last(), QString("3. Other"));
}

void BookTest::pdfStartsChaptersOnNewPagesAndCutsNoRow() {
    // Sixty calls with descriptions of four lines each: several pages of them.
    std::string text = "*00{Long}=NYYYYYYA system of many calls\r\n";
    const char* suits = "CDHS";
    int n = 0;
    // Three levels, four suits and five replies make the sixty calls. The replies to one opening
    // are notrump bids of five different levels, so no two lines define the same call.
    for (int level = 1; level <= 3; ++level)
        for (int s = 0; s < 4; ++s)
            for (int reply = 0; reply < 5; ++reply, ++n) {
                char row[8];
                std::snprintf(row, sizeof row, "%02d", n);
                // The doubled backslashes of the source are two in the file, where they end a line
                // of the description. The row's number stands in its first and its last line, so a
                // row split between pages shows one number without the other.
                text += std::string("00") + char('0' + level) + suits[s] + "P" +
                        char('1' + (level + reply) % 7) + "N" + "=NYYYYYY2Row " + row +
                        " begins\\\\second line\\\\third line\\\\Row " + row + " ends\r\n";
            }
    // The leading star puts the auction under the opponents' openings and so gives the book a
    // second, short chapter.
    text += "*001H2C=NYYYYYY258Overcall\r\n";
    QVERIFY(load(writeSystem("long.bss", text), dir_.path().toStdString()));
    Book book = systemBook();
    QString pdf = dir_.filePath("long.pdf");
    std::string reason;
    QVERIFY2(writeBookPdf(book, pdf.toStdString(), reason), reason.c_str());

    int pages = pageCount(pdf);
    QVERIFY2(pages >= 4, qPrintable(QString::number(pages)));
    int rowsSeen = 0, chapterPage = 0;
    for (int p = 1; p <= pages; ++p) {
        QString page = pageText(pdf, p);
        QVERIFY(!page.isEmpty());
        if (p == 1) QCOMPARE(firstLine(page), QString("Long"));
        // The title page is left out because its contents name the chapters too. On a later page
        // the heading may stand only at the top, which shows that the chapter began a new page.
        if (page.contains("We open") && p > 1) QCOMPARE(firstLine(page), QString("We open"));
        if (page.contains("The opponents open") && p > 1) {
            QCOMPARE(firstLine(page), QString("The opponents open"));
            chapterPage = p;
        }
        QVERIFY2(page.contains(QString("Long\n")) || page.contains("Long "), "the footer names the system");
        for (int r = 0; r < n; ++r) {
            QString begins = QString("Row %1 begins").arg(r, 2, 10, QChar('0'));
            QString ends = QString("Row %1 ends").arg(r, 2, 10, QChar('0'));
            QCOMPARE(page.contains(begins), page.contains(ends)); // a row is never cut
            if (page.contains(begins)) ++rowsSeen;
        }
    }
    // A row that was left out would make the count too small, and one written on two pages would
    // make it too large.
    QCOMPARE(rowsSeen, n);
    QCOMPARE(chapterPage, pages); // the short chapter on a page of its own, after the long one
}

void BookTest::pdfLaysOutEveryVariantOfATallCallWithoutOverlap() {
    // Forty variants of one call, twelve lines of description each: more than a row of columns
    // holds, and three pages high, so that the pages cut through variants. Every line of every
    // variant is written once, the call goes on over the pages in order, and no text lies on
    // other text or off the paper.
    QStringList parts{"begins"};
    // With "begins" before and "ends" after them, L02 to L11 make twelve lines.
    for (int l = 2; l < 12; ++l)
        parts << QString("L%1").arg(l, 2, 10, QChar('0'));
    parts << "ends";
    std::string text = "*00{Variants}=NYYYYYY\r\n";
    const int variants = 40;
    for (int v = 0; v < variants; ++v) {
        // Two digits throughout, so that no name is the beginning of another: "V1" would also be
        // found in "V10".
        const QString name = QString("V%1").arg(v, 2, 10, QChar('0'));
        QStringList lines;
        for (const QString& part : parts)
            lines << name + " " + part;
        text += "001C{" + name.toStdString() + "}=NYYYYYY238" + lines.join("\\\\").toStdString() + "\r\n";
    }
    text += "001D=NYYYYYY248After the tall call\r\n";
    QVERIFY(load(writeSystem("tall.bss", text), dir_.path().toStdString()));
    const QString pdf = dir_.filePath("tall.pdf");
    std::string reason;
    QVERIFY2(writeBookPdf(systemBook(), pdf.toStdString(), reason), reason.c_str());

    const int pages = pageCount(pdf);
    QString all;
    QList<int> pageOf; // the page of each line below, in the order of the lines
    // Holds two entries for each line: the line itself leads to the number of times it was found,
    // and the line with "@" added leads to the first page it was found on.
    QMap<QString, int> found;
    for (int p = 1; p <= pages; ++p) {
        const QString page = pageText(pdf, p);
        for (int v = 0; v < variants; ++v)
            for (const QString& part : parts) {
                const QString line = QString("V%1 %2").arg(v, 2, 10, QChar('0')).arg(part);
                const int times = page.count(line);
                if (times) found[line] += times;
                if (times && !found.contains(line + "@")) found[line + "@"] = p;
            }
        // A4 is 595 by 842 points; the margins are 18 mm (51 points) at the sides.
        const std::vector<PdfWord> words = pageWords(pdf, p);
        // Each pair of words on the page is compared once, as the inner loop starts behind the
        // outer one. The side limits allow one point more than the margins: 51 - 1 = 50 on the
        // left and 595 - 51 + 1 = 545 on the right.
        for (std::size_t i = 0; i < words.size(); ++i) {
            const PdfWord& a = words[i];
            QVERIFY2(
                a.left >= 50 && a.right <= 545 && a.bottom <= 842,
                qPrintable(QString("page %1: %2 at %3..%4").arg(p).arg(a.text).arg(a.left).arg(a.right)));
            for (std::size_t j = i + 1; j < words.size(); ++j) {
                const PdfWord& b = words[j];
                // The width and height that the two boxes have in common, negative when there is a
                // gap. Words count as lying on each other only if they share more than half a
                // point across and more than two points down, so boxes of neighbouring lines that
                // just touch do not fail.
                const double across = std::min(a.right, b.right) - std::max(a.left, b.left);
                const double down = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
                QVERIFY2(across <= 0.5 || down <= 2,
                         qPrintable(QString("page %1: \"%2\" lies on \"%3\"").arg(p).arg(a.text, b.text)));
            }
        }
    }
    // The variants in order, page after page, and each one's lines in order.
    int lastStart = 0;
    for (int v = 0; v < variants; ++v) {
        // Starts again for each variant. Variants stand side by side, so one may begin on an
        // earlier page than the one on which its neighbour ends; only the starts are compared
        // between variants.
        int lastPage = 0;
        for (const QString& part : parts) {
            const QString line = QString("V%1 %2").arg(v, 2, 10, QChar('0')).arg(part);
            // value() gives 0 for a line that was never found, so a lost line fails here just as a
            // repeated one does.
            QVERIFY2(found.value(line) == 1,
                     qPrintable(QString("%1 is written %2 times").arg(line).arg(found.value(line))));
            QVERIFY(found.value(line + "@") >= lastPage);
            lastPage = found.value(line + "@");
            if (part == parts.front()) {
                QVERIFY(lastPage >= lastStart);
                lastStart = lastPage;
            }
        }
    }
    // Makes sure that the call really is higher than a page; otherwise the checks above would say
    // nothing about page breaks.
    QVERIFY2(found.value("V00 begins@") < found.value("V39 ends@"), "the call goes on over a page");
    // The next call follows on the page where the tall one ends.
    QVERIFY(pageText(pdf, found.value("V39 ends@")).contains("After the tall call"));
    // The heading of the opening stands on the page where its call starts, under the chapter's.
    const QString first = pageText(pdf, found.value("V00 begins@"));
    QVERIFY2(first.contains("We open") && first.contains("1♣"), qPrintable(first));
}

void BookTest::pdfOfTheExampleHasOnePagePerChapter() {
    std::string path = writeSystem("small.bss", "*00{Small}=NYYYYYYTwo chapters and an appendix\r\n"
                                                "001N=NYYYYYY2Balanced\r\n"
                                                "*001S1N=NYYYYYY2Overcall\r\n"
                                                "+small convention.bss\r\n");
    // The directory must be there before the convention is written. The "+" line names a file with
    // a blank in it, so the name runs to the end of the line.
    QDir(dir_.path()).mkpath("conventions");
    writeSystem("conventions/small convention.bss",
                "*00{Small convention}=NYYYYYY\r\n001NP2C=YYYYYYY508Asks\r\n");
    QVERIFY(load(path, dir_.path().toStdString()));
    QString pdf = dir_.filePath("small.pdf");
    std::string reason;
    QVERIFY2(writeBookPdf(systemBook(), pdf.toStdString(), reason), reason.c_str());
    QCOMPARE(pageCount(pdf), 4); // the title page and one page for each of three chapters
    QCOMPARE(firstLine(pageText(pdf, 2)), QString("We open"));
    QCOMPARE(firstLine(pageText(pdf, 3)), QString("The opponents open"));
    QCOMPARE(firstLine(pageText(pdf, 4)), QString("Appendix A: Small convention"));
    QVERIFY(pageText(pdf, 4).contains("1NT – (P) – 2♣"));
    QVERIFY(pageText(pdf, 2).contains("Balanced"));
}

void BookTest::pdfSetsTheFactsApartAndTheHeadingsLeft() {
    std::string path = writeSystem("facts.bss", "*00{Facts}=NYYYYYY\r\n"
                                                "001C=YYYYYYY508Strong and artificial\r\n"
                                                "001D=NYYYYYY258Every contract possible\r\n"
                                                "001H=NNNYYNY258Some contracts ruled out\r\n");
    QVERIFY(load(path, dir_.path().toStdString()));
    // The flag alone brings the carding chapter into the book; its headings are measured further
    // down.
    editor.cardingPresent = 1;
    QString pdf = dir_.filePath("facts.pdf");
    std::string reason;
    QVERIFY2(writeBookPdf(systemBook(), pdf.toStdString(), reason), reason.c_str());

    // "Forcing", "Any #♣s", "Artificial" and the contracts are facts of their own: wider apart
    // than the words of one text.
    const std::vector<PdfWord> calls = pageWords(pdf, 2);
    auto [forcing, length] = wordAndNext(calls, "Forcing");
    // The second name ends in an underscore because "and" is an operator in C++ and cannot name a
    // variable.
    auto [strong, and_] = wordAndNext(calls, "Strong");
    QVERIFY(forcing && strong);
    QCOMPARE(length->text, QString("Any"));
    // The gap between "Strong" and "and" inside one description is the yardstick. Facts must stand
    // more than twice as far apart, whatever the size of the font.
    const double wordGap = and_->left - strong->right;
    QVERIFY2(length->left - forcing->right > 2 * wordGap,
             qPrintable(QString("%1 against %2").arg(length->left - forcing->right).arg(wordGap)));
    auto [artificial, afterArtificial] = wordAndNext(calls, "Artificial");
    QVERIFY(artificial);
    QCOMPARE(afterArtificial->text, QString("Strong")); // every contract is possible: none listed
    // The 1♦ line has the same length but allows every contract, so "Contracts:" may follow only
    // the hearts, and the page has it just once.
    auto [hearts, contracts] = wordAndNext(calls, "5+♥s");
    QVERIFY(hearts);
    QCOMPARE(contracts->text, QString("Contracts:"));
    QVERIFY(contracts->left - hearts->right > 2 * wordGap);
    QCOMPARE(pageText(pdf, 2).count("Contracts:"), 1);

    // The carding headings stand at the left of their column, over the lines below them.
    int cardingPage = 0;
    for (int p = 1; p <= pageCount(pdf); ++p)
        if (pageText(pdf, p).contains("Defensive Signals")) cardingPage = p;
    QVERIFY(cardingPage > 0);
    const std::vector<PdfWord> carding = pageWords(pdf, cardingPage);
    std::vector<double> headings, lines;
    for (const PdfWord& w : carding) {
        // "Partner" and "Discards" begin headings in each of the two signal tables, which makes
        // four. Each table has three lists that start with "1.", which makes six.
        if (w.text == "Partner" || w.text == "Discards") headings.push_back(w.left);
        if (w.text == "1.") lines.push_back(w.left);
    }
    QCOMPARE(headings.size(), std::size_t(4));
    QCOMPARE(lines.size(), std::size_t(6));
    // The lists stand in two columns, so the smallest and the largest left edge are the edges of
    // those columns. Each heading must lie within four points of one of them; a centred heading
    // would lie further in.
    const double notrump = *std::min_element(lines.begin(), lines.end());
    for (double x : headings)
        QVERIFY2(std::abs(x - notrump) < 4 || std::abs(x - *std::max_element(lines.begin(), lines.end())) < 4,
                 qPrintable(QString("heading at %1, lines at %2").arg(x).arg(notrump)));
}

namespace {

// The streamed book, as `vantrel --book` writes it.
std::string streamedBook() {
    std::string out;
    // The writer hands over the book in parts. Each one is copied into out during the call, so
    // nothing refers to a part afterwards.
    writeBookHtml([&](std::string_view part) {
        out += part;
        return true;
    });
    return out;
}

// Pixels of the PDF's pages at 100 dpi that are plainly green (0,128,0) or orange (230,115,0),
// blended with the white page as anti-aliased text is; red (200,16,46) and black are neither.
struct SuitPixels {
    int green = 0;
    int orange = 0;
};
SuitPixels suitPixels(const QString& pdf, const QString& prefix) {
    SuitPixels found;
    QProcess p;
    p.start("pdftoppm", {"-r", "100", "-png", pdf, prefix});
    // The -1 fits neither expectation of the test, exactly 0 or more than 200, so a failed
    // pdftoppm cannot pass for a page without colour.
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return {-1, -1};
    const QFileInfo base(prefix);
    // pdftoppm writes one picture for each page, named by the prefix, a dash and the page number.
    // The two PDFs need different prefixes, or the pictures of one would be counted for the other.
    for (const QFileInfo& page : QDir(base.path()).entryInfoList({base.fileName() + "-*.png"})) {
        const QImage image = QImage(page.filePath()).convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // Half covered by green text, a white pixel is about (127,191,127). Its green
                // leads by 64 and still counts, while the greys at the edges of black text have
                // three equal parts and do not.
                if (c.green() > c.red() + 60 && c.green() > c.blue() + 60) ++found.green;
                // Full orange meets each limit, with 115 between red and green. The red of the
                // hearts fails twice: its 200 is not above 200, and its green of 16 is far below
                // 80.
                if (c.red() > 200 && c.green() > 80 && c.green() < 170 && c.blue() < 90 &&
                    c.red() - c.green() > 60)
                    ++found.orange;
            }
    }
    return found;
}

} // namespace

void BookTest::fourColorSuitsColourClubsAndDiamondsOnly() {
    QVERIFY(load(kExamples + "/natural.bss", kExamples));
    const std::string twoColors = bookHtml(systemBook());
    // The book built in one piece and the one written in parts must agree byte for byte, here in
    // two colours and below in four.
    QCOMPARE(streamedBook(), twoColors);
    QVERIFY(twoColors.find("style=\"color") == std::string::npos);

    viewOptions.fourColorSuits = true;
    const std::string fourColors = bookHtml(systemBook());
    QCOMPARE(streamedBook(), fourColors); // the command line's writer and the menu's agree
    auto book = parse(fourColors);
    QVERIFY(book);
    int clubs = 0, diamonds = 0;
    for (const Element* span : all(book.get(), "span")) {
        const QString style = span->attr("style");
        if (span->text == "♣") {
            // The same colour as the (0,128,0) that suitPixels() looks for; the diamonds' #e67300
            // is its (230,115,0).
            QCOMPARE(style, QString("color: #008000"));
            ++clubs;
        } else if (span->text == "♦") {
            QCOMPARE(style, QString("color: #e67300"));
            QVERIFY(!span->hasClass("red"));
            ++diamonds;
        } else if (span->text == "♥") {
            QVERIFY(span->hasClass("red"));
            QVERIFY(style.isEmpty());
        }
    }
    // Every club and diamond of the book, in headings, auctions and meanings alike.
    QVERIFY(clubs > 20);
    // Equal numbers show that no symbol was left without its span, since the text of the root
    // counts every one in the document.
    QCOMPARE(qsizetype(clubs), book->text.count("♣"));
    QCOMPARE(qsizetype(diamonds), book->text.count("♦"));
    for (const Element* s : all(book.get(), "span"))
        QVERIFY(s->text != "♠" || s->attr("style").isEmpty());

    // Nothing else changed: undoing the two colours gives the two-colour book byte for byte,
    // and with the setting off again the book is that book.
    QString undone = QString::fromStdString(fourColors);
    // In two colours a club has no span at all, while a diamond has the red class. The two
    // replacements therefore differ: the first drops the span and the second exchanges it.
    undone.replace("<span style=\"color: #008000\">♣</span>", "♣");
    undone.replace("<span style=\"color: #e67300\">♦</span>", "<span class=\"red\">♦</span>");
    QCOMPARE(undone.toStdString(), twoColors);
    viewOptions.fourColorSuits = false;
    // The setting is read anew each time a book is made, so nothing of the four colours may remain
    // from the call before.
    QCOMPARE(bookHtml(systemBook()), twoColors);
}

void BookTest::fourColorPdfPaintsClubsGreenAndDiamondsOrange() {
    QVERIFY(load(kExamples + "/natural.bss", kExamples));
    std::string reason;
    const QString twoPdf = dir_.filePath("two.pdf"), fourPdf = dir_.filePath("four.pdf");
    // Written before the setting is turned on, since the colours are fixed when the PDF is made.
    QVERIFY2(writeBookPdf(systemBook(), twoPdf.toStdString(), reason), reason.c_str());
    viewOptions.fourColorSuits = true;
    QVERIFY2(writeBookPdf(systemBook(), fourPdf.toStdString(), reason), reason.c_str());

    const SuitPixels two = suitPixels(twoPdf, dir_.filePath("two"));
    const SuitPixels four = suitPixels(fourPdf, dir_.filePath("four"));
    // Exactly none, so neither the red and black text nor its softened edges may come within the
    // limits of suitPixels().
    QCOMPARE(two.green, 0);
    QCOMPARE(two.orange, 0);
    QVERIFY2(four.green > 200, qPrintable(QString::number(four.green)));
    QVERIFY2(four.orange > 200, qPrintable(QString::number(four.orange)));
    // The words are the same; only their colour changed.
    QCOMPARE(pageText(fourPdf, 2), pageText(twoPdf, 2));
}

// The include after it brings in the code that moc generates for BookTest. It is needed because
// the class with Q_OBJECT is declared in this source and not in a header.
QTEST_MAIN(BookTest)
#include "book_test.moc"
