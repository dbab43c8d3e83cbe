#include "files/writer.h"

#include "files/call_path.h"
#include "files/system_format.h"
#include "model/call_node.h"
#include "model/editor_state.h"
#include "model/include_list.h"
#include "platform/text.h"

#include <cstring>
#include <vector>

namespace {

// Whether the writer gives the node a line of its own. Nodes of included files never get one;
// Pass, Double and Redouble only with a description; and only a node that carries a
// definition (the artificial mark, outcomes and qualifier alone are none).
bool isWritten(const CallNode* node) {
    if (node->origin == kOriginIncluded) return false;
    if (node->isRoot()) return true;
    if (!node->isBid() && node->description.empty()) return false;
    return node->disposition != 0 || node->minLength != 0 || node->maxLength != kNoUpperLength ||
           !node->description.empty();
}

// A call path as a message shows it: cut when long.
std::string shownPath(std::string_view path) {
    if (path.empty()) return "the root";
    if (path.size() <= 60) return std::string(path);
    return std::string(cutText(path, 60)) + "...";
}

// Appends the node's line and checks that a reader takes it back as one line.
bool appendCheckedLine(std::string& out, const CallNode* node, std::string_view path, bool braceOnPath,
                       std::string* error) {
    if (braceOnPath) {
        if (error)
            *error = "a qualifier on the way to " + shownPath(path) + " holds '}', which a file cannot hold";
        return false;
    }
    std::size_t start = out.size();
    appendCallLine(out, node, path);
    if (out.size() - start - 2 > static_cast<std::size_t>(kWrittenLineLimit)) {
        if (error)
            *error = "the line of " + shownPath(path) + " would be longer than " +
                     std::to_string(kWrittenLineLimit) + " characters";
        return false;
    }
    return true;
}

} // namespace

bool writeSystemText(std::string& out, std::string* error) {
    out.clear();
    const CallNode* root = editor.root;
    if (root) {
        if (!appendCheckedLine(out, root, {}, std::strchr(root->qualifier, '}') != nullptr, error))
            return false;
        if (editor.baseCardName.empty()) {
            // Depth first in the order of the child lists; `path` holds the calls down to the
            // node, `marks` its length (and the brace count) before each node on the way.
            std::string path;
            struct Mark {
                std::size_t length;
                int braces;
            };
            std::vector<Mark> marks;
            int braces = 0;
            const CallNode* node = root->firstChild;
            while (node) {
                marks.push_back({path.size(), braces});
                appendCall(path, node);
                if (std::strchr(node->qualifier, '}')) ++braces;
                if (isWritten(node) && !appendCheckedLine(out, node, path, braces > 0, error)) return false;
                if (node->firstChild) {
                    node = node->firstChild;
                    continue;
                }
                for (;;) {
                    path.resize(marks.back().length);
                    braces = marks.back().braces;
                    marks.pop_back();
                    if (node->nextSibling) {
                        node = node->nextSibling;
                        break;
                    }
                    node = node->parent;
                    if (node == root) {
                        node = nullptr;
                        break;
                    }
                }
            }
        }
    }
    if (editor.cardingPresent) appendCardingLine(out);
    for (const IncludeEntry* e = editor.includeList; e; e = e->next) {
        out += e->isBaseCard ? '$' : '+';
        out += e->name;
        out += "\r\n";
    }
    return true;
}

bool writeSystemFile(std::ostream& out, std::string* error) {
    std::string text;
    if (!writeSystemText(text, error)) return false;
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.flush();
    if (!out) {
        if (error) *error = "write error";
        return false;
    }
    return true;
}
