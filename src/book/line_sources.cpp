#include "book/line_sources.h"

#include "files/loader.h"
#include "files/system_format.h"
#include "model/call_node.h"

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
        index = static_cast<int>(files.size()) - 1;
    }
    gLastFileName = &name;
    gLastFile = index;
    return index;
}

void observe(CallNode* node, bool applied, const CallLine& line, const std::string& name, int lineNumber) {
    int file = fileIndex(name);
    auto& nodes = gRecording->nodes;
    auto [it, added] = nodes.try_emplace(node, NodeSource{file, lineNumber, applied});
    if (!added && applied) {
        NodeSource& known = it->second;
        if (known.defined && known.file == file)
            gRecording->redefinitions.push_back({node, file, lineNumber, known.line});
        known = NodeSource{file, lineNumber, true};
    }
    if (applied && line.definesBid() && line.writtenMaxLength < line.minLength)
        gRecording->invertedLengths.push_back({node, file, lineNumber, line.minLength, line.writtenMaxLength});
    // The calls the path runs through take the first line that named them.
    for (CallNode* n = node->parent; n; n = n->parent)
        if (!nodes.try_emplace(n, NodeSource{file, lineNumber, false}).second) break;
}

} // namespace

const NodeSource* LineSources::find(const CallNode* node) const {
    auto it = nodes.find(node);
    return it == nodes.end() ? nullptr : &it->second;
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
