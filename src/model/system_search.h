// Find: the calls whose qualifier or description holds a text, ignoring letter case and
// accents ("naive" finds "naïve", "ETE" finds "été"). Every call of the tree counts, the
// system's own and those of included files, in both sides' sequences; the root (the system's
// name and summary) is no call.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct CallNode;

enum class MatchField { Qualifier, Description };

struct SearchMatch {
    CallNode* node = nullptr;
    MatchField field = MatchField::Description;
    int line = 0; // the description's line (from 0) that holds the match; 0 for a qualifier
};

// A text folded for the search: UTF-8, letters in lower case, accented Latin letters as their
// base letters (ß as "ss", æ as "ae", œ as "oe"). `stored` is a text as the model keeps it
// (Windows-1252 or UTF-8, as the display rule reads it); `typed` is UTF-8.
std::string foldStoredText(std::string_view stored);
std::string foldTypedText(std::string_view typed);

// Every call under `root` whose qualifier or description holds `typed` once folded, one match
// per call (its qualifier before its description), in the tree's order: a call before its
// continuations, siblings in the order the tree keeps them (the order they were made or
// read). An empty text finds nothing.
std::vector<SearchMatch> findInSystem(const CallNode* root, std::string_view typed);

// The place of `node` in that order among `matches`: the first match after it (next) or the
// last one before it (previous), going round at the end; -1 when there are no matches. `node`
// itself counts as neither.
int nextMatch(const std::vector<SearchMatch>& matches, const CallNode* root, const CallNode* node,
              bool forward);
