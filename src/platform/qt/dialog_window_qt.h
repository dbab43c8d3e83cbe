// The Qt side of the program's template dialogs and of the colour chooser: what the main
// window's Platform::runDialog and Platform::chooseColor do.
#pragma once

#include "platform/dialog_window.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <string_view>

class QPainter;
class QWidget;
class TemplateDialog;

// Paints a template dialog's own client area, below its controls.
using DialogPainter = std::function<void(TemplateDialog& dialog, QPainter& painter)>;
// The painter of template `name`; the dialogs' Qt parts install theirs at start-up.
void setDialogPainter(const QString& name, DialogPainter painter);

// Builds template `name` owned by `owner`, lets `handler` initialise it, runs it modally and
// returns the result the handler ended it with. Keyboard focus starts on the first enabled
// control of the template that takes it. Scripted and unattended runs: see DialogScript.
// Answers Cancel without showing anything when there is no such template.
int runTemplateDialog(std::string_view name, DialogHandler& handler, QWidget* owner);

// The colour chooser owned by the dialog on top (`owner` when there is none).
bool chooseColorWithDialog(std::uint32_t initial, std::uint32_t customColors[16], std::uint32_t& chosen,
                           QWidget* owner);
