// Which line of which file defines each call, recorded while a system loads. The system check
// names that line in its messages; the loader itself keeps no line numbers in the tree.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

struct CallNode;

struct NodeSource {
    int file = -1;        // index into LineSources::files
    int line = 0;         // 1-based
    bool defined = false; // the line defines the call (otherwise its path only runs through it)
};

struct LineSources {
    std::vector<std::string> files; // as the loader names them: the top-level path, includes relative
    std::unordered_map<const CallNode*, NodeSource> nodes;

    // A line that defines a call a line before it in the same file already defined: the
    // loader keeps only the later definition.
    struct Redefinition {
        const CallNode* node;
        int file;
        int line;
        int firstLine;
    };
    std::vector<Redefinition> redefinitions;

    // A suit bid whose line gives a maximum length below its minimum (the loader raises it).
    struct InvertedLengths {
        const CallNode* node;
        int file;
        int line;
        int minLength;
        int writtenMaxLength;
    };
    std::vector<InvertedLengths> invertedLengths;

    // The source of a node, or nullptr when no line named it (a call made in the editor).
    const NodeSource* find(const CallNode* node) const;
};

// Records into `sources` every call line of the loads that follow, until stopRecording().
void startRecording(LineSources& sources);
void stopRecording();
