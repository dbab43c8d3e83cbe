#include "files/loader.h"

#include "files/file_line_reader.h"
#include "files/path_table.h"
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

CallNode* findLoadedChild(ChildCandidates& candidates, const CallLine& line, int generic) {
    while (CallNode* c = candidates.next())
        if (hasLineConditions(c, line, generic)) return c;
    return nullptr;
}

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
    // For the line being applied: the keys of its steps, and the nodes of its first steps
    // when they were found before.
    PathKeys keys;
    bool keyed = false; // `keys` are the line's already, and their slots asked for
    const KnownStep* known = nullptr;
    std::size_t knownCount = 0;

    // Counts the line; makes the table once a fair share of the lines did not follow the line
    // before (a file written in tree order has almost none).
    void count(std::size_t reused, std::size_t length) {
        ++lines;
        if (reused + 1 < length) ++scattered;
        if (!table.active() && scattered >= kScatteredLines && scattered * 4 >= lines)
            table.start(editor.root, expectedLines());
    }

    // The keys of the line's paths into `out` (which keeps its room).
    static void keysOf(const CallLine& line, int generic, PathKeys& out) {
        const std::size_t length = line.path.size();
        if (out.steps.size() < length) out.steps.resize(length);
        PathKeys::Step* step = out.steps.data();
        std::uint64_t hash = PathTable::pathStart(line, generic);
        const std::uint32_t keys = PathTable::lineKeys(line, generic);
        for (const CallToken& t : line.path) {
            hash = PathTable::continuePath(hash, t);
            step->hash = hash;
            step->keys = PathTable::stepKeys(keys, t);
            ++step;
        }
    }

    // Keys the line's paths and asks for the table's slots of those from `from` calls on,
    // all at once, so that their cache lines come side by side.
    void prefetch(const CallLine& line, int generic, std::size_t from) {
        if (keyed) return;
        keysOf(line, generic, keys);
        for (std::size_t k = from; k < line.path.size(); ++k)
            table.prefetch(keys.steps[k].hash);
    }

    // The lines the file holds in all, guessed from the bytes of those read so far: the
    // table takes about an entry a line.
    std::size_t expectedLines() const {
        if (bytesRead == 0) return 0;
        const double perLine = static_cast<double>(bytesRead) / static_cast<double>(lines);
        return static_cast<std::size_t>(static_cast<double>(fileBytes) / perLine);
    }

    static constexpr long kScatteredLines = 64;
    // The size of the file, and the bytes of the lines read so far.
    std::size_t fileBytes = 0;
    std::size_t bytesRead = 0;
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
    // A line read ahead comes with the nodes of its first steps, found from the root; the
    // line before's path is not kept then.
    const bool keyed = lookup.keyed;
    std::size_t reused = keyed ? 0 : previous.shared(line, generic);
    lookup.count(reused, length);
    bool complete = table.active() && table.rootComplete(); // of `node`, in the path table
    if (reused > 0) {
        node = previous.steps[reused - 1].node;
        complete = previous.steps[reused - 1].complete;
        existed = true;
    }
    if (table.active() && reused < length) lookup.prefetch(line, generic, reused);
    std::size_t from = reused;
    if (keyed && lookup.knownCount > 0) {
        from = lookup.knownCount;
        node = const_cast<CallNode*>(lookup.known[from - 1].node);
        complete = lookup.known[from - 1].complete;
        existed = true;
    }
    previous.valid = false; // until the whole path stands
    for (std::size_t at = from; at < length; ++at) {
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
        } else if (CallNode* c = table.find(lookup.keys.steps[at].hash, lookup.keys.steps[at].keys, node,
                                            token.qualifier, childComplete)) {
            child = c;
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
        if (enter && table.active()) table.enter(lookup.keys.steps[at].hash, node, complete);
        if (!keyed) previous.remember(at, token, node, complete && table.active());
    }
    previous.valid = !keyed;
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

// What the reading of one file keeps from line to line.
struct FileReading {
    FileReading(bool included, const std::string& name) : included(included), name(name) {}
    bool included;
    const std::string& name;
    CallLine call; // the line being read, in order
    PathLookup lookup;
    CardingLine cardingLine;
    IncludeAppender includes; // a file may hold any number of include lines
    int generic = 0;          // set by the first '?' line, kept for the rest of the file
};

// Stores a parsed call line in the tree; false stops the reading (the failure is recorded).
bool applyParsedCall(FileReading& r, const CallLine& call, int generic, int lineNumber) {
    CallNode* defined = nullptr;
    bool applied = false;
    if (!applyCallLine(call, r.included, generic, r.lookup, defined, applied)) {
        recordFailure(r.name, lineNumber, "out of memory");
        return false;
    }
    if (gCallLineObserver) gCallLineObserver(defined, applied, call, r.name, lineNumber);
    return true;
}

// An include or base-card line; false stops the reading.
bool readIncludeLine(FileReading& r, std::string_view line, int lineNumber) {
    if (r.included) {
        recordFailure(r.name, lineNumber, "include line in an included file");
        return false;
    }
    bool baseCard = lineKind(line) == LineKind::BaseCard;
    std::string_view include = includeName(line);
    if (include.size() <= static_cast<std::size_t>(kIncludeNameLimit) &&
        !isIncludeNameInsideFolder(include)) {
        reportLineFailure(r.name, lineNumber,
                          "an include name must name a file inside its folder: " + std::string(include));
        return false;
    }
    if (baseCard && editor.merging) {
        // The open system stays based on the card it had, or on none: taking the merged
        // file's card would make the next save write the root line alone.
        gSkippedBaseCard = include;
        return true;
    }
    IncludeEntry* entry = r.includes.add(include, baseCard ? 1 : 0);
    // A base card whose name cannot become an include entry is never loaded; taking it
    // as the base card anyway would make the next save drop every own call of the file.
    if (baseCard && entry) setText(editor.baseCardName, include, kBaseCardNameLimit);
    return true;
}

// A line that is not a call line; false stops the reading.
bool readOtherLine(FileReading& r, std::string_view line, int lineNumber) {
    if (lineKind(line) != LineKind::Carding) return readIncludeLine(r, line, lineNumber);
    const char* reason = nullptr;
    if (!parseCardingLine(line, r.cardingLine, reason)) {
        recordFailure(r.name, lineNumber, reason);
        return false;
    }
    if (!r.included) editor.cardingPresent = 1;
    applyCardingLine(r.cardingLine);
    return true;
}

bool isCallLine(std::string_view line) {
    const LineKind kind = lineKind(line);
    return kind == LineKind::Call || kind == LineKind::Invalid;
}

// One line, read and applied in order; false stops the reading.
bool readLine(FileReading& r, std::string_view line, int lineNumber) {
    if (!isCallLine(line)) return readOtherLine(r, line, lineNumber);
    const char* reason = nullptr;
    if (!parseCallLine(line, r.call, reason)) {
        recordFailure(r.name, lineNumber, reason);
        return false;
    }
    if (r.call.genericMark) r.generic = 1;
    return applyParsedCall(r, r.call, r.generic, lineNumber);
}

// The lines read ahead of the one applied, in a file whose lines do not come in tree order.
// There every line's steps lie anywhere in memory, and a line would wait for them to be
// fetched one after another. This window reads and parses lines before they are applied: it
// asks for the path table's slots of a line as it comes in; some lines later it finds, from
// those slots, the nodes of the line's first steps that the tree has, and asks for the last
// of them; later still, for that node's last child, which a new call is linked to. By the
// time a line is applied its cache lines have come. Each line is applied in file order by
// the same steps as a line read alone. The nodes found early stay right: a reading only adds
// nodes, a node's keys do not change, and the table holds at most one node for a step, so a
// step the table had when the line was read ahead is found the same when the line is applied;
// the steps it did not have are looked up then.
class LineWindow {
  public:
    bool empty() const { return count_ == 0; }
    bool full() const { return count_ == kDepth; }

    // Reads `line` into the window; false when it is a call line that cannot be parsed, which
    // is the last line to read (its failure is recorded when its turn comes).
    bool push(FileReading& r, std::string_view line, int lineNumber) {
        Entry& e = entries_[(first_ + count_) % kDepth];
        ++count_;
        e.text.assign(line);
        e.lineNumber = lineNumber;
        e.isCall = isCallLine(e.text);
        e.keyed = false;
        e.knownCount = 0;
        if (!e.isCall) return true;
        e.parsed = parseCallLine(e.text, e.call, e.reason);
        if (!e.parsed) return false;
        if (e.call.genericMark) r.generic = 1;
        e.generic = r.generic;
        PathLookup& lookup = r.lookup;
        if (!lookup.table.active()) return true;
        PathLookup::keysOf(e.call, e.generic, e.keys);
        e.keyed = true;
        for (std::size_t k = 0; k < e.call.path.size(); ++k)
            lookup.table.prefetch(e.keys.steps[k].hash);
        // Lines further in have had time for what was asked for them: ask for what comes next.
        if (count_ > kTextsAfter)
            askForQualifiers(lookup.table, entries_[(first_ + count_ - 1 - kTextsAfter) % kDepth]);
        if (count_ > kNodesAfter)
            findKnown(lookup.table, entries_[(first_ + count_ - 1 - kNodesAfter) % kDepth]);
        if (count_ > kChildAfter) askForLastChild(entries_[(first_ + count_ - 1 - kChildAfter) % kDepth]);
        return true;
    }

    // Applies the oldest line and drops it; false stops the reading.
    bool applyFirst(FileReading& r) {
        Entry& e = entries_[first_];
        first_ = (first_ + 1) % kDepth;
        --count_;
        if (!e.isCall) return readOtherLine(r, e.text, e.lineNumber);
        if (!e.parsed) {
            recordFailure(r.name, e.lineNumber, e.reason);
            return false;
        }
        PathLookup& lookup = r.lookup;
        // The keys were made for this line; they hold while the table does.
        const bool keyed = e.keyed && lookup.table.active();
        if (keyed) {
            std::swap(lookup.keys, e.keys);
            lookup.known = e.known.data();
            lookup.knownCount = e.knownCount;
        }
        lookup.keyed = keyed;
        const bool ok = applyParsedCall(r, e.call, e.generic, e.lineNumber);
        lookup.keyed = false;
        lookup.knownCount = 0;
        if (keyed) std::swap(lookup.keys, e.keys);
        return ok;
    }

  private:
    struct Entry {
        std::string text; // the line's own copy: the reader's buffer moves on
        int lineNumber = 0;
        bool isCall = false;
        bool parsed = false;
        const char* reason = nullptr;
        CallLine call; // its views point into `text`
        int generic = 0;
        bool keyed = false; // `keys` are the line's
        PathKeys keys;
        std::vector<KnownStep> known; // the first knownCount: its first steps, as the table had them
        std::size_t knownCount = 0;
    };

    // The nodes of the line's first steps that the table has, from its slots alone; then asks
    // for the last of them, which the line defines or gives a child.
    static void findKnown(const PathTable& table, Entry& e) {
        if (!e.keyed || !table.active()) return;
        const std::size_t length = e.call.path.size();
        if (e.known.size() < length) e.known.resize(length);
        const CallNode* node = editor.root;
        std::size_t k = 0;
        for (; k < length; ++k) {
            bool complete = false;
            node = table.find(e.keys.steps[k].hash, e.keys.steps[k].keys, node, e.call.path[k].qualifier,
                              complete);
            if (!node) break;
            e.known[k] = {node, complete};
        }
        e.knownCount = k;
        if (k == 0) return;
        // A node takes two cache lines; its links lie in both.
        const char* bytes = reinterpret_cast<const char*>(e.known[k - 1].node);
        __builtin_prefetch(bytes);
        __builtin_prefetch(bytes + sizeof(CallNode) - 1);
    }

    // Once the line's slots have come: the texts of its qualifiers, which its steps compare.
    static void askForQualifiers(const PathTable& table, const Entry& e) {
        if (!e.keyed || !table.active()) return;
        for (std::size_t k = 0; k < e.call.path.size(); ++k)
            if (!e.call.path[k].qualifier.empty()) table.prefetchQualifier(e.keys.steps[k].hash);
    }

    // Once that node has come: its last child, when the line makes a call after it.
    static void askForLastChild(const Entry& e) {
        if (e.knownCount == 0 || e.knownCount == e.call.path.size()) return;
        if (const CallNode* last = e.known[e.knownCount - 1].node->lastChild) __builtin_prefetch(last);
    }

    static constexpr std::size_t kDepth = 16;
    // How many lines later than its slots a line's qualifiers are asked for, its first nodes
    // found, and their last child asked for: the line is applied kDepth lines after it came in.
    static constexpr std::size_t kTextsAfter = 4;
    static constexpr std::size_t kNodesAfter = 8;
    static constexpr std::size_t kChildAfter = 12;
    Entry entries_[kDepth];
    std::size_t first_ = 0;
    std::size_t count_ = 0;
};

// The lines of one file into the tree: what a load does between opening the file and loading
// its includes. `Reader` is LineReader or FileLineReader. Lines are applied as they are read
// until the path table is made; from then on they go through a window of lines read ahead.
template <typename Reader>
bool readLines(Reader& reader, bool included, const std::string& name, std::size_t fileBytes) {
    if (!editor.root) newSystem();
    if (!editor.root) {
        recordFailure(name, 0, "out of memory");
        return 0;
    }
    FileReading r(included, name);
    r.lookup.fileBytes = fileBytes;
    std::unique_ptr<LineWindow> window;
    std::string_view line;
    bool first = true;
    while (reader.next(line)) {
        if (first && reader.lineNumber() == 1 &&
            line.substr(0, kUtf8ByteOrderMark.size()) == kUtf8ByteOrderMark) {
            line.remove_prefix(kUtf8ByteOrderMark.size());
            if (line.empty()) continue;
        }
        first = false;
        r.lookup.bytesRead += line.size() + 2;
        if (!window && r.lookup.table.active()) window = std::make_unique<LineWindow>();
        if (!window) {
            if (!readLine(r, line, reader.lineNumber())) return 0;
            continue;
        }
        const bool more = window->push(r, line, reader.lineNumber());
        if (window->full() && !window->applyFirst(r)) return 0;
        if (!more) break;
    }
    while (window && !window->empty())
        if (!window->applyFirst(r)) return 0;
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
        struct stat info;
        const std::size_t bytes = ::fstat(fd, &info) == 0 ? static_cast<std::size_t>(info.st_size) : 0;
        result = readLines(reader, included, name, bytes);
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
    return readLines(reader, included, name, text.size());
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
