// The Save Convention Card dialog (hosted, outside Editor mode).
#pragma once

void showSaveCardDialog();
