/*
 * Runs a template dialog for a handler that knows nothing of Qt, and lets the script answer or
 * drive it. runTemplateDialog builds the dialog, wraps it in a TemplateDialogWindow and calls the
 * handler's onInit, onCommand and onDestroy with that window, through which the handler reaches
 * controls by number. Button and list events go to the handler, while edit events stay in the
 * window, which enforces the length limits. Limits count stored bytes, the edits show converted
 * text, and Qt counts UTF-16 units, so offsets are converted wherever these meet. The colour
 * chooser follows the same script.
 */
#include "platform/qt/dialog_window_qt.h"

#include "platform/qt/modal_scope.h"

#include "platform/edit_text.h"
#include "platform/qt/dialog_builder.h"
#include "platform/qt/dialog_script.h"
#include "platform/text.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QTimer>

#include <map>

namespace {

// A scripted dialog still open after this long was left open by its driver: it is closed
// with Cancel so that the test fails instead of hanging.
constexpr int kScriptedDialogTimeoutMs = 30000;

// Painters by template name. The table is made on first use, so registering a painter does not
// depend on the order in which globals are initialised.
std::map<QString, DialogPainter>& painters() {
    static std::map<QString, DialogPainter> table;
    return table;
}

// The result counts UTF-16 units, not bytes: "é" is 2 bytes but 1 unit. Cursor positions are
// therefore taken from the size of a converted string.
QString shown(const std::string& utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// Red is in the low byte, so 0x0000FF is pure red, the reverse of Qt's own packed order.
QColor toQColor(std::uint32_t c) {
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

std::uint32_t fromQColor(const QColor& c) {
    return static_cast<std::uint32_t>(c.red()) | (static_cast<std::uint32_t>(c.green()) << 8) |
           (static_cast<std::uint32_t>(c.blue()) << 16);
}

// A multi-line edit's text with its lines ended by LF only, as storedEditText expects.
std::string plainTextOf(const QPlainTextEdit* edit) {
    QString text = edit->toPlainText();
    // Each replacement is one character for one, so an offset into this text is also a position in
    // the document, which fitPaste and textEdited rely on.
    text.replace(QChar::LineSeparator, '\n').replace(QChar::ParagraphSeparator, '\n');
    return text.toStdString();
}

// One line holds no line breaks or other control characters: a pasted line break in a
// qualifier would split the call line of the system file.
bool replaceControlCharacters(QString& text) {
    bool changed = false;
    // Characters are replaced one for one, so the length and the caller's cursor position stay
    // valid. The result tells the caller whether the edit has to be set again at all.
    for (QChar& c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) {
            c = ' ';
            changed = true;
        }
    }
    return changed;
}

// The platform's view of one template dialog.
class TemplateDialogWindow final : public DialogWindow {
  public:
    // Finds the controls by type and reads their numbers once, so the dialog must already be
    // complete. Controls without a number report as -1.
    TemplateDialogWindow(TemplateDialog& dialog, DialogHandler& handler)
        : m_dialog(dialog), m_handler(handler) {
        for (QListWidget* list : dialog.findChildren<QListWidget*>()) {
            const int id = idOf(list);
            QObject::connect(list, &QListWidget::itemSelectionChanged, &dialog,
                             [this, id] { m_handler.onCommand(*this, id, kNotifySelectionChanged); });
            QObject::connect(list, &QListWidget::itemDoubleClicked, &dialog,
                             [this, id] { m_handler.onCommand(*this, id, kNotifyDoubleClicked); });
        }
        for (QComboBox* box : dialog.findChildren<QComboBox*>()) {
            const int id = idOf(box);
            // activated comes only from a choice by the user, so a selection made by the program
            // does not reach the handler.
            QObject::connect(box, &QComboBox::activated, &dialog,
                             [this, id] { m_handler.onCommand(*this, id, kNotifySelectionChanged); });
        }
        for (QLineEdit* edit : dialog.findChildren<QLineEdit*>()) {
            const int id = idOf(edit);
            // textEdited is not emitted by setText, so lineEdited can correct the text without
            // calling itself.
            QObject::connect(edit, &QLineEdit::textEdited, &dialog,
                             [this, id, edit] { lineEdited(id, edit); });
        }
        for (QPlainTextEdit* edit : dialog.findChildren<QPlainTextEdit*>()) {
            const int id = idOf(edit);
            // textChanged, unlike a line edit's textEdited, also fires when the program changes
            // the text. m_settingText marks those changes so that textEdited ignores them.
            QObject::connect(edit, &QPlainTextEdit::textChanged, &dialog,
                             [this, id, edit] { textEdited(id, edit); });
            // A paste is cut before it goes in: a long one would otherwise be laid out whole.
            if (auto* limited = qobject_cast<PlainTextEdit*>(edit))
                limited->fitInsertion = [this, id, edit](const QString& inserted) {
                    return fitPaste(id, edit, inserted);
                };
        }
    }

    Point position() override { return {m_dialog.x(), m_dialog.y()}; }
    void moveTo(int left, int top) override { m_dialog.move(left, top); }
    Size clientSize() override {
        const QRect client = m_dialog.unzoomed(m_dialog.rect());
        return {client.width(), client.height()};
    }
    void resizeClient(int width, int height) override {
        // The dialog has a fixed size, which a plain resize could not change, so a new fixed size
        // is set.
        m_dialog.setFixedSize(m_dialog.zoomed(QRect(0, 0, width, height)).size());
    }
    void invalidate() override { m_dialog.update(); }
    void end(int result) override { m_dialog.done(result); }

    Rect controlRect(int id) override {
        QWidget* c = m_dialog.control(id);
        if (!c) return {};
        const QRect g = m_dialog.unzoomed(c->geometry());
        // Right and bottom are exclusive here, while QRect::right() and bottom() lie one pixel
        // less, so they are computed from width and height.
        return {g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
    }
    void moveControl(int id, const Rect& where) override {
        if (QWidget* c = m_dialog.control(id))
            c->setGeometry(m_dialog.zoomed(QRect(where.left, where.top, where.width(), where.height())));
    }
    void enableControl(int id, bool enabled) override {
        if (QWidget* c = m_dialog.control(id)) c->setEnabled(enabled);
    }
    bool isControlEnabled(int id) override {
        QWidget* c = m_dialog.control(id);
        return c && c->isEnabled();
    }
    void focusControl(int id) override {
        if (QWidget* c = m_dialog.control(id)) c->setFocus(Qt::OtherFocusReason);
    }
    void showControl(int id, bool visible) override {
        if (QWidget* c = m_dialog.control(id)) c->setVisible(visible);
    }
    bool isControlVisible(int id) override {
        QWidget* c = m_dialog.control(id);
        // isVisible would be false for every control while onInit runs, because the dialog is not
        // shown yet. isHidden tells only whether the control itself was hidden.
        return c && !c->isHidden();
    }

    // For edits, the bytes are remembered beside the text shown for them, so that controlText can
    // return them unchanged. An entry's limit is kept, and the text set here is not cut to it.
    void setControlText(int id, std::string_view bytes) override {
        QWidget* c = m_dialog.control(id);
        if (auto* edit = qobject_cast<QPlainTextEdit*>(c)) {
            Text& t = m_texts[id];
            t.bytes = bytes;
            t.shown = displayEditText(bytes, true);
            t.accepted = t.shown;
            // setPlainText emits textChanged at once. Without the flag, textEdited would treat the
            // program's text as typing and cut it to the limit.
            m_settingText = true;
            edit->setPlainText(shown(t.shown));
            m_settingText = false;
        } else if (auto* line = qobject_cast<QLineEdit*>(c)) {
            Text& t = m_texts[id];
            t.bytes = bytes;
            t.shown = displayEditText(bytes, false);
            t.accepted = t.shown;
            line->setText(shown(t.shown));
        } else if (auto* label = qobject_cast<QLabel*>(c)) {
            label->setText(shown(toDisplayText(bytes)));
        } else if (auto* button = qobject_cast<QAbstractButton*>(c)) {
            button->setText(shown(toDisplayText(bytes)));
        }
    }

    // Edits and labels have a text to return; other controls give an empty one.
    std::string controlText(int id) override {
        QWidget* c = m_dialog.control(id);
        std::string text;
        bool multiLine = false;
        if (auto* edit = qobject_cast<QPlainTextEdit*>(c)) {
            text = plainTextOf(edit);
            multiLine = true;
        } else if (auto* line = qobject_cast<QLineEdit*>(c)) {
            text = line->text().toStdString();
        } else if (auto* label = qobject_cast<QLabel*>(c)) {
            return fromDisplayText(label->text().toStdString());
        } else {
            return {};
        }
        // A text the user left as it was keeps its bytes, whatever their encoding.
        auto it = m_texts.find(id);
        // The comparison is by content, so a text that was changed and then typed back also
        // returns its original bytes.
        if (it != m_texts.end() && it->second.shown == text) return it->second.bytes;
        return storedEditText(text, multiLine);
    }

    // A negative limit becomes 0 because -1 marks an edit without one. Text already in the edit is
    // not cut until the next change.
    void limitText(int id, int bytes) override { m_texts[id].limit = bytes < 0 ? 0 : bytes; }

    void setChecked(int id, bool checked) override {
        auto* box = qobject_cast<QAbstractButton*>(m_dialog.control(id));
        if (!box) return;
        // An exclusive group keeps one button checked; leaving all unchecked needs the group
        // set aside for the moment.
        const bool exclusive = box->autoExclusive();
        if (!checked && exclusive) box->setAutoExclusive(false);
        // setChecked does not emit clicked, so the handler gets no command for a change it makes
        // itself.
        box->setChecked(checked);
        if (!checked && exclusive) box->setAutoExclusive(true);
    }
    bool isChecked(int id) override {
        auto* box = qobject_cast<QAbstractButton*>(m_dialog.control(id));
        return box && box->isChecked();
    }

    // Fill a drop-down list before selecting in it, since each item added clears its selection
    // again. Qt would otherwise select the first item by itself.
    void addListItem(int id, std::string_view text) override {
        if (QListWidget* list = listOf(id)) list->addItem(shown(toDisplayText(text)));
        if (QComboBox* box = comboOf(id)) {
            const QSignalBlocker quiet(box);
            box->addItem(shown(toDisplayText(text)));
            box->setCurrentIndex(-1); // a new drop-down list has nothing selected
        }
    }
    void clearList(int id) override {
        if (QListWidget* list = listOf(id)) {
            // Emptying a list with a selection would report a selection change to the handler.
            const QSignalBlocker quiet(list);
            list->clear();
        }
        if (QComboBox* box = comboOf(id)) {
            const QSignalBlocker quiet(box);
            box->clear();
        }
    }
    int listCount(int id) override {
        if (QComboBox* box = comboOf(id)) return box->count();
        QListWidget* list = listOf(id);
        return list ? list->count() : 0;
    }
    // Gives the first selected row, also for a list with several, or -1. The current row is not
    // used because it can differ from the selection.
    int listSelection(int id) override {
        if (QComboBox* box = comboOf(id)) return box->currentIndex();
        QListWidget* list = listOf(id);
        if (!list) return -1;
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->isSelected()) return i;
        return -1;
    }
    void selectListItem(int id, int index) override {
        if (QComboBox* box = comboOf(id)) {
            const QSignalBlocker quiet(box);
            box->setCurrentIndex(index >= 0 && index < box->count() ? index : -1);
            return;
        }
        QListWidget* list = listOf(id);
        if (!list) return;
        // Only the list widget's own signals are held back. Its selection model still tells the
        // view, so the rows are repainted.
        const QSignalBlocker quiet(list);
        if (index < 0 || index >= list->count()) {
            list->clearSelection();
            // Clearing the selection leaves the current row in place, so that is reset as well.
            // NoUpdate keeps this call from touching the selection again.
            list->setCurrentRow(-1, QItemSelectionModel::NoUpdate);
            return;
        }
        list->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
        list->scrollToItem(list->item(index));
    }
    bool isListItemSelected(int id, int index) override {
        QListWidget* list = listOf(id);
        return list && index >= 0 && index < list->count() && list->item(index)->isSelected();
    }
    void setListItemSelected(int id, int index, bool selected) override {
        QListWidget* list = listOf(id);
        if (!list || index < 0 || index >= list->count()) return;
        const QSignalBlocker quiet(list);
        list->item(index)->setSelected(selected);
    }

  private:
    // What the program set into an edit, and what the edit last held within its limit.
    struct Text {
        std::string bytes;    // as set, stored form
        std::string shown;    // as set, display form
        std::string accepted; // the display text after the last change that was kept
        int limit = -1;       // stored bytes; -1: none
    };

    // Reads back the number that TemplateDialog put into the object name: "control_12" gives 12,
    // the prefix being 8 characters long.
    int idOf(QWidget* w) const {
        const QString name = w->objectName();
        return name.startsWith("control_") ? name.mid(8).toInt() : -1;
    }

    // Both lookups give nullptr for a missing number as well as for a control of another type, so
    // one test covers both.
    QListWidget* listOf(int id) const { return qobject_cast<QListWidget*>(m_dialog.control(id)); }
    QComboBox* comboOf(int id) const { return qobject_cast<QComboBox*>(m_dialog.control(id)); }

    // Runs after the user's change is already in the edit. It first turns control characters into
    // spaces, then takes back what exceeds the limit by comparing with the last accepted text.
    void lineEdited(int id, QLineEdit* edit) {
        QString now = edit->text();
        int cursor = edit->cursorPosition();
        // setText moves the cursor to the end, so it is put back where the user had it.
        if (replaceControlCharacters(now)) edit->setText(now), edit->setCursorPosition(cursor);
        Text& t = m_texts[id];
        const std::string after = now.toStdString();
        if (t.limit >= 0) {
            std::size_t at = 0;
            const std::string kept = fitEditedText(t.accepted, after, t.limit, false, &at);
            if (kept != after) {
                edit->setText(shown(kept));
                // The offset counts UTF-8 bytes of the kept text, the cursor UTF-16 units: after
                // "éa" the offset is 3 but the cursor position 2.
                edit->setCursorPosition(static_cast<int>(shown(kept.substr(0, at)).size()));
            }
            t.accepted = kept;
        } else {
            // Kept up to date without a limit too, so that a limit set later compares with the
            // current text.
            t.accepted = after;
        }
    }

    // Works out how much of a paste fits between the text before and after the selection, which
    // the paste replaces. Once inserted, the text still passes through textEdited as any other
    // change does.
    QString fitPaste(int id, QPlainTextEdit* edit, const QString& inserted) {
        const Text& t = m_texts[id];
        if (t.limit < 0) return inserted;
        const QString text = shown(plainTextOf(edit));
        const QTextCursor cursor = edit->textCursor();
        const std::string start = text.left(cursor.selectionStart()).toStdString();
        const std::string end = text.mid(cursor.selectionEnd()).toStdString();
        QString lines = inserted;
        // The pair has to be replaced before the single CR, or each CR LF would become two line
        // breaks.
        lines.replace("\r\n", "\n").replace('\r', '\n');
        const std::string middle = lines.toStdString();
        const std::size_t keep = fittingInsertion(start, middle, end, t.limit, true);
        return shown(middle.substr(0, keep));
    }

    // Runs after each change of a multi-line edit and removes what exceeds the limit from the
    // document itself, since setting the whole text anew would lose the undo history.
    void textEdited(int id, QPlainTextEdit* edit) {
        if (m_settingText) return;
        Text& t = m_texts[id];
        const std::string after = plainTextOf(edit);
        if (t.limit < 0) {
            t.accepted = after;
            return;
        }
        std::size_t at = 0;
        const std::string kept = fitEditedText(t.accepted, after, t.limit, true, &at);
        if (kept != after) {
            // Take back the part of the insertion that does not fit, leaving the rest of the
            // document (and its undo history) alone.
            const int from = static_cast<int>(shown(kept.substr(0, at)).size());
            // Relies on the kept text being the new text with one run removed at the offset. For
            // "abXYZc" kept as "abXc" with offset 3, the cut starts at 3 and is 6 - 4 = 2 long,
            // which removes "YZ".
            const int cut = static_cast<int>(shown(after).size() - shown(kept).size());
            // Removing the text emits textChanged again, and the flag stops that nested call.
            m_settingText = true;
            QTextCursor c(edit->document());
            c.setPosition(from);
            c.setPosition(from + cut, QTextCursor::KeepAnchor);
            c.removeSelectedText();
            edit->setTextCursor(c);
            m_settingText = false;
        }
        // Read back from the document, so the next comparison starts from what the edit really
        // holds.
        t.accepted = plainTextOf(edit);
    }

    TemplateDialog& m_dialog;
    DialogHandler& m_handler;
    // By control number. An entry is made on first use, whether by setting a text, setting a limit
    // or editing.
    std::map<int, Text> m_texts;
    bool m_settingText = false;
};

// The first control in Tab's order that is enabled and shown.
void focusFirstControl(TemplateDialog& dialog) {
    // The tab stops include disabled and hidden controls, which are passed over here. If none is
    // left, the focus stays as it is.
    for (QWidget* w : dialog.tabStops()) {
        if (!w->isEnabled() || w->isHidden()) continue;
        w->setFocus(Qt::TabFocusReason);
        return;
    }
}

} // namespace

// Replaces any earlier painter for that template. A dialog already open keeps its own copy.
void setDialogPainter(const QString& name, DialogPainter painter) {
    painters()[name] = std::move(painter);
}

// Shows the dialog and returns the result it ended with. It also returns kAnswerCancel when nobody
// can answer, when a scripted run has no driver queued and when the template is missing, so
// callers cannot tell these from a real Cancel.
int runTemplateDialog(std::string_view name, DialogHandler& handler, QWidget* owner) {
    DialogScript& script = dialogScript();
    const QString templateName = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    // Nobody is there to answer it.
    if (script.mode == DialogScript::Mode::Unattended) return kAnswerCancel;
    std::function<void(TemplateDialog&)> driver;
    if (!script.dialogDrivers.empty()) {
        // A queued driver is used in Interactive mode as well, and it is used up even if the
        // template then turns out to be missing.
        driver = std::move(script.dialogDrivers.front());
        script.dialogDrivers.pop_front();
    } else if (script.mode == DialogScript::Mode::Scripted) {
        script.unexpected.push_back("dialog " + std::string(name));
        return kAnswerCancel;
    }

    std::unique_ptr<TemplateDialog> dialog = buildDialog(templateName, owner);
    if (!dialog) return kAnswerCancel;
    script.shownDialogs.emplace_back(name);
    // Declared after the dialog so that it is destroyed first, as it holds a reference to it.
    TemplateDialogWindow window(*dialog, handler);
    // OK, Cancel, Escape and the close box now go to the handler, which must call end on the
    // window; until then the dialog stays open.
    dialog->handlesOkCancel = true;
    dialog->onCommand = [&window, &handler](int id) { handler.onCommand(window, id, kNotifyClicked); };
    auto painter = painters().find(templateName);
    if (painter != painters().end()) {
        DialogPainter paint = painter->second;
        TemplateDialog* d = dialog.get();
        dialog->onPaint = [paint, d](QPainter& p) { paint(*d, p); };
    }

    // The first control takes the focus, unless the handler gives it to another one.
    focusFirstControl(*dialog);
    handler.onInit(window);
    if (driver) {
        TemplateDialog* d = dialog.get();
        // A zero timer fires once an event loop runs, which is the one inside exec, so the driver
        // meets a dialog that is up. With the dialog as context, both timers lapse when it is
        // destroyed.
        QTimer::singleShot(0, d, [d, driver] { driver(*d); });
        QTimer::singleShot(kScriptedDialogTimeoutMs, d, [d, templateName] {
            dialogScript().unexpected.push_back("dialog " + templateName.toStdString() + " left open");
            d->done(kAnswerCancel);
        });
    }
    int result;
    {
        ModalScope modal;
        result = dialog->exec();
    }
    // The dialog is closed but its controls still exist, so the handler can still read them here.
    handler.onDestroy(window);
    return result;
}

// Returns whether a colour was chosen, and changes chosen only then. The opening is recorded first
// in every mode, even when no chooser appears.
bool chooseColorWithDialog(std::uint32_t initial, std::uint32_t customColors[16], std::uint32_t& chosen,
                           QWidget* owner) {
    DialogScript& script = dialogScript();
    script.colorChoosers.push_back({initial, std::vector<std::uint32_t>(customColors, customColors + 16)});
    switch (script.mode) {
    case DialogScript::Mode::Unattended:
        return false;
    case DialogScript::Mode::Scripted: {
        if (script.colorAnswers.empty()) {
            script.unexpected.push_back("colour chooser");
            return false;
        }
        const long long answer = script.colorAnswers.front();
        script.colorAnswers.pop_front();
        // A negative answer stands for Cancel. From any other only the three colour bytes are
        // kept.
        if (answer < 0) return false;
        chosen = static_cast<std::uint32_t>(answer) & 0xFFFFFF;
        return true;
    }
    case DialogScript::Mode::Interactive:
        break;
    }
    // When a dialog is open, the chooser becomes its child, so that it stands above that dialog
    // rather than only above the main window.
    QWidget* parent = QApplication::activeModalWidget();
    QColorDialog dialog(parent ? parent : owner);
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    // The chooser's custom colours are the program's own: they start black and last only
    // while the program runs, whatever the toolkit remembered before.
    for (int i = 0; i < 16; ++i)
        QColorDialog::setCustomColor(i, toQColor(customColors[i]));
    dialog.setCurrentColor(toQColor(initial));
    bool accepted;
    {
        ModalScope modal;
        accepted = dialog.exec() == QDialog::Accepted;
    }
    // Copied back after Cancel too, because custom colours can be changed without accepting a
    // colour.
    for (int i = 0; i < 16; ++i)
        customColors[i] = fromQColor(QColorDialog::customColor(i));
    if (accepted) chosen = fromQColor(dialog.selectedColor());
    return accepted;
}
