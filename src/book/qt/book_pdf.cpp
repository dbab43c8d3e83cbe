#include "book/qt/book_pdf.h"

#include "book/book_html.h"
#include "platform/safe_replace.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFont>
#include <QGuiApplication>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextLayout>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Qt's text layout needs an application object; the command line has none. The offscreen
// platform needs no display.
std::unique_ptr<QGuiApplication> ensureApplication() {
    if (QCoreApplication::instance()) return nullptr;
    static int argc = 3;
    static char name[] = "vantrel", option[] = "-platform", platform[] = "offscreen";
    static char* argv[] = {name, option, platform, nullptr};
    return std::make_unique<QGuiApplication>(argc, argv);
}

// Qt's own notices (a missing runtime directory and the like) are no concern of a book.
void quietMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg) std::fprintf(stderr, "%s\n", qPrintable(message));
}

const QColor kRuleColor(0xc8, 0xcd, 0xd8);    // between calls
const QColor kVariantColor(0xd5, 0xda, 0xe5); // at the left of each variant

// One piece laid out for the page: texts placed side by side and one below the other (a row's
// auction, its variants in as many rows of columns as they need), and the lines between them.
// Positions are the piece's own, from its top.
class PieceLayout {
  public:
    // A text at (x, y) of the piece: the part of its document from `offset` down, `height` high.
    struct Cell {
        QTextDocument* document;
        qreal x, y, width, height;
        qreal offset = 0;
    };
    struct Rule {
        QColor color;
        qreal width;
        QLineF line;
    };

    explicit PieceLayout(QPdfWriter& writer) : writer_(writer) {}

    void layOut(const Book& book, const BookPiece& piece, qreal width) {
        cells_.clear();
        rules_.clear();
        lines_.clear();
        used_ = 0;
        const qreal mm = writer_.resolution() / 25.4;
        if (piece.kind != BookPiece::Kind::Row) {
            height_ = place(printPieceHtml(book, piece), 0, 0, width);
            firstPart_ = height_;
        } else {
            layOutRow(printRow(book, piece), width, mm);
        }
        findLines();
    }

    qreal height() const { return height_; }
    // What must stand on one page with the heading before it: the piece, or, for a row, its
    // first row of variants with the auction.
    qreal firstPart() const { return firstPart_; }

    // The lowest place in (from, limit] where the piece can be cut without cutting a line of
    // text: the bottom of a line, or of a whole text, that no other line reaches across. A
    // line taller than the room (none is) is cut at the limit.
    qreal cutBefore(qreal from, qreal limit) const {
        qreal best = -1;
        auto consider = [&](qreal at) {
            if (at <= from || at > limit || at <= best) return;
            for (const auto& [top, bottom] : lines_) {
                if (top >= at) break;
                if (bottom > at + kTouch && top < at - kTouch) return;
            }
            best = at;
        };
        for (const auto& line : lines_)
            consider(line.second);
        for (const Cell& c : cells_)
            consider(c.y + c.height);
        return best > from ? best : limit;
    }

    // Cuts the piece at `cut` (a place that cutBefore gave): a text that reaches across it keeps
    // the lines above the cut, and the lines below it become a text of their own that starts
    // at the cut. So each page is handed only the lines it shows: a line that a clip hid would
    // still be in the page's text. Should the moved lines need more room than they had, what
    // lies below them moves down. A cut through a table (the contents of a book with many
    // appendices) cannot take the table apart: both parts show the same document, each up to
    // or from the cut.
    void splitAt(qreal cut) {
        std::vector<Cell> tails;
        qreal grow = 0;
        for (Cell& c : cells_) {
            if (c.y >= cut - kTouch || c.y + c.height <= cut + kTouch) continue;
            const int position = positionBelow(c, cut);
            if (position < 0) continue;
            QTextCursor rest(c.document);
            rest.setPosition(position);
            if (rest.currentTable()) {
                tails.push_back({c.document, c.x, cut, c.width, c.y + c.height - cut, c.offset + cut - c.y});
                c.height = cut - c.y;
                continue;
            }
            rest.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
            QTextDocument* tail = document(used_++);
            tail->clear();
            QTextCursor(tail).insertFragment(rest.selection());
            tail->setTextWidth(std::max<qreal>(c.width, 1));
            rest.removeSelectedText();
            const qreal tailHeight = tail->size().height();
            grow = std::max(grow, tailHeight - (c.y + c.height - cut));
            tails.push_back({tail, c.x, cut, c.width, tailHeight});
            c.height = cut - c.y;
        }
        if (grow > kTouch) {
            for (Cell& c : cells_)
                if (c.y > cut + kTouch) c.y += grow;
            for (Rule& r : rules_) {
                QLineF& l = r.line;
                if (l.y1() > cut + kTouch) l.setP1({l.x1(), l.y1() + grow});
                if (l.y2() > cut + kTouch) l.setP2({l.x2(), l.y2() + grow});
            }
            height_ += grow;
        }
        cells_.insert(cells_.end(), tails.begin(), tails.end());
        findLines();
    }

    // Draws the part from `from` to `to` of the piece with its top at `top` of the page.
    void draw(QPainter& painter, qreal from, qreal to, qreal top) const {
        for (const Rule& r : rules_) {
            const qreal y0 = std::max(r.line.y1(), from), y1 = std::min(r.line.y2(), to);
            const bool across = r.line.y1() == r.line.y2();
            if (across ? r.line.y1() < from || r.line.y1() >= to : y1 <= y0) continue;
            painter.setPen(QPen(r.color, r.width));
            painter.drawLine(QPointF(r.line.x1(), top + (across ? r.line.y1() : y0) - from),
                             QPointF(r.line.x2(), top + (across ? r.line.y1() : y1) - from));
        }
        for (const Cell& c : cells_) {
            // After splitAt a text lies wholly inside the slice or wholly outside it.
            if (c.y < from - kTouch || c.y >= to - kTouch) continue;
            painter.save();
            painter.translate(c.x, top + c.y - from - c.offset);
            // The painter keeps to the part; the layout is asked for what lies a pixel inside it,
            // so that it leaves out the block that only touches the part.
            const QRectF part(-c.x, c.offset, c.x + c.width + writer_.resolution(), c.height);
            painter.setClipRect(part);
            QAbstractTextDocumentLayout::PaintContext context;
            context.clip = part.adjusted(0, 1, 0, -1);
            c.document->documentLayout()->draw(&painter, context);
            painter.restore();
        }
    }

  private:
    // How near two edges count as one (device pixels at 300 dpi; a line of text is 40 or more).
    static constexpr qreal kTouch = 0.5;
    // The narrowest a variant's column gets before its variants wrap onto another row.
    static constexpr qreal kNarrowestVariantMm = 36;

    // A row: the auction at the left, the variants in columns at its right, as many to a row
    // of columns as fit (at most as many as the section has), each row of columns as high as
    // its highest variant; the last variant takes the rest of its row's width.
    void layOutRow(const PrintRow& row, qreal width, qreal mm) {
        const qreal pad = 1.2 * mm, vpad = 0.9 * mm;
        const qreal auctionWidth = width * 0.34;
        const qreal area = width - auctionWidth;
        const std::size_t fit =
            std::max<std::size_t>(1, static_cast<std::size_t>(area / (kNarrowestVariantMm * mm)));
        const std::size_t columns = std::clamp<std::size_t>(row.columns, 1, fit);
        const qreal columnWidth = area / static_cast<qreal>(columns);

        const qreal auctionHeight = place(row.auction, 0, vpad, auctionWidth - pad) + 2 * vpad;
        qreal bandTop = 0;
        for (std::size_t first = 0; first < row.variants.size(); first += columns) {
            const std::size_t end = std::min(first + columns, row.variants.size());
            qreal bandHeight = 0;
            for (std::size_t i = first; i < end; ++i) {
                const qreal left = auctionWidth + static_cast<qreal>(i - first) * columnWidth;
                const qreal right = i + 1 == row.variants.size() ? width : left + columnWidth;
                bandHeight = std::max(
                    bandHeight, place(row.variants[i], left + pad, bandTop + vpad, right - left - 2 * pad));
            }
            bandHeight += 2 * vpad;
            for (std::size_t i = first; i < end; ++i) {
                const qreal left = auctionWidth + static_cast<qreal>(i - first) * columnWidth;
                rules_.push_back({kVariantColor, 0.6 * mm,
                                  QLineF(left + 0.3 * mm, bandTop, left + 0.3 * mm, bandTop + bandHeight)});
            }
            // Rows of columns after the first are set apart by a fainter line.
            if (first > 0)
                rules_.push_back({kVariantColor, writer_.resolution() / 150.0,
                                  QLineF(auctionWidth, bandTop, width, bandTop)});
            bandTop += bandHeight;
            if (first == 0) firstPart_ = std::max(auctionHeight, bandHeight);
        }
        height_ = std::max(auctionHeight, bandTop);
        if (row.variants.empty()) firstPart_ = height_;
        rules_.push_back({kRuleColor, writer_.resolution() / 150.0, QLineF(0, 0, width, 0)});
    }

    // Lays out one text at (x, y) of the piece; its height.
    qreal place(const std::string& html, qreal x, qreal y, qreal width) {
        QTextDocument* doc = document(used_++);
        doc->setHtml(QString::fromStdString(html));
        doc->setTextWidth(std::max<qreal>(width, 1));
        const qreal h = doc->size().height();
        cells_.push_back({doc, x, y, width, h});
        return h;
    }

    QTextDocument* document(std::size_t i) {
        while (pool_.size() <= i) {
            auto doc = std::make_unique<QTextDocument>();
            doc->documentLayout()->setPaintDevice(&writer_);
            doc->setDefaultStyleSheet(QString::fromUtf8(kPrintStyleSheet));
            doc->setDefaultFont(QFont(QStringLiteral("Liberation Sans"), 10));
            doc->setDocumentMargin(0);
            pool_.push_back(std::move(doc));
        }
        return pool_[i].get();
    }

    void findLines() {
        lines_.clear();
        for (const Cell& c : cells_)
            addLines(c);
        std::sort(lines_.begin(), lines_.end());
    }

    // Calls visit(top, bottom, position) for each line of a text, in the piece's positions
    // (position: where the line's text begins in its document), until visit returns false. In
    // a text with a table, whose parts are cut by clipping, a paragraph counts as one line:
    // the layout draws a paragraph that reaches into a clip from its line before the clip on.
    template <typename Visit> static void forEachLine(const Cell& c, Visit visit) {
        QAbstractTextDocumentLayout* layout = c.document->documentLayout();
        const bool tables = !c.document->rootFrame()->childFrames().isEmpty();
        for (QTextBlock block = c.document->begin(); block.isValid(); block = block.next()) {
            const QTextLayout* text = block.layout();
            if (!text) continue;
            const QRectF rect = layout->blockBoundingRect(block);
            if (tables) {
                const qreal top = c.y - c.offset + rect.top(), bottom = top + rect.height();
                if (bottom <= c.y + kTouch || top >= c.y + c.height - kTouch) continue;
                if (!visit(top, bottom, block.position())) return;
                continue;
            }
            const qreal top = c.y - c.offset + rect.top() - text->boundingRect().top();
            for (int i = 0; i < text->lineCount(); ++i) {
                const QTextLine line = text->lineAt(i);
                const qreal lineTop = top + line.y(), lineBottom = lineTop + line.height();
                if (lineBottom <= c.y + kTouch || lineTop >= c.y + c.height - kTouch)
                    continue; // another part's
                if (!visit(lineTop, lineBottom, block.position() + line.textStart())) return;
            }
        }
    }

    // Where the first line of a text that starts at or below `cut` begins; -1 when none does.
    static int positionBelow(const Cell& c, qreal cut) {
        int found = -1;
        forEachLine(c, [&](qreal top, qreal, int position) {
            if (top < cut - kTouch) return true;
            found = position;
            return false;
        });
        return found;
    }

    void addLines(const Cell& c) {
        forEachLine(c, [&](qreal top, qreal bottom, int) {
            lines_.emplace_back(top, bottom);
            return true;
        });
    }

    QPdfWriter& writer_;
    std::vector<std::unique_ptr<QTextDocument>> pool_; // laid-out texts, reused piece after piece
    std::size_t used_ = 0;
    std::vector<Cell> cells_;
    std::vector<Rule> rules_;
    std::vector<std::pair<qreal, qreal>> lines_; // (top, bottom) of every line, by top
    qreal height_ = 0;
    qreal firstPart_ = 0;
};

class PageWriter {
  public:
    PageWriter(QPdfWriter& writer, const Book& book)
        : writer_(writer), book_(book), piece_(writer), next_(writer) {
        const QRect paint = writer.pageLayout().paintRectPixels(writer.resolution());
        width_ = paint.width();
        footer_ = writer.resolution() * 10 / 25; // 10 mm for the page number
        bottom_ = paint.height() - footer_;
        gap_ = writer.resolution() * 5 / 25; // 5 mm above an opening's heading
    }

    bool write() {
        if (!painter_.begin(&writer_)) return false;
        const auto& pieces = book_.pieces;
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            const BookPiece& piece = pieces[i];
            piece_.layOut(book_, piece, width_);
            if (piece.kind == BookPiece::Kind::Chapter && used_) newPage();
            // A piece that fits on a page is never cut: it starts a new page when the room left
            // is too small. One taller than a page starts where it is, when its first part fits.
            const qreal page = bottom_;
            qreal needed = piece_.height() <= page ? piece_.height() : piece_.firstPart();
            const bool heading =
                piece.kind == BookPiece::Kind::Section || piece.kind == BookPiece::Kind::Block;
            if (heading && used_) needed += gap_;
            if (piece.kind == BookPiece::Kind::Section && i + 1 < pieces.size()) {
                next_.layOut(book_, pieces[i + 1], width_); // the heading goes with its first call
                needed += next_.height() <= page ? next_.height() : next_.firstPart();
            }
            if (used_ && y_ + needed > bottom_) newPage();
            if (heading && used_) y_ += gap_;
            draw();
        }
        footer();
        return painter_.end();
    }

  private:
    // Draws the laid-out piece at the current place; a piece taller than the room left goes on
    // over as many pages as it needs, cut only between lines of text.
    void draw() {
        const qreal height = piece_.height();
        for (qreal shown = 0; shown < height;) {
            const qreal room = bottom_ - y_;
            const qreal cut = height - shown <= room ? height : piece_.cutBefore(shown, shown + room);
            if (cut < height) piece_.splitAt(cut);
            piece_.draw(painter_, shown, cut, y_);
            y_ += cut - shown;
            shown = cut;
            used_ = true;
            if (shown < height) newPage();
        }
    }

    void footer() {
        painter_.save();
        QFont font(QStringLiteral("Liberation Sans"));
        font.setPointSizeF(8);
        painter_.setFont(font);
        painter_.setPen(QColor(0x55, 0x55, 0x55));
        QRectF line(0, bottom_, width_, footer_);
        painter_.drawText(line, Qt::AlignLeft | Qt::AlignBottom, QString::fromStdString(book_.title));
        painter_.drawText(line, Qt::AlignRight | Qt::AlignBottom, QString::number(page_));
        painter_.restore();
    }

    void newPage() {
        footer();
        writer_.newPage();
        ++page_;
        y_ = 0;
        used_ = false;
    }

    QPdfWriter& writer_;
    const Book& book_;
    QPainter painter_;
    PieceLayout piece_; // the piece being placed
    PieceLayout next_;  // the piece after a heading, laid out to keep them together
    qreal width_ = 0;
    qreal bottom_ = 0;
    qreal footer_ = 0;
    qreal gap_ = 0;
    qreal y_ = 0;
    bool used_ = false;
    int page_ = 1;
};

} // namespace

bool writeBookPdf(const Book& book, const std::string& path, std::string& reason) {
    QtMessageHandler previous = qInstallMessageHandler(quietMessages);
    std::unique_ptr<QGuiApplication> app = ensureApplication();

    QByteArray bytes;
    bool made = false;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setCreator(QStringLiteral("Vantrel"));
        writer.setTitle(QString::fromStdString(book.title));
        writer.setResolution(300);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(18, 16, 18, 12), QPageLayout::Millimeter));
        made = PageWriter(writer, book).write();
    }
    qInstallMessageHandler(previous);
    if (!made || bytes.isEmpty()) {
        reason = "the PDF could not be laid out";
        return false;
    }
    return writeFileSafely(path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
                           reason);
}
