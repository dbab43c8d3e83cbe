// File > Compare with...: the differences between the open system and another file, listed
// in the findings list of Check system; Go to call (or a double-click) moves to the call in
// the open system, or to the nearest call on its way there when the open system lacks it.
#pragma once

#include "book/book_menu.h"

#include <string>
#include <vector>

struct SystemView;

// The differences from the open system to `other` as the list shows them, each with the call
// of the open system it belongs to (the root for the name, carding and includes).
std::vector<CheckFinding> compareFindings(const SystemView& other);

// The findings list with a summary of its own: "3 differences from other.bss. ...".
class CompareListHandler : public CheckSystemHandler {
  public:
    CompareListHandler(std::vector<CheckFinding> findings, std::string summary)
        : CheckSystemHandler(std::move(findings)), summary(std::move(summary)) {}
    void onInit(DialogWindow& dialog) override;

    std::string summary;
};

void compareWithCommand();
