/*
 * Counts the living ModalScope objects in one shared depth; isModalOpen reads it and its return to
 * zero runs the hook, while dismissOpenModals walks Qt's top-level windows instead.
 */
#include "platform/qt/modal_scope.h"

#include "platform/platform.h"
#include "platform/qt/dialog_builder.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QWidget>

#include <vector>

namespace {

int depth = 0;

std::function<void()>& closedHook() {
    static std::function<void()> hook;
    return hook;
}

} // namespace

ModalScope::ModalScope() {
    ++depth;
}

ModalScope::~ModalScope() {
    // With a box over a dialog, depth goes 2, 1, 0 and only the last step runs the hook.
    if (--depth == 0 && closedHook()) closedHook()();
}

bool isModalOpen() {
    return depth > 0;
}

void setModalsClosedHook(std::function<void()> hook) {
    closedHook() = std::move(hook);
}

void dismissOpenModals() {
    // Ending one dialog may delete another, whose QPointer then turns null and is skipped.
    std::vector<QPointer<QDialog>> open;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QDialog*>(w);
        if (dialog && dialog->isVisible() && dialog->isModal()) open.emplace_back(dialog);
    }
    for (QPointer<QDialog>& dialog : open) {
        if (!dialog) continue;
        if (auto* templated = qobject_cast<TemplateDialog*>(dialog.data()))
            templated->done(kAnswerCancel);
        else
            dialog->reject();
    }
}
