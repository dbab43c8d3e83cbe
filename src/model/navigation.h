// Moving the current position: making an offered call, clicking back to a call of the
// auction, Up/Down/Top/Bottom along the remembered path, rebuilding the auction under new
// filters, and following an auction written as text.
#pragma once

#include <string_view>

struct CallNode;

// A call the continuation list offers: its level and strain, and its node when it is defined
// (nullptr for a call not yet in the tree).
struct OfferedCall {
    int level = 0;
    int strain = 0;
    CallNode* node = nullptr;
};
// Makes an offered call as a click on its row does; `mayDefine` opens the Define dialog
// afterwards where a click on the rest of the row would.
void makeOfferedCall(const OfferedCall& call, bool mayDefine);
// A new call (level, strain) after `current` with an empty definition, as a click on an
// undefined continuation row makes it; nullptr without memory.
CallNode* createListedCall(CallNode* current, int level, int strain);
// The user clicked the call at (round, seat) in the shown auction.
void goToAuctionCall(int round, int seat);
void goUp();
void goDown();
void goTop();
void goBottom();
// The user changed a filter box while standing inside an auction.
void rebuildPathUnderFilters();
// Follows "DVcalls..." (dealer digit, vulnerability digit, then calls with optional
// {qualifier}) from the root; see the notation of call paths.
// `create` makes the calls that are missing; `generic` matches only generic sequences.
CallNode* followAuction(std::string_view text, bool create, bool generic);
// Tries generic sequences for ever shorter tails of the auction.
CallNode* followAuctionTail(std::string_view text, int weOpen);
