// What the fuzz targets share: a scratch folder of their own (the engine
// writes into the current directory), a file table that does not wait for
// the disk, and the checks of what lands in a file.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/file_table.h"
#include "platform/text.h"

namespace fuzzsupport {

// Reports a broken invariant the way a sanitizer reports a fault: the
// fuzzer keeps the input and stops.
[[noreturn]] inline void Broken(const std::string& what) {
    std::fprintf(stderr, "INVARIANT BROKEN: %s\n", what.c_str());
    std::fflush(stderr);
    std::abort();
}

// The system's files, but a sync returns at once: nothing here must survive
// a power cut, and thousands of runs a second must not wait for the disk.
class NoSyncFiles : public FileTable {
public:
    bool Sync(FileHandle) override { return true; }
};

// Makes a fresh folder (in memory where the system has one) the current
// directory, with "Plugins" below it, and puts the quick file table in force.
inline void EnterScratchFolder(const char* name) {
    static NoSyncFiles files;
    SetFiles(&files);
    std::string base = std::filesystem::exists("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path().string();
    std::string pattern = base + "/" + name + "-XXXXXX";
    if (!mkdtemp(&pattern[0])) Broken("no scratch folder");
    if (chdir(pattern.c_str()) != 0) Broken("cannot enter the scratch folder");
    std::filesystem::create_directory("Plugins");
}

// Empties the current folder but for "Plugins", which is emptied too.
inline void ClearScratchFolder() {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(".", ignored)) {
        if (entry.path().filename() == "Plugins") {
            for (const auto& inner : std::filesystem::directory_iterator(entry.path(), ignored))
                std::filesystem::remove_all(inner.path(), ignored);
            continue;
        }
        std::filesystem::remove_all(entry.path(), ignored);
    }
}

// A text file of whole lines: every line ends with CR LF, and no CR or LF
// stands anywhere else.
inline void CheckWholeLines(const Text& content, const std::string& what) {
    if (content.empty()) return;
    if (content.size() < 2 || content.compare(content.size() - 2, 2, "\r\n") != 0)
        Broken(what + ": the last line has no line end");
    for (size_t i = 0; i < content.size(); ++i) {
        const char c = content[i];
        if (c == '\r' && (i + 1 >= content.size() || content[i + 1] != '\n')) Broken(what + ": a CR inside a line");
        if (c == '\n' && (i == 0 || content[i - 1] != '\r')) Broken(what + ": an LF inside a line");
    }
}

// The lines of a file of whole lines, without their ends.
inline TextList LinesOf(const Text& content) {
    TextList lines;
    size_t pos = 0;
    while (pos < content.size()) {
        size_t end = content.find("\r\n", pos);
        if (end == Text::npos) end = content.size();
        lines.push_back(content.substr(pos, end - pos));
        pos = end + 2;
    }
    return lines;
}

}  // namespace fuzzsupport
