#include "files/loader.h"

#include "files/file_line_reader.h"
#include "files/system_format.h"
#include "files/window_title.h"
#include "host/host_link.h"
#include "model/call_node.h"
#include "model/editor_state.h"
#include "model/history.h"
#include "model/include_list.h"
#include "model/system_snapshot.h"
#include "model/upper_hooks.h"
#include "platform/command_ids.h"
#include "platform/file_access.h"
#include "platform/large_buffer.h"
#include "platform/platform.h"
#include "platform/text.h"

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr const char* kErrorOpeningFile = "Error opening file.";

// Keeps the first failure of a load: the innermost one, where the fault lies.
void recordFailure(const std::string& file, int line, std::string reason) {
    if (!editor.loadFailure.reason.empty()) return;
    editor.loadFailure.file = file;
    editor.loadFailure.line = line;
    editor.loadFailure.reason = std::move(reason);
}

void showError(const std::string& text) {
    platform().messageBox(text, kCaptionError, BoxIcon::Warning, BoxButtons::Ok);
}

// "File not found: %s" and its kin are not shown at start-up or when hosted.
void reportMissingFile(const std::string& text) {
    recordFailure("", 0, text);
    if (!editor.quietLoad && !isHosted()) showError(text);
}

void reportFailedLoad() {
    if (!editor.quietLoad && (!isHosted() || editor.hostMode == 2)) showError(kErrorOpeningFile);
}

// The byte-order mark that many Windows editors put at the start of a UTF-8 file.
constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// A Merge leaves the open system's default card alone; the one a merged file names is kept
// here, so that the user can be told why its calls did not come along.
std::string gSkippedBaseCard;

// Shows a rejected line's reason where a box may be shown (as "File not found: %s").
void reportLineFailure(const std::string& file, int line, const std::string& reason) {
    recordFailure(file, line, reason);
    if (!editor.quietLoad && !isHosted()) showError(file + ", line " + std::to_string(line) + ": " + reason);
}

// Whether `c`, found by its call and qualifier, is the node the line means: the loader looks
// a node up by the line's own keys only. findChild also applies the viewer's filters, so a
// filter set while loading would make a second node beside one it hides and the tree would
// depend on what the user happened to be looking at.
bool hasLineConditions(const CallNode* c, const CallLine& line, int generic) {
    if (c->generic == 0 && c->weOpen != line.weOpen) return false;
    return c->generic == generic && c->dealerCondition == line.dealer && c->vulCondition == line.vul;
}

// Whether a node's qualifier is `qualifier`, ignoring the case of ASCII letters. A node without
// one has the shared empty text, so that most calls are told apart without reading a text.
bool sameQualifier(std::string_view qualifier, const char* text) {
    if (qualifier.empty()) return text[0] == 0;
    return equalsIgnoringCase(qualifier, text);
}

CallNode* findLoadedChild(ChildCandidates& candidates, const CallLine& line, int generic) {
    while (CallNode* c = candidates.next())
        if (hasLineConditions(c, line, generic)) return c;
    return nullptr;
}

// Finds the nodes of a line by its whole path, for files whose lines do not come in tree
// order: there every line's path is looked up from the root, and each node on it is a cache
// line fetched from memory, one after the other. This table maps a path (its calls and
// qualifiers with the line's conditions) to the node it reached, so that the nodes of all of
// a line's steps are asked for at once and fetched side by side; each one found is checked
// (its parent is the step before's node, its keys are the step's) before it is taken, so
// that the table only ever finds what a lookup among the children would. It lives for the
// reading of one file, is made only once the lines turn out not to come in tree order, and
// holds the nodes that reading reached from then on.
//
// A node is "complete" in the table when all its children are in it too: a node the reading
// made after the table was made, and the root when it had no children then. A step missing
// under a complete node is a call the tree does not have yet.
class PathTable {
  public:
    bool active() const { return size_ != 0; }
    // Makes the table. When memory runs out for it, now or later, the reading goes on
    // without one, and it is never made again: the nodes marked complete would not be.
    void start(const CallNode* root) {
        if (failed_ || !resize(kFirstSize)) return;
        rootComplete_ = root->firstChild == nullptr;
    }
    bool rootComplete() const { return rootComplete_; }

    // The hash of the empty path under the line's conditions: the weOpen of a generic line
    // does not count, as a generic node is found whichever side opened.
    static std::uint64_t pathStart(const CallLine& line, int generic) {
        const std::uint64_t conditions =
            static_cast<std::uint64_t>(generic) | static_cast<std::uint64_t>(generic ? 0 : line.weOpen) << 1 |
            static_cast<std::uint64_t>(line.dealer) << 2 | static_cast<std::uint64_t>(line.vul) << 8;
        return continueKeyHash(keyHashSeed() ^ conditions, 0, 0, {});
    }

    void prefetch(std::uint64_t hash) const { __builtin_prefetch(&slots_[home(hash)]); }

    // The node entered for `hash`, if any (to be checked by the caller).
    CallNode* find(std::uint64_t hash, bool& complete) const {
        for (std::size_t at = home(hash); slots_[at].node; at = (at + 1) & (size_ - 1)) {
            if ((slots_[at].key | 1) == (hash | 1)) {
                complete = slots_[at].key & 1;
                return slots_[at].node;
            }
        }
        return nullptr;
    }

    // Enters `node` for `hash`; a table that cannot grow stops being used.
    void enter(std::uint64_t hash, CallNode* node, bool complete) {
        if ((used_ + 1) * 2 > size_ && !resize(size_ * 2)) {
            Slots().swap(slots_);
            size_ = 0;
            failed_ = true;
            return;
        }
        place(Slot{(hash & ~std::uint64_t{1}) | (complete ? 1 : 0), node});
        ++used_;
    }

  private:
    struct Slot {
        std::uint64_t key = 0;    // the path's hash, its lowest bit whether the node is complete
        CallNode* node = nullptr; // nullptr: an empty slot
    };
    static constexpr std::size_t kFirstSize = 1024;

    // Where a hash's probe sequence begins: from its upper bits, which the completeness bit
    // leaves alone.
    std::size_t home(std::uint64_t hash) const { return static_cast<std::size_t>(hash >> 20) & (size_ - 1); }

    void place(const Slot& slot) {
        std::size_t at = home(slot.key);
        while (slots_[at].node)
            at = (at + 1) & (size_ - 1);
        slots_[at] = slot;
    }

    // Moves the entries into a table of `size` slots; false when memory ran out. The table is
    // read at random: on large pages its reads take far fewer misses of the address cache.
    bool resize(std::size_t size) {
        Slots bigger;
        try {
            bigger.assign(size, Slot{});
        } catch (const std::bad_alloc&) {
            return false;
        }
        bigger.swap(slots_);
        size_ = size;
        for (const Slot& slot : bigger)
            if (slot.node) place(slot);
        return true;
    }

    using Slots = std::vector<Slot, LargePageAllocator<Slot>>;
    Slots slots_;
    std::size_t size_ = 0; // a power of two, or 0 without a table
    std::size_t used_ = 0;
    bool rootComplete_ = false;
    bool failed_ = false;
};

struct PreviousPath {
    struct Step {
        int level = 0;
        int strain = 0;
        std::string qualifier;
        CallNode* node = nullptr;
        bool complete = false; // in the path table (see PathTable)
    };
    bool valid = false;
    int weOpen = 0, dealer = 0, vul = 0;
    bool generic = false;
    std::vector<Step> steps; // the first `size` are the previous line's
    std::size_t size = 0;

    // How many of the line's first tokens the previous line had, under the same keys.
    std::size_t shared(const CallLine& line, bool lineGeneric) const {
        if (!valid || line.weOpen != weOpen || line.dealer != dealer || line.vul != vul ||
            lineGeneric != generic)
            return 0;
        std::size_t n = 0;
        while (n < size && n < line.path.size() && line.path[n].level == steps[n].level &&
               line.path[n].strain == steps[n].strain && sameText(line.path[n].qualifier, steps[n].qualifier))
            ++n;
        return n;
    }

    void remember(std::size_t at, const CallToken& token, CallNode* node, bool complete) {
        if (steps.size() <= at) steps.resize(at + 1);
        Step& step = steps[at];
        step.level = token.level;
        step.strain = token.strain;
        if (!sameText(token.qualifier, step.qualifier)) step.qualifier.assign(token.qualifier);
        step.node = node;
        step.complete = complete;
    }

    // Most qualifiers are empty: no call of memcmp for them.
    static bool sameText(std::string_view a, const std::string& b) {
        return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size()) == 0);
    }
};

// How a reading finds its lines' nodes: from the line before's path where the lines share
// it, and through the path table once the lines are seen not to come in tree order.
struct PathLookup {
    PreviousPath previous;
    PathTable table;
    // Lines read, and lines that had more than their last call to look up.
    long lines = 0;
    long scattered = 0;
    // For the line being read: the hashes of its paths (by length) and the nodes the table has
    // for them, with their completeness.
    std::vector<std::uint64_t> hashes;
    std::vector<CallNode*> found;
    std::vector<char> foundComplete;

    // Counts the line; makes the table once a fair share of the lines did not follow the line
    // before (a file written in tree order has almost none).
    void count(std::size_t reused, std::size_t length) {
        ++lines;
        if (reused + 1 < length) ++scattered;
        if (!table.active() && scattered >= kScatteredLines && scattered * 4 >= lines)
            table.start(editor.root);
    }

    // Asks the table for the nodes of the line's paths from `from` calls on, all at once: the
    // slots first, then the nodes they hold, so that their cache lines come side by side.
    void prefetch(const CallLine& line, int generic, std::size_t from) {
        const std::size_t length = line.path.size();
        hashes.resize(length + 1);
        found.assign(length, nullptr);
        foundComplete.assign(length, 0);
        hashes[0] = PathTable::pathStart(line, generic);
        for (std::size_t k = 0; k < length; ++k) {
            const CallToken& t = line.path[k];
            hashes[k + 1] = continueKeyHash(hashes[k], t.level, t.strain, t.qualifier);
        }
        for (std::size_t k = from; k < length; ++k)
            table.prefetch(hashes[k + 1]);
        for (std::size_t k = from; k < length; ++k) {
            bool complete = false;
            if (CallNode* n = table.find(hashes[k + 1], complete)) {
                const char* bytes = reinterpret_cast<const char*>(n);
                __builtin_prefetch(bytes);
                __builtin_prefetch(bytes + offsetof(CallNodeFields, parent));
                found[k] = n;
                foundComplete[k] = complete;
            }
        }
        // A qualifier's text lies apart from its node.
        for (std::size_t k = from; k < length; ++k)
            if (found[k] && !line.path[k].qualifier.empty()) __builtin_prefetch(found[k]->qualifier);
    }

    static constexpr long kScatteredLines = 64;
};

CallLineObserver gCallLineObserver = nullptr;

// Finds or creates the nodes of the line's path and stores its definition. False only when
// memory ran out. `defined` is the node the line names; `applied` says whether the line's
// definition was stored in it (an included line can leave an own node as it was).
bool applyCallLine(const CallLine& line, bool included, bool generic, PathLookup& lookup, CallNode*& defined,
                   bool& applied) {
    applied = false;
    PreviousPath& previous = lookup.previous;
    PathTable& table = lookup.table;
    const std::size_t length = line.path.size();
    CallNode* node = editor.root;
    bool existed = false; // the defined node was there before the line
    std::size_t reused = previous.shared(line, generic);
    lookup.count(reused, length);
    bool complete = table.active() && table.rootComplete(); // of `node`, in the path table
    if (reused > 0) {
        node = previous.steps[reused - 1].node;
        complete = previous.steps[reused - 1].complete;
        existed = true;
    }
    if (table.active() && reused < length) lookup.prefetch(line, generic, reused);
    previous.valid = false; // until the whole path stands
    for (std::size_t at = reused; at < length; ++at) {
        const CallToken& token = line.path[at];
        CallNode* child = nullptr;
        bool childComplete = false;
        bool enter = false;                        // in the path table
        std::optional<ChildCandidates> candidates; // the lookup among the children, when one is made
        auto lookAmongChildren = [&] {
            candidates.emplace(node, token.level, token.strain, token.qualifier);
            return findLoadedChild(*candidates, line, generic);
        };
        if (!table.active()) {
            child = lookAmongChildren();
        } else if (CallNode* c = lookup.found[at];
                   c && c->parent == node && c->level == token.level && c->strain == token.strain &&
                   sameQualifier(token.qualifier, c->qualifier) && hasLineConditions(c, line, generic)) {
            child = c;
            childComplete = lookup.foundComplete[at];
        } else if (!complete) {
            child = lookAmongChildren();
            enter = child != nullptr;
        }
        if (child) {
            node = child;
            existed = true;
            complete = childComplete;
        } else {
            CallDefinition def = callAfter(node, token.level, token.strain, line.vul, line.dealer,
                                           line.weOpen, token.qualifier);
            def.origin = included ? kOriginIncluded : kOriginOwn;
            def.generic = generic;
            // A lookup that read the list builds the index as it goes, sized for the list as
            // it was: before the new child, as every other lookup.
            if (candidates && !candidates->indexed()) candidates.reset();
            CallNode* made = createNode(node, def);
            if (!made) return false;
            if (candidates) candidates->enterAppended(made);
            ++editor.nodesLoaded;
            node = made;
            existed = false;
            complete = table.active(); // every child it will have comes while the table is kept
            enter = true;
        }
        if (enter && table.active()) table.enter(lookup.hashes[at + 1], node, complete);
        previous.remember(at, token, node, complete && table.active());
    }
    previous.valid = true;
    previous.size = line.path.size();
    previous.weOpen = line.weOpen;
    previous.dealer = line.dealer;
    previous.vul = line.vul;
    previous.generic = generic;
    defined = node;

    if (included && line.definesRoot()) {
        // An included file's root line names its include entry; the open system keeps its
        // name, summary and definition, which would otherwise be saved into the own file.
        if (editor.loadingInclude) copyText(editor.loadingInclude->title, line.name, kIncludeTitleLimit);
        return true;
    }

    if (included && existed && line.description.empty()) {
        // An included line without a description leaves the node as it was.
        if (node->origin == kOriginOwn) node->origin = kOriginOwnAlsoIncluded;
        return true;
    }
    node->artificial = line.artificial;
    setOutcomes(node, std::string_view(line.outcomes, kOutcomeCount));
    if (line.definesBid()) {
        node->disposition = line.disposition;
        if (node->strain != kStrainNotrump) {
            node->minLength = line.minLength;
            node->maxLength = line.maxLength;
        }
    }

    decodeText(node->description, line.description);
    if (line.definesRoot()) setQualifier(node, line.name);
    if (!included && node->origin == kOriginIncluded) {
        // A merged line defines a call that an included file brought: it is the user's own
        // call from now on, and is saved with the definition the line gave it.
        node->origin = kOriginOwn;
        node->includeEntry = nullptr;
    }
    applied = true;
    return true;
}

// The lines of one file into the tree: what a load does between opening the file and loading
// its includes. `Reader` is LineReader or FileLineReader.
template <typename Reader> bool readLines(Reader& reader, bool included, const std::string& name) {
    if (!editor.root) newSystem();
    if (!editor.root) {
        recordFailure(name, 0, "out of memory");
        return 0;
    }
    CallLine call;
    PathLookup lookup;
    CardingLine cardingLine;
    IncludeAppender includes; // a file may hold any number of include lines
    int generic = 0;          // set by the first '?' line, kept for the rest of the file
    std::string_view line;
    const char* reason = nullptr;
    bool first = true;
    while (reader.next(line)) {
        if (first && reader.lineNumber() == 1 &&
            line.substr(0, kUtf8ByteOrderMark.size()) == kUtf8ByteOrderMark) {
            line.remove_prefix(kUtf8ByteOrderMark.size());
            if (line.empty()) continue;
        }
        first = false;
        switch (lineKind(line)) {
        case LineKind::Include:
        case LineKind::BaseCard: {
            if (included) {
                recordFailure(name, reader.lineNumber(), "include line in an included file");
                return 0;
            }
            bool baseCard = lineKind(line) == LineKind::BaseCard;
            std::string_view include = includeName(line);
            if (include.size() <= static_cast<std::size_t>(kIncludeNameLimit) &&
                !isIncludeNameInsideFolder(include)) {
                reportLineFailure(name, reader.lineNumber(),
                                  "an include name must name a file inside its folder: " +
                                      std::string(include));
                return 0;
            }
            if (baseCard && editor.merging) {
                // The open system stays based on the card it had, or on none: taking the merged
                // file's card would make the next save write the root line alone.
                gSkippedBaseCard = include;
                break;
            }
            IncludeEntry* entry = includes.add(include, baseCard ? 1 : 0);
            // A base card whose name cannot become an include entry is never loaded; taking it
            // as the base card anyway would make the next save drop every own call of the file.
            if (baseCard && entry) setText(editor.baseCardName, include, kBaseCardNameLimit);
            break;
        }
        case LineKind::Carding:
            if (!parseCardingLine(line, cardingLine, reason)) {
                recordFailure(name, reader.lineNumber(), reason);
                return 0;
            }
            if (!included) editor.cardingPresent = 1;
            applyCardingLine(cardingLine);
            break;
        case LineKind::Call:
        case LineKind::Invalid:
            if (!parseCallLine(line, call, reason)) {
                recordFailure(name, reader.lineNumber(), reason);
                return 0;
            }
            if (call.genericMark) generic = 1;
            CallNode* defined = nullptr;
            bool applied = false;
            if (!applyCallLine(call, included, generic, lookup, defined, applied)) {
                recordFailure(name, reader.lineNumber(), "out of memory");
                return 0;
            }
            if (gCallLineObserver) gCallLineObserver(defined, applied, call, name, reader.lineNumber());
            break;
        }
    }
    return 1;
}

// One file: read it, then (top-level) its includes. `name` is the path as the user sees it;
// `path` is where it is opened.
bool loadFile(const std::string& path, const std::string& name, bool included) {
    if (!included) {
        // A Merge adds to the open system: its default card and its carding line stay.
        if (!editor.merging) {
            editor.baseCardName.clear();
            editor.cardingPresent = 0;
        }
        editor.loadFailure = LoadFailure{};
        editor.nodesLoaded = 0;
    }
    int result = 0;
    int fd = -1;
    OpenProblem problem = OpenProblem::None;
    int openError = 0;
    FileStamp opened; // what the open file was when it was read
    if (!included && path.size() > static_cast<std::size_t>(kPathLimit)) {
        // The file names could not hold it, and a cut path would name another file.
        recordFailure(name, 0, "the path is longer than " + std::to_string(kPathLimit) + " bytes");
    } else if ((fd = openRegularFile(path, problem, openError)) >= 0) {
        if (!included) opened = fileStampOf(fd);
        // The file is read a block at a time: its text is never held beside the tree.
        FileLineReader reader(fd);
        result = readLines(reader, included, name);
        if (result && reader.error()) {
            recordFailure(name, 0, std::string("cannot read the file: ") + std::strerror(reader.error()));
            result = 0;
        }
        ::close(fd);
    } else {
        reportMissingFile(openProblemText(name, problem, openError));
    }
    if (result && !included) result = loadIncludes();
    // Paths with ~ (backup and temporary files) are never taken as a system.
    if (name.find('~') != std::string::npos && result) {
        recordFailure(name, 0, "a path that contains ~ is not loaded");
        result = 0;
    }

    if (!result && !included) {
        if (editor.merging) return 0;
        requestNew();
        if (isHosted()) notifyOpenFile();
        reportFailedLoad();
        return 0;
    }
    // The open file is now this one, as it was read; a Merge leaves the open file as it was.
    if (result && !included && !editor.merging) {
        editor.diskStamp = opened;
        editor.diskStampPath = path;
    }
    updateTitle();
    return result;
}

} // namespace

bool readSystemText(std::string_view text, bool included, const std::string& name) {
    LineReader reader(text);
    return readLines(reader, included, name);
}

bool loadSystemFile(const std::string& path, bool included) {
    return loadFile(path, path, included);
}

bool loadIncludes() {
    int result = 1;
    for (IncludeEntry* e = editor.includeList; e; e = e->next) {
        editor.loadingInclude = e;
        std::string relative = includePath(e->name, e->isBaseCard);
        // The name comes from a file: it may name a file inside its folder, nothing elsewhere.
        if (!isIncludeNameInsideFolder(e->name)) {
            reportMissingFile(std::string("An include name must name a file inside its folder: ") + e->name);
            result = 0;
            break;
        }
        // Files made on Windows name their includes in any letter case.
        if (!loadFile(underDataDirectory(findIgnoringCase(editor.dataDir, relative)), relative, 1)) {
            result = 0;
            break;
        }
    }
    editor.loadingInclude = nullptr;
    return result;
}

void showLoadedSystem() {
    requestResetScroll();
    if (!editor.editorMode) {
        editor.rootPage = RootPage::CardSummary;
        editor.constructive = 1;
        editor.weOpen = 1;
        editor.cardView = CardView::None;
    }
    requestRefreshView();
    requestInvalidateView(true);
    notifyOpenFile();
}

namespace {

// Whether the writer gives an own node a line: what a Merge can replace.
bool hasOwnDefinition(const CallNode* node) {
    if (node->origin == kOriginIncluded) return false;
    if (!node->isBid() && node->description.empty()) return false;
    return node->disposition != 0 || node->minLength != 0 || node->maxLength != kNoUpperLength ||
           !node->description.empty();
}

bool sameDefinition(const CallNode* a, const CallNode* b) {
    return a->disposition == b->disposition && a->minLength == b->minLength && a->maxLength == b->maxLength &&
           a->artificial == b->artificial && std::memcmp(a->outcomes, b->outcomes, kOutcomeCount) == 0 &&
           a->description == b->description && std::strcmp(a->qualifier, b->qualifier) == 0;
}

// The own calls under `before` whose definition differs under `after`. The merged tree is a
// copy of the one before with nodes appended to its child lists, so the first children of
// the two lists correspond one to one.
void collectReplacedCalls(const CallNode* before, const CallNode* after, std::vector<const CallNode*>& out) {
    const CallNode* a = after->firstChild;
    for (const CallNode* b = before->firstChild; b && a; b = b->nextSibling, a = a->nextSibling) {
        if (hasOwnDefinition(b) && !sameDefinition(b, a)) out.push_back(b);
        collectReplacedCalls(b, a, out);
    }
}

MergeReplacements replacementsOf(const SystemSnapshot& before) {
    MergeReplacements r;
    if (!before.root || !editor.root) return r;
    collectReplacedCalls(before.root, editor.root, r.calls);
    r.name = std::strcmp(before.root->qualifier, editor.root->qualifier) != 0;
    r.summary = before.root->description != editor.root->description;
    r.carding = before.cardingPresent && before.hasCarding && before.carding != cardingChoices();
    return r;
}

std::string fileNameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

bool mergeSystemFile(const std::string& path, const MergeConfirm& confirm) {
    // The file is merged into a copy of the open system; the original is kept by the history,
    // which puts it back when the merge fails, is cancelled, or is undone.
    if (!beginSystemEdit("Merge " + fileNameOf(path))) {
        editor.loadFailure = LoadFailure{"", 0, "out of memory"};
        reportFailedLoad();
        return 0;
    }
    editor.merging = true;
    gSkippedBaseCard.clear();
    int result = loadSystemFile(path, false);
    editor.merging = false;
    if (result && confirm) {
        SystemSnapshot& original = *systemEditOriginal();
        const MergeReplacements replaced = replacementsOf(original);
        if (!replaced.empty()) {
            // The question is asked over the system as it was: nothing has changed yet.
            swapSnapshot(original);
            const bool agreed = confirm(replaced);
            swapSnapshot(original);
            if (!agreed) {
                abandonSystemEdit();
                requestRefreshView();
                requestInvalidateView(true);
                return 0;
            }
        }
    }
    if (result) {
        endEdit(editor.current); // the open system now differs from every file on disk
        if (!gSkippedBaseCard.empty() && !editor.quietLoad && !isHosted())
            platform().messageBox("The merged file is based on the default card " + gSkippedBaseCard +
                                      ", which was not included: the open system keeps the default card "
                                      "it is based on, or none.",
                                  kCaptionMessage, BoxIcon::Information, BoxButtons::Ok);
        return 1;
    }
    abandonSystemEdit();
    reportFailedLoad();
    updateTitle();
    requestRefreshView();
    requestInvalidateView(true);
    return 0;
}

bool isIncludeNameInsideFolder(std::string_view name) {
    if (name.empty() || name[0] == '/' || name[0] == '\\') return false;
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t end = name.find_first_of("/\\", start);
        if (end == std::string_view::npos) end = name.size();
        if (name.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

void setCallLineObserver(CallLineObserver observer) {
    gCallLineObserver = observer;
}

std::string includePath(const char* name, int isBaseCard) {
    return std::string(isBaseCard ? "convcards/default convcards/" : "conventions/") + name;
}

std::string underDataDirectory(const std::string& relative) {
    if (editor.dataDir.empty()) return relative;
    std::string path = editor.dataDir;
    if (path.back() != '/') path += '/';
    return path + relative;
}

const LoadFailure& lastLoadFailure() {
    return editor.loadFailure;
}
