// Which line of which file defines each call, recorded while a system loads. The system check
// names that line in its messages; the loader itself keeps no line numbers in the tree.
#pragma once

#include <string>
#include <vector>

struct CallNode;

struct NodeSource {
    int file = -1;        // index into LineSources::files
    int line = 0;         // 1-based
    bool defined = false; // the line defines the call (otherwise its path only runs through it)
};

struct LineSources {
    std::vector<std::string> files; // as the loader names them: the top-level path, includes relative
    // By file: the last line read, and how many times the file has been read before (a file
    // included twice is read twice; its second reading redefines nothing of its own).
    std::vector<int> lastLines;
    std::vector<int> readings;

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

    // Where a call comes from: the last line that defined it, else the first line that named
    // it (a call whose line an include left alone, or one a path only runs through). `found`
    // is false for a call no line named (one made in the editor).
    NodeSource find(const CallNode* node, bool* found = nullptr) const;

    // Every call a line named, with the last line that defined it and the first that named
    // it: an open-addressing table keyed by the node (the loader calls once a line, so this
    // must stay cheap).
    struct Entry {
        const CallNode* node = nullptr;
        int file = -1; // the last line that defined the call, else the first that named it
        int line = 0;
        int reading = 0; // the reading of the file that line belongs to
        bool defined = false;
    };
    std::vector<Entry> table;
    std::size_t used = 0;
    Entry& slot(const CallNode* node);
    const Entry* lookup(const CallNode* node) const;
};

// Records into `sources` every call line of the loads that follow, until stopRecording().
void startRecording(LineSources& sources);
void stopRecording();
