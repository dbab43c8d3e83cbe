// The Colours dialog for the sixteen display colours.
#pragma once

void showColorsDialog();
