// Whether a modal box or dialog is open. Every box and dialog that runs its own event loop
// (message boxes, the template dialogs, the file dialogs, the colour chooser, the About box)
// runs inside a ModalScope: the program can ask whether one is open, so that input from
// outside waits instead of changing what the box asks about, and it learns when the last one
// has closed.
#pragma once

#include <functional>

class ModalScope {
  public:
    ModalScope();
    ~ModalScope();
    ModalScope(const ModalScope&) = delete;
    ModalScope& operator=(const ModalScope&) = delete;
};

bool isModalOpen();
// Run when the last open box or dialog has closed, before the code that opened it goes on.
void setModalsClosedHook(std::function<void()> hook);
// Closes every open modal box and dialog as if it were dismissed: template dialogs end with
// Cancel, the others are rejected.
void dismissOpenModals();
