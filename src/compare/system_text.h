// A system as stable readable text, for version control's diff (`vantrel --textconv FILE`):
// one call a line in the order players list them (the same for every order of the file's
// lines), each auction in players' notation followed by its meaning; then the carding
// agreements, one holding or signal a line, and the include lines in the file's order.
//
//   name: 'Demo'
//   summary: 'Strong club ⏎ Five-card majors'
//   1♣: Forcing, artificial, 'Strong, 16 or more points'
//   1♣ – (P) – 1♦: Forcing, 'Negative'
//   carding: lead against notrump from KQJ: [K]QJ
//   include: +Stayman.bss
#pragma once

#include "compare/system_apart.h"

#include <string>

// The own calls of `system` with its root, carding and includes, as the text above.
std::string systemText(const SystemView& system);
