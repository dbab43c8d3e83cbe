/*
 * Answers Qt's accessibility queries about the bidding view from the editor and view state at the
 * moment of each query. viewFactory wraps the view in a ViewInterface, whose child() makes an
 * ItemInterface on first request and keeps its registry id. An item holds just an index, so its
 * name, role and state are worked out afresh through viewItems() and follow the auction and list
 * as they change. Names come from spokenCall, except the pop-up's, which has to be stored through
 * setPopupSpokenName beforehand. installViewAccessibility must run before Qt can reach the
 * factory.
 */
#include "view/qt/view_accessible.h"

#include "model/call_node.h"
#include "model/domains.h"
#include "model/editor_state.h"
#include "model/upper_hooks.h"
#include "platform/text.h"
#include "view/continuation_rows.h"
#include "view/hit_areas.h"
#include "view/qt/bidding_view.h"
#include "view/view_state.h"

#include <QAccessible>
#include <QAccessibleWidget>

#include <map>
#include <vector>

namespace {

// One call or row, collected for a single query and then dropped, so the node pointer is not kept
// across changes to the tree. The node is null for a call with no definition, which spokenCall
// handles.
struct Item {
    int level;
    int strain;
    const CallNode* node;
};

QString gPopupName; // the spoken name of the call the last paint's pop-up showed

// Painting empties popupRect before it draws a pop-up, so a rectangle without area means none is
// shown.
bool popupShown() {
    return viewState.popupRect.width() > 0 && viewState.popupRect.height() > 0;
}

// The auction from its first call to the current one, then every row of the list; the
// focused item is the ring's row while the keyboard's ring is shown, the current call
// otherwise.
struct ViewItems {
    std::vector<Item> items;
    int focus = -1;
};

// With three auction calls and five rows, indexes 0 to 2 are the calls and 3 to 7 the rows. The
// current call, 2, has the focus; a ring on row 1 moves it to 3 + 1 = 4.
ViewItems viewItems() {
    ViewItems view;
    std::vector<const CallNode*> auction;
    // The walk goes upwards from the current call, so inserting at the front restores bidding
    // order. The root has no parent and is left out; at the root the auction part is empty and the
    // focus stays -1 unless the ring sets it.
    for (const CallNode* n = editor.current; n && n->parent; n = n->parent)
        auction.insert(auction.begin(), n);
    for (const CallNode* n : auction) {
        if (n == editor.current) view.focus = static_cast<int>(view.items.size());
        view.items.push_back({n->level, n->strain, n});
    }
    const int auctionCount = static_cast<int>(view.items.size());
    for (const ContinuationRow& row : continuationRows())
        view.items.push_back({row.level, row.strain, row.node});
    const int ring = keyboardRingPlace();
    // A ring place beyond the rows now listed is ignored, leaving the focus on the current call.
    if (ring >= 0 && auctionCount + ring < static_cast<int>(view.items.size()))
        view.focus = auctionCount + ring;
    return view;
}

// The items and, after them, the pop-up while one is shown.
int itemCount() {
    return static_cast<int>(viewItems().items.size()) + (popupShown() ? 1 : 0);
}

} // namespace

namespace {

class ItemInterface;

class ViewInterface : public QAccessibleWidget {
  public:
    explicit ViewInterface(QWidget* view) : QAccessibleWidget(view, QAccessible::List, "Bidding view") {}
    // Registered interfaces stay until deleted through the registry, so the items have to be
    // released here.
    ~ViewInterface() override {
        for (const auto& [index, id] : m_children)
            QAccessible::deleteAccessibleInterface(id);
    }
    int childCount() const override { return itemCount(); }
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* focusChild() const override {
        const int focus = viewItems().focus;
        return focus >= 0 ? child(focus) : nullptr;
    }

  private:
    // The items made so far, owned by Qt's registry of interfaces: one for each index.
    mutable std::map<int, QAccessible::Id> m_children;
};

class ItemInterface : public QAccessibleInterface {
  public:
    ItemInterface(QWidget* view, int index) : m_view(view), m_index(index) {}
    bool isValid() const override { return m_view && m_index < itemCount(); }
    // No QObject stands behind an item, so Qt cannot find it by object; child() registers it
    // explicitly.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_view ? m_view->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_view); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Name) return {};
        const std::vector<Item> items = viewItems().items;
        // An item can outlast a shrinking list. The index just past the calls and rows is the
        // pop-up's, and larger ones must return before the vector is indexed.
        if (m_index == static_cast<int>(items.size())) return popupShown() ? gPopupName : QString();
        if (m_index > static_cast<int>(items.size())) return {};
        const Item& item = items[static_cast<std::size_t>(m_index)];
        return spokenCall(item.level, item.strain, item.node);
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override { return {}; }
    QAccessible::Role role() const override {
        return isPopup() ? QAccessible::ToolTip : QAccessible::ListItem;
    }
    QAccessible::State state() const override {
        QAccessible::State s;
        // The pop-up is neither focusable nor focused.
        if (isPopup()) return s;
        s.focusable = true;
        s.focused = m_index == viewItems().focus;
        return s;
    }
    int index() const { return m_index; }

  private:
    bool isPopup() const { return m_index == static_cast<int>(viewItems().items.size()); }

  public:
  private:
    QWidget* m_view;
    int m_index;
};

QAccessibleInterface* ViewInterface::child(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    auto found = m_children.find(index);
    // The registry may no longer know a stored id; then a new item is made and its id replaces the
    // old one.
    if (found != m_children.end())
        if (QAccessibleInterface* item = QAccessible::accessibleInterface(found->second)) return item;
    QAccessibleInterface* item = new ItemInterface(widget(), index);
    m_children[index] = QAccessible::registerAccessibleInterface(item);
    return item;
}

int ViewInterface::indexOfChild(const QAccessibleInterface* child) const {
    const auto* item = dynamic_cast<const ItemInterface*>(child);
    return item ? item->index() : -1;
}

QAccessibleInterface* viewFactory(const QString& className, QObject* object) {
    // The widget check makes the static_cast below valid. Returning null lets Qt try its other
    // factories.
    if (className == QLatin1String("BiddingView") && object && object->isWidgetType())
        return new ViewInterface(static_cast<QWidget*>(object));
    return nullptr;
}

const char* const kLevelWords[] = {"", "one", "two", "three", "four", "five", "six", "seven"};
const char* const kStrainWords[] = {"clubs", "diamonds", "hearts", "spades", "no trump"};
const char* const kStrainWordsOne[] = {"club", "diamond", "heart", "spade", "no trump"};

} // namespace

int accessibleFocus() {
    return viewItems().focus;
}

void announceAccessibleFocus(QWidget* view) {
    const int focus = viewItems().focus;
    // Without a focused item, as at the root with no ring, no event is sent.
    if (focus < 0) return;
    QAccessibleEvent event(view, QAccessible::Focus);
    event.setChild(focus);
    QAccessible::updateAccessibility(&event);
}

void setPopupSpokenName(const QString& name) {
    gPopupName = name;
}

void installViewAccessibility() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    QAccessible::installFactory(viewFactory);
}

// For level 2, strain 0, artificial, with no description, the result is "two clubs: artificial";
// with a description the facts follow it after a semicolon.
QString spokenCall(int level, int strain, const CallNode* node) {
    QString words;
    if (level == 0) {
        static const char* const kCalls[] = {"", "pass", "double", "redouble"};
        // At level 0 the strain selects the call: 1 pass, 2 double, 3 redouble. Other values give
        // no words.
        words = strain >= 1 && strain <= 3 ? QString::fromLatin1(kCalls[strain]) : QString();
    } else if (level >= 1 && level <= 7 && strain >= 0 && strain <= 4) {
        words = QString::fromLatin1(kLevelWords[level]) + u' ' +
                QString::fromLatin1(level == 1 ? kStrainWordsOne[strain] : kStrainWords[strain]);
    }
    if (!node) return words + QStringLiteral(": not defined");
    QString meaning = QString::fromStdString(toDisplayText(node->description)).simplified();
    // The suit markers are spoken as the suits' names.
    const char* const markers[] = {"!c", "!d", "!h", "!s"};
    for (int s = 0; s < 4; ++s)
        meaning.replace(QString::fromLatin1(markers[s]), QString::fromLatin1(kStrainWords[s]),
                        Qt::CaseInsensitive);
    QStringList facts;
    if (node->artificial) facts << QStringLiteral("artificial");
    // Disposition 0 is not spoken, and the upper bound keeps the index inside the name table.
    if (node->disposition > 0 && node->disposition < kDispositionCount) {
        const std::string_view name = kDispositionNames[static_cast<std::size_t>(node->disposition)];
        facts << QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())).toLower();
    }
    QString spoken = words;
    if (!meaning.isEmpty()) spoken += QStringLiteral(": ") + meaning;
    if (!facts.isEmpty())
        spoken += (meaning.isEmpty() ? QStringLiteral(": ") : QStringLiteral("; ")) + facts.join(", ");
    return spoken;
}
