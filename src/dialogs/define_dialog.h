// The Define dialog, in which the meaning of the current call is edited.
#pragma once

void showDefineDialog();
