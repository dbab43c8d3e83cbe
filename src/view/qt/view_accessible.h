// The bidding view as assistive technology reads it: the view is a list whose items are the
// calls of the auction and the rows of the continuation list, each with a name to be spoken
// ("two clubs: Stayman, asks for a major; artificial, forcing"). The current call is the
// focused item. installViewAccessibility makes Qt's accessibility ask here for the view.
#pragma once

#include <QString>

struct CallNode;
class QWidget;

void installViewAccessibility();
// Tells assistive technology that the current call, the focused item, changed.
void announceCurrentCall(QWidget* view);
// The spoken name of a call: its words, then its meaning when it has one.
QString spokenCall(int level, int strain, const CallNode* node);
