/*
 * Carries out the three command-line modes and turns their outcome into an exit status. Each mode
 * reads its files into SystemTree objects of its own, stops with kCompareTrouble when one cannot
 * be read, and then compares, prints or merges. Results go to standard output and complaints to
 * standard error, so a caller can use the output as it comes. The merge is the one mode that
 * replaces an input: its text must first read back and compare equal to the merged tree.
 */
#include "compare/compare_commands.h"

#include "book/line_sources.h"
#include "compare/aligned_calls.h"
#include "compare/system_diff.h"
#include "compare/system_merge.h"
#include "compare/system_text.h"
#include "files/system_format.h"
#include "files/writer.h"
#include "model/call_node.h"
#include "platform/safe_replace.h"
#include "platform/text.h"

#include <cstdio>
#include <string_view>
#include <unordered_map>

namespace {

// Writes by length, since a string_view need not end in a zero.
void print(std::FILE* to, std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), to);
}

// With `sources` given, the read also records which line each node came from, which the merge
// needs to place its conflicts.
bool readOrSay(const std::string& path, bool withIncludes, SystemTree& tree, LineSources* sources = nullptr) {
    std::string error;
    if (readSystemApart(path, withIncludes, tree, error, sources)) return true;
    print(stderr, "vantrel: " + error + "\n");
    return false;
}

// The 1-based line of the carding line in a file's text, 0 when it has none.
int cardingLineNumber(std::string_view text) {
    LineReader reader(text);
    std::string_view line;
    while (reader.next(line))
        if (lineKind(line) == LineKind::Carding) return reader.lineNumber();
    return 0;
}

} // namespace

int runDiffCommand(const std::string& first, const std::string& second, bool withIncludes,
                   const std::string& htmlOut) {
    // Tested before anything is read or written. If the page's name is forgotten after --html, the
    // next argument, a system file, would take its place and be overwritten.
    if (!htmlOut.empty() && endsWithIgnoringCase(htmlOut, ".bss")) {
        print(stderr, "vantrel: will not write the comparison to " + htmlOut +
                          ": it names a system file; write OUT.html\n");
        return kCompareTrouble;
    }
    SystemTree a, b;
    if (!readOrSay(first, withIncludes, a) || !readOrSay(second, withIncludes, b)) return kCompareTrouble;
    std::vector<Difference> differences = compareSystems(a.view(), b.view(), withIncludes);
    if (htmlOut.empty()) {
        print(stdout, diffReport(differences, first, second));
    } else {
        std::string reason;
        if (!writeFileSafely(htmlOut, diffPage(differences, first, second), reason)) {
            print(stderr, "vantrel: could not write " + htmlOut + ": " + reason + "\n");
            return kCompareTrouble;
        }
    }
    // The status reflects the differences in both forms of output; a page written successfully
    // still returns kCompareDifferent when the systems differ.
    return differences.empty() ? kCompareSame : kCompareDifferent;
}

int runTextconvCommand(const std::string& file) {
    SystemTree tree;
    if (!readOrSay(file, false, tree)) return kCompareTrouble;
    print(stdout, systemText(tree.view()));
    return kCompareSame;
}

int runMerge3Command(const std::string& base, const std::string& ours, const std::string& theirs) {
    SystemTree b, o, t;
    if (!readOrSay(base, false, b) || !readOrSay(ours, false, o) || !readOrSay(theirs, false, t))
        return kCompareTrouble;
    // The merged result is left in `o`; `b` and `t` serve as inputs. Included files are not read
    // for any of the three.
    std::vector<MergeConflict> conflicts = mergeSystems(b, o, t);

    std::string text;
    WriteReport report;
    // writeSystemText takes no tree and writes the system that is in place, so `o` has to stand
    // there while it runs. It is back in `o` afterwards, where the comparison below needs it.
    withSystemInPlace(o, [&] { report = writeSystemText(text); });
    // Only a merged file that reads back is put in place of ours.
    SystemTree written;
    LineSources sources;
    std::string error;
    // The text is read under the name of ours, so that an error names the file the player knows.
    // The lines recorded in `sources` are those of this text, which is also what gets written.
    if (!readSystemTextApart(text, ours, written, error, &sources)) {
        print(stderr, "vantrel: the merged system does not read back: " + error + "\n");
        return kCompareTrouble;
    }
    // A save's text cannot hold everything a file may: generic calls lose their mark, and a
    // file with a default card keeps only its root line. Putting such a text in place of ours
    // would drop calls without a word, so ours stays as it was and the merge is left to the
    // player.
    std::vector<Difference> lost = compareSystems(o.view(), written.view(), false);
    if (!lost.empty()) {
        std::string said = "vantrel: " + ours +
                           ": the merged system cannot be written without changing it; " + ours +
                           " is left as it was:\n";
        // Lists at most five of the losses: with eight, five lines are followed by "and 3 more".
        for (std::size_t i = 0; i < lost.size() && i < 5; ++i)
            said += "vantrel:   " + lost[i].text() + "\n";
        if (lost.size() > 5) said += "vantrel:   and " + std::to_string(lost.size() - 5) + " more\n";
        print(stderr, said);
        return kCompareTrouble;
    }
    std::string reason;
    // Ours is replaced even when conflicts remain; the lines printed below and the exit status
    // tell of them.
    if (!writeFileSafely(ours, text, reason)) {
        print(stderr, "vantrel: could not write " + ours + ": " + reason + "\n");
        return kCompareTrouble;
    }
    if (!report.empty()) {
        std::string message = describeWriteReport(report);
        // Blank lines separate the parts of the message. Each is turned into a line start with the
        // program and file name, so that every part carries the prefix.
        for (std::size_t at = 0; (at = message.find("\n\n", at)) != std::string::npos;)
            message.replace(at, 2, "\nvantrel: " + ours + ": ");
        print(stderr, "vantrel: " + ours + ": " + message + "\n");
    }
    if (conflicts.empty()) return kCompareSame;

    // Each conflict's line in the merged file: the merged tree's calls found in the tree read
    // back from it.
    std::unordered_map<const CallNode*, const CallNode*> readBack;
    // The two trees share no nodes, so calls are matched by key, and a call found in just one of
    // them gets no entry.
    walkAlignedCalls<2>({o.root, written.root},
                        [&readBack](const std::array<const CallNode*, 2>& nodes, std::size_t) {
                            if (nodes[0] && nodes[1]) readBack.emplace(nodes[0], nodes[1]);
                        });
    const int cardingLine = cardingLineNumber(text);
    std::string out;
    for (const MergeConflict& c : conflicts) {
        int line = 1;
        if (!c.node) {
            line = cardingLine > 0 ? cardingLine : 1;
        } else {
            for (const CallNode* n = c.node; n && !n->isRoot(); n = n->parent) {
                auto it = readBack.find(n);
                if (it == readBack.end()) continue;
                bool found = false;
                NodeSource source = sources.find(it->second, &found);
                if (found) {
                    line = source.line;
                    break;
                }
            }
        }
        out += ours + ":" + std::to_string(line) + ": conflict: " + c.subject + ": ours " + c.ours +
               " / theirs " + c.theirs + "\n";
    }
    print(stdout, out);
    return kCompareDifferent;
}
