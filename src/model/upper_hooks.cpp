/*
 * Each function here forwards its arguments unchanged through one pointer of the shared table
 * `upperHooks` and tests that pointer first, so lower layers can call at any time without linking
 * to the code above them. The calls are direct: the work behind a hook is done, or has been
 * arranged by the hook itself, when the request returns. Nothing is queued for a hook set later,
 * so a request made while its pointer is null is lost.
 */
#include "model/upper_hooks.h"

// The null defaults are constants, so the table is ready before any constructor of a global object
// runs.
UpperHooks upperHooks;

void requestRefreshView() {
    if (upperHooks.refreshView) upperHooks.refreshView();
}

void requestResetScroll() {
    if (upperHooks.resetScroll) upperHooks.resetScroll();
}

void requestInvalidateView(bool update) {
    if (upperHooks.invalidateView) upperHooks.invalidateView(update);
}

// Only the hook is tested, not `node`: a null node goes through as the request to forget the whole
// tree.
void requestForgetNodes(const CallNode* node) {
    if (upperHooks.forgetNodes) upperHooks.forgetNodes(node);
}

void requestRefreshHover() {
    if (upperHooks.refreshHover) upperHooks.refreshHover();
}

void requestDiscardBackBuffer() {
    if (upperHooks.discardBackBuffer) upperHooks.discardBackBuffer();
}

// The fallback is -1 and not 0, because 0 would read as a place in the list.
int keyboardRingPlace() {
    return upperHooks.keyboardRingPlace ? upperHooks.keyboardRingPlace() : -1;
}

void requestNew() {
    if (upperHooks.newSystem) upperHooks.newSystem();
}

void requestOpen() {
    if (upperHooks.openSystem) upperHooks.openSystem();
}

void requestUp() {
    if (upperHooks.goUp) upperHooks.goUp();
}

void requestDefine() {
    if (upperHooks.defineCall) upperHooks.defineCall();
}

void requestWeOpen() {
    if (upperHooks.toggleWeOpen) upperHooks.toggleWeOpen();
}

void requestEditorMode() {
    if (upperHooks.toggleEditorMode) upperHooks.toggleEditorMode();
}

void requestCloseConventionsManager(bool discard) {
    if (upperHooks.closeConventionsManager) upperHooks.closeConventionsManager(discard);
}

void requestFreeCardLists() {
    if (upperHooks.freeCardLists) upperHooks.freeCardLists();
}

void drawCardPanel(DeviceContext& dc, const Rect& client) {
    if (upperHooks.drawCardPanel) upperHooks.drawCardPanel(dc, client);
}

void drawCardingPage(DeviceContext& dc, const Rect& client) {
    if (upperHooks.drawCardingPage) upperHooks.drawCardingPage(dc, client);
}

void releaseCardPanelButton(int identity) {
    if (upperHooks.cardPanelButtonReleased) upperHooks.cardPanelButtonReleased(identity);
}

void requestWriteSetting(const char* section, const char* key, const char* text, int number) {
    if (upperHooks.writeSetting) upperHooks.writeSetting(section, key, text, number);
}

void requestRebuildBrushes() {
    if (upperHooks.rebuildBrushes) upperHooks.rebuildBrushes();
}

void noteSystemFileUsed(const std::string& path) {
    if (upperHooks.systemFileUsed) upperHooks.systemFileUsed(path);
}

void requestListRecentFiles() {
    if (upperHooks.recentFilesChanged) upperHooks.recentFilesChanged();
}
