#include "view/pointer.h"

// Hit rectangles come with the paint pass; until then nothing lies under the pointer and a
// click hits nothing.
void refreshHover() {}

void onPointerMove(int, int, int) {}

void onButtonDown(int, int, int) {}

void onButtonUp(int, int, int) {}
