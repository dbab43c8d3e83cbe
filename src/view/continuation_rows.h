// The rows of the continuation list for the current state, without painting: every row the
// list offers (not only the page shown), in the order the list shows them. The keyboard
// reaches the rows through this list (typed calls, the focus ring); the paint pass records
// the page it draws in the offered-calls table.
#pragma once

#include <vector>

struct CallNode;

enum class RowKind {
    Defined,   // a call of the system
    Undefined, // a call not yet in the tree, offered by the editor layout
    Included,  // a call an included file made
};

struct ContinuationRow {
    int level = 0;
    int strain = 0;
    CallNode* node = nullptr; // nullptr for an undefined call
    RowKind kind = RowKind::Undefined;
    int place = 0; // the row's index in the whole list; the page shows it as place - scrollOffset
};

// The rows after editor.current under the present modes and filters, the first `upTo` of them
// (a page needs no more than the rows up to its last); empty where the list shows nothing
// (beyond the last offered round).
std::vector<ContinuationRow> continuationRows(int upTo = 1 << 30);
