// The bidding view read by assistive technology: its accessible tree lists the auction's calls
// and the continuation rows with spoken names and, while shown, the pop-up; the focused item is
// the current call, or the row under the keyboard's focus ring while the ring is shown.
#include "support/gui_session.h"

#include "model/editor_state.h"
#include "platform/command_ids.h"
#include "view/hit_areas.h"
#include "view/view_state.h"

#include <QAccessible>
#include <QTest>

namespace {

const char* const kSystem = "*00{Spoken}=NYYYYYY\r\n"
                            "001N=NYYYYYY2Balanced, 15 to 17 points\r\n"
                            "001NP2C=YYYYYYY508Stayman: asks for a !h or !s major\r\n";

QStringList names(QAccessibleInterface* view) {
    QStringList all;
    for (int i = 0; i < view->childCount(); ++i)
        all << view->child(i)->text(QAccessible::Name);
    return all;
}

int focusIndex(QAccessibleInterface* view) {
    QAccessibleInterface* focus = view->focusChild();
    return focus ? view->indexOfChild(focus) : -1;
}

} // namespace

class ViewAccessibleTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void callsAndRowsHaveSpokenNamesAndTheCurrentCallIsFocused();
    void theFocusRingIsTheAccessibleFocusWhileShown();
    void thePopupIsAToolTipNamedLikeItsCall();
};

void ViewAccessibleTest::callsAndRowsHaveSpokenNamesAndTheCurrentCallIsFocused() {
    GuiSession session;
    session.startAtBookmark(kSystem, "001NP2C");
    MainWindow& window = session.window();
    QAccessibleInterface* view = QAccessible::queryAccessibleInterface(window.view());
    QVERIFY(view);
    QCOMPARE(view->role(), QAccessible::List);
    const QStringList all = names(view);
    // The auction 1NT (P) 2C, then the rows after 2C: Pass, Double, then bids from 2D.
    QCOMPARE(all.value(0), QString("one no trump: Balanced, 15 to 17 points; non-forcing"));
    QCOMPARE(all.value(1), QString("pass"));
    QCOMPARE(all.value(2),
             QString("two clubs: Stayman: asks for a hearts or spades major; artificial, forcing"));
    QCOMPARE(all.value(3), QString("pass: not defined"));
    QVERIFY(all.contains("two diamonds: not defined"));
    QVERIFY(all.contains("seven no trump: not defined"));
    QCOMPARE(view->focusChild()->text(QAccessible::Name), all.value(2));
    QVERIFY(view->child(2)->state().focused);
    QVERIFY(!view->child(0)->state().focused);

    // Going up makes 1NT's opponent's Pass the current call: the focus moves with it. (The focus
    // event itself reaches only a platform with assistive technology, which the offscreen one
    // has not.)
    FIRE(window, kCmdUp);
    QCOMPARE(view->focusChild()->text(QAccessible::Name), QString("pass"));
    QVERIFY(view->child(1)->state().focused);
    QVERIFY(!view->child(2)->state().focused);
}

void ViewAccessibleTest::theFocusRingIsTheAccessibleFocusWhileShown() {
    GuiSession session;
    session.startAtBookmark(kSystem, "001NP2C");
    MainWindow& window = session.window();
    QAccessibleInterface* view = QAccessible::queryAccessibleInterface(window.view());
    QVERIFY(view);
    QCOMPARE(focusIndex(view), 2); // the current call, 2C

    // Page Down puts the ring on the list's first row (after the three calls of the auction),
    // Down moves it, and only the ringed row is focused. (The focus events reach only a
    // platform with assistive technology, which the offscreen one has not.)
    QTest::keyClick(window.view(), Qt::Key_PageDown);
    QCOMPARE(focusIndex(view), 3);
    QCOMPARE(view->focusChild()->text(QAccessible::Name), QString("pass: not defined"));
    QTest::keyClick(window.view(), Qt::Key_Down);
    QTest::keyClick(window.view(), Qt::Key_Down);
    QCOMPARE(focusIndex(view), 5);
    QVERIFY(view->child(5)->state().focused);
    QVERIFY(!view->child(2)->state().focused);
    QVERIFY(!view->child(3)->state().focused);

    // Escape takes the ring away: the current call is the focus again.
    QTest::keyClick(window.view(), Qt::Key_Escape);
    QCOMPARE(focusIndex(view), 2);
    QVERIFY(view->child(2)->state().focused);
    QVERIFY(!view->child(5)->state().focused);

    // A ring left behind at another position is no focus there: going up takes it away.
    QTest::keyClick(window.view(), Qt::Key_PageDown);
    QCOMPARE(focusIndex(view), 3);
    FIRE(window, kCmdUp);
    QCOMPARE(view->focusChild()->text(QAccessible::Name), QString("pass"));
}

void ViewAccessibleTest::thePopupIsAToolTipNamedLikeItsCall() {
    GuiSession session;
    session.startAtBookmark(kSystem, "001NP");
    MainWindow& window = session.window();
    QAccessibleInterface* view = QAccessible::queryAccessibleInterface(window.view());
    QVERIFY(view);
    window.view()->grab();
    const int items = view->childCount();
    int row = -1;
    for (int k = 0; k <= viewState.offeredCount && k < kOfferedRowLimit; ++k)
        if (viewState.offeredNode[k] && viewState.offeredLevel[k] == 2 && viewState.offeredStrain[k] == 0)
            row = k;
    QVERIFY(row >= 0);

    // Hovering 2C's row shows its pop-up: one more child, a tool tip with the call's spoken
    // name, not focusable; the rows before it are as they were.
    const Rect& r = viewState.offeredRects[row];
    QTest::mouseMove(window.view(), QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2));
    window.view()->grab();
    QVERIFY(viewState.popupRect.width() > 0);
    QCOMPARE(view->childCount(), items + 1);
    QAccessibleInterface* popup = view->child(items);
    QVERIFY(popup && popup->isValid());
    QCOMPARE(popup->role(), QAccessible::ToolTip);
    QCOMPARE(popup->text(QAccessible::Name),
             QString("two clubs: Stayman: asks for a hearts or spades major; artificial, forcing"));
    QVERIFY(!popup->state().focusable);
    QCOMPARE(view->child(items - 1)->role(), QAccessible::ListItem);

    // Away from the rows the pop-up goes, and with it its item.
    QTest::mouseMove(window.view(), QPoint(5, window.view()->height() - 5));
    window.view()->grab();
    QCOMPARE(viewState.popupRect.width(), 0);
    QCOMPARE(view->childCount(), items);
    QVERIFY(!view->child(items));
}

QTEST_MAIN(ViewAccessibleTest)
#include "view_accessible_test.moc"
