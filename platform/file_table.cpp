/*
 * Routes every file call through one replaceable table held in a hook slot. Files() returns
 * whichever table is installed and SetFiles swaps it. The default table's methods pass straight to
 * the file_io system calls; only ReadAll has a body of its own.
 */
#include "platform/file_table.h"

#include <cstdio>

#include "platform/hook_slot.h"

namespace {
// The system's table is the slot's default.
HookSlot<FileTable> g_files;
}  // namespace

FileTable& Files() { return g_files.Get(); }

void SetFiles(FileTable* table) { g_files.Set(table); }

bool FileTable::ReadAll(const Text& path, Text& content) {
    // Cleared first, so every false return, the empty-path one included, leaves content empty.
    content.clear();
    if (path.empty()) return false;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    char buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) content.append(buffer, n);
    // A read that failed part of the way gives no content rather than a cut one.
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) content.clear();
    return !failed;
}

FileHandle FileTable::OpenForWriting(const Text& path, bool append) { return file_io::OpenForWriting(path, append); }
bool FileTable::Write(FileHandle file, const char* bytes, size_t count) { return file_io::WriteAll(file, bytes, count); }
bool FileTable::Sync(FileHandle file) { return file_io::Sync(file); }
bool FileTable::Close(FileHandle file) { return file_io::CloseFile(file); }
bool FileTable::Replace(const Text& from, const Text& to) { return file_io::Replace(from, to); }
bool FileTable::Remove(const Text& path) { return file_io::Remove(path); }
bool FileTable::Facts(const Text& path, FileFacts& facts) { return file_io::Facts(path, facts); }
bool FileTable::TruncateTo(const Text& path, uint64_t size) { return file_io::TruncateTo(path, size); }
Text FileTable::LastErrorText() { return file_io::LastErrorText(); }
