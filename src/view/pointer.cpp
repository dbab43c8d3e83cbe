#include "view/pointer.h"

// Hit rectangles come with the paint pass; until then nothing lies under the pointer.
void refreshHover() {}
