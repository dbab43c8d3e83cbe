// The bidding view as assistive technology reads it: the view is a list whose items are the
// calls of the auction and the rows of the continuation list, each with a name to be spoken
// ("two clubs: Stayman, asks for a major; artificial, forcing"), and, while one is shown, the
// description pop-up as a tool tip named like its call. The focused item is the row under
// the keyboard's focus ring while the ring is shown, the current call otherwise.
// installViewAccessibility makes Qt's accessibility ask here for the view.
#pragma once

#include <QString>

struct CallNode;
class QWidget;

void installViewAccessibility();
// The index of the focused item among the view's accessible children; -1 when none is.
int accessibleFocus();
// Tells assistive technology which item is focused now.
void announceAccessibleFocus(QWidget* view);
// The pop-up's paint gives the spoken name of the call it shows.
void setPopupSpokenName(const QString& name);
// The spoken name of a call: its words, then its meaning when it has one.
QString spokenCall(int level, int strain, const CallNode* node);
