#include "book/line_sources.h"

#include "files/loader.h"
#include "files/system_format.h"
#include "model/call_node.h"

#include <cstdint>

namespace {

LineSources* gRecording = nullptr;
const std::string* gLastFileName = nullptr; // the loader's name object of the file being read
int gLastFile = -1;

int fileIndex(const std::string& name) {
    if (gLastFileName == &name && gLastFile >= 0 && gRecording->files[gLastFile] == name) return gLastFile;
    std::vector<std::string>& files = gRecording->files;
    int index = -1;
    for (std::size_t i = 0; i < files.size(); ++i)
        if (files[i] == name) index = static_cast<int>(i);
    if (index < 0) {
        files.push_back(name);
        gRecording->lastLines.push_back(0);
        gRecording->readings.push_back(0);
        index = static_cast<int>(files.size()) - 1;
    }
    gLastFileName = &name;
    gLastFile = index;
    return index;
}

// Where a node's entry goes: by its address itself, not a scramble of it. The loader makes
// nodes one after the other at rising addresses and names each as it makes it, so the entries
// of a load are written in address order, a cache line after the one before, instead of one
// cache miss each at random; nodes 16 bytes apart or more never share a first slot.
std::size_t hashOf(const CallNode* node, std::size_t mask) {
    return static_cast<std::size_t>(reinterpret_cast<std::uintptr_t>(node) >> 4) & mask;
}

void observe(CallNode* node, bool applied, const CallLine& line, const std::string& name, int lineNumber) {
    int file = fileIndex(name);
    // The lines of one reading come in order: a line numbered no higher than the last one
    // begins another reading of the file.
    int& lastLine = gRecording->lastLines[static_cast<std::size_t>(file)];
    int& reading = gRecording->readings[static_cast<std::size_t>(file)];
    if (lineNumber <= lastLine) ++reading;
    lastLine = lineNumber;
    LineSources::Entry& e = gRecording->slot(node);
    if (!e.node) {
        e = LineSources::Entry{node, file, lineNumber, reading, applied};
    } else if (applied) {
        if (e.defined && e.file == file && e.reading == reading)
            gRecording->redefinitions.push_back({node, file, lineNumber, e.line});
        e.file = file;
        e.line = lineNumber;
        e.reading = reading;
        e.defined = true;
    }
    if (applied && line.definesBid() && line.writtenMaxLength < line.minLength)
        gRecording->invertedLengths.push_back(
            {node, file, lineNumber, line.minLength, line.writtenMaxLength});
}

} // namespace

LineSources::Entry& LineSources::slot(const CallNode* node) {
    if ((used + 1) * 2 > table.size()) {
        std::vector<Entry> old = std::move(table);
        table.assign(old.empty() ? std::size_t(1) << 12 : old.size() * 2, Entry{});
        used = 0;
        for (const Entry& e : old)
            if (e.node) slot(e.node) = e;
    }
    const std::size_t mask = table.size() - 1;
    for (std::size_t i = hashOf(node, mask);; i = (i + 1) & mask) {
        Entry& e = table[i];
        if (e.node == node) return e;
        if (!e.node) {
            ++used; // an empty entry: the caller fills it in
            return e;
        }
    }
}

const LineSources::Entry* LineSources::lookup(const CallNode* node) const {
    if (table.empty()) return nullptr;
    const std::size_t mask = table.size() - 1;
    for (std::size_t i = hashOf(node, mask);; i = (i + 1) & mask) {
        const Entry& e = table[i];
        if (e.node == node) return &e;
        if (!e.node) return nullptr;
    }
}

NodeSource LineSources::find(const CallNode* node, bool* found) const {
    // A call no line names itself was made by the first line that ran through it, which is
    // the first line that named its first child.
    for (const CallNode* n = node; n; n = n->firstChild) {
        const Entry* e = lookup(n);
        if (!e) continue;
        if (found) *found = true;
        return NodeSource{e->file, e->line, n == node && e->defined};
    }
    if (found) *found = false;
    return NodeSource{};
}

void startRecording(LineSources& sources) {
    gRecording = &sources;
    gLastFileName = nullptr;
    gLastFile = -1;
    setCallLineObserver(observe);
}

void stopRecording() {
    setCallLineObserver(nullptr);
    gRecording = nullptr;
    gLastFileName = nullptr;
}
