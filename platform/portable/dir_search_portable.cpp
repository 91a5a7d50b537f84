// Directory search on POSIX systems.
#include "platform/dir_search.h"

#include <dirent.h>
#include <sys/stat.h>

namespace {

unsigned char Fold(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c; }

// Wildcard match without backtracking into earlier stars: on a mismatch only
// the latest "*" takes one more character, so the work is at most the
// product of the two lengths (a name is short), with no recursion.
bool Matches(const char* pattern, const char* name) {
    const char* star = nullptr;     // the latest "*" seen
    const char* resume = nullptr;   // where the name goes on after it
    while (*name) {
        if (*pattern == '*') {
            while (*pattern == '*') ++pattern;
            if (!*pattern) return true;
            star = pattern;
            resume = name;
            continue;
        }
        if (*pattern && (*pattern == '?' || Fold(static_cast<unsigned char>(*pattern)) ==
                                                Fold(static_cast<unsigned char>(*name)))) {
            ++pattern;
            ++name;
            continue;
        }
        if (!star) return false;
        pattern = star;
        name = ++resume;
    }
    while (*pattern == '*') ++pattern;
    return *pattern == '\0';
}

}  // namespace

TextList FindFiles(const Text& pattern) {
    TextList names;
    Text normal = ReplaceAll(pattern, "\\", "/");
    size_t slash = normal.rfind('/');
    Text folder = slash == Text::npos ? Text(".") : normal.substr(0, slash + 1);
    Text namePattern = slash == Text::npos ? normal : normal.substr(slash + 1);
    if (namePattern.empty()) return names;
    DIR* dir = opendir(folder.c_str());
    if (!dir) return names;
    while (dirent* entry = readdir(dir)) {
        Text name = entry->d_name;
        if (name == "." || name == "..") continue;
        if (Matches(namePattern.c_str(), name.c_str())) names.push_back(name);
    }
    closedir(dir);
    return names;
}
