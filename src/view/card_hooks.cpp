/*
 * Holds the three hook pointers, null before any start-up code runs.
 */
#include "view/card_hooks.h"

void (*paintCardPanelHook)(DeviceContext& dc, const Rect& client) = nullptr;
void (*paintCardingPageHook)(DeviceContext& dc, const Rect& client) = nullptr;
void (*cardPanelButtonReleasedHook)(int identity) = nullptr;
