// The bidding view read by assistive technology: its accessible tree lists the auction's calls
// and the continuation rows with spoken names, and the current call is the focused item.
#include "support/gui_session.h"

#include "model/editor_state.h"
#include "platform/command_ids.h"

#include <QAccessible>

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

} // namespace

class ViewAccessibleTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void callsAndRowsHaveSpokenNamesAndTheCurrentCallIsFocused();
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
    QCOMPARE(all.value(2), QString("two clubs: Stayman: asks for a hearts or spades major; artificial, forcing"));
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

QTEST_MAIN(ViewAccessibleTest)
#include "view_accessible_test.moc"
