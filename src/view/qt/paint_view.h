// The paint pass of the bidding view. For now it lays down the background and the labels of
// the filter boxes and of the continuation list; the full painter replaces this function.
#pragma once

#include "platform/platform.h"

class QPainter;

void paintView(QPainter& painter, const Rect& client);
