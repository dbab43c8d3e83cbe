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
#include <QTextDocument>

#include <memory>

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

class PageWriter {
  public:
    PageWriter(QPdfWriter& writer, const Book& book) : writer_(writer), book_(book) {
        const QRect paint = writer.pageLayout().paintRectPixels(writer.resolution());
        width_ = paint.width();
        footer_ = writer.resolution() * 10 / 25; // 10 mm for the page number
        bottom_ = paint.height() - footer_;
        gap_ = writer.resolution() * 5 / 25; // 5 mm above an opening's heading
        for (QTextDocument* doc : {&document_, &next_}) {
            doc->documentLayout()->setPaintDevice(&writer);
            doc->setDefaultStyleSheet(QString::fromUtf8(kPrintStyleSheet));
            doc->setDefaultFont(QFont(QStringLiteral("Liberation Sans"), 10));
            doc->setDocumentMargin(0);
        }
    }

    bool write() {
        if (!painter_.begin(&writer_)) return false;
        const auto& pieces = book_.pieces;
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            const BookPiece& piece = pieces[i];
            qreal h = measure(document_, piece);
            if (piece.kind == BookPiece::Kind::Chapter && used_) newPage();
            qreal needed = h;
            const bool heading = piece.kind == BookPiece::Kind::Section || piece.kind == BookPiece::Kind::Block;
            if (heading && used_) needed += gap_;
            if (piece.kind == BookPiece::Kind::Section && i + 1 < pieces.size())
                needed += measure(next_, pieces[i + 1]); // the heading goes with its first call
            if (used_ && y_ + needed > bottom_) newPage();
            if (heading && used_) y_ += gap_;
            if (piece.kind == BookPiece::Kind::Row) {
                painter_.setPen(QPen(QColor(0xc8, 0xcd, 0xd8), writer_.resolution() / 150.0));
                painter_.drawLine(QPointF(0, y_), QPointF(width_, y_));
            }
            draw(h);
        }
        footer();
        return painter_.end();
    }

  private:
    qreal measure(QTextDocument& doc, const BookPiece& piece) {
        doc.setHtml(QString::fromStdString(printPieceHtml(book_, piece)));
        doc.setTextWidth(width_);
        return doc.size().height();
    }

    // Draws the measured piece at the current place; a piece taller than a page goes on over
    // as many pages as it needs.
    void draw(qreal height) {
        for (qreal shown = 0; shown < height;) {
            qreal room = bottom_ - y_;
            qreal slice = std::min(height - shown, room);
            painter_.save();
            painter_.translate(0, y_ - shown);
            QAbstractTextDocumentLayout::PaintContext context;
            context.clip = QRectF(0, shown, width_, slice);
            painter_.setClipRect(context.clip);
            document_.documentLayout()->draw(&painter_, context);
            painter_.restore();
            shown += slice;
            y_ += slice;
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
    QTextDocument document_; // the piece being placed
    QTextDocument next_;     // the piece after a heading, measured to keep them together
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
    return writeFileSafely(path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), reason);
}
