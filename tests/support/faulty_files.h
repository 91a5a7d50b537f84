// A file table that makes the system's calls fail on purpose: a disk that
// fills up after so many bytes (a write then goes out in part and fails), a
// rename, a sync or a read that fails. Only files whose name holds `only`
// are hit. Everything else goes to the real files. And a table that counts
// what reaches the files.
#pragma once

#include <cerrno>
#include <functional>
#include <map>
#include <string>

#include "platform/file_table.h"

namespace testsupport {

class FaultyFiles : public FileTable {
public:
    // Bytes the disk still takes; a write past them writes what fits and
    // fails with "no space left". Negative: no limit.
    long long spaceLeft = -1;
    bool failReplace = false;
    bool failSync = false;
    bool failRead = false;
    // Faults hit only files whose name holds this text ("" = every file).
    std::string only;
    // Runs before every write that reaches the system, with the name of the
    // file written: a test looks at the disk as a crash would leave it.
    std::function<void(const std::string&)> beforeWrite;

    int writes = 0, replaces = 0;

    bool ReadAll(const Text& path, Text& content) override {
        if (failRead && Hit(path)) {
            content.clear();
            errno = EIO;
            return false;
        }
        return FileTable::ReadAll(path, content);
    }
    FileHandle OpenForWriting(const Text& path, bool append) override {
        const FileHandle h = FileTable::OpenForWriting(path, append);
        if (h != kNoFile) m_names[h] = path;
        return h;
    }
    bool Write(FileHandle file, const char* bytes, size_t count) override {
        const std::string& name = m_names[file];
        ++writes;
        if (beforeWrite) beforeWrite(name);
        if (!Hit(name) || spaceLeft < 0) return FileTable::Write(file, bytes, count);
        const size_t fits = static_cast<size_t>(spaceLeft) < count ? static_cast<size_t>(spaceLeft) : count;
        if (fits > 0 && !FileTable::Write(file, bytes, fits)) return false;
        spaceLeft -= static_cast<long long>(fits);
        if (fits == count) return true;
        errno = ENOSPC;
        return false;
    }
    bool Sync(FileHandle file) override {
        if (failSync && Hit(m_names[file])) {
            errno = EIO;
            return false;
        }
        return FileTable::Sync(file);
    }
    bool Close(FileHandle file) override {
        m_names.erase(file);
        return FileTable::Close(file);
    }
    bool Replace(const Text& from, const Text& to) override {
        ++replaces;
        if (failReplace && Hit(to)) {
            errno = EACCES;
            return false;
        }
        return FileTable::Replace(from, to);
    }

private:
    bool Hit(const std::string& name) const { return only.empty() || name.find(only) != std::string::npos; }
    std::map<FileHandle, std::string> m_names;
};

// The files as the library reaches them, counted: every write (any file),
// and the reads of the bad-QSO file ("BadQSO_" in the name).
class CountingFiles : public FileTable {
public:
    int writes = 0, badQsoReads = 0;
    bool ReadAll(const Text& path, Text& content) override {
        if (path.find("BadQSO_") != Text::npos) ++badQsoReads;
        return FileTable::ReadAll(path, content);
    }
    FileHandle OpenForWriting(const Text& path, bool append) override {
        ++writes;
        return FileTable::OpenForWriting(path, append);
    }
    bool Replace(const Text& from, const Text& to) override {
        ++writes;
        return FileTable::Replace(from, to);
    }
    bool Remove(const Text& path) override {
        ++writes;
        return FileTable::Remove(path);
    }
    bool TruncateTo(const Text& path, uint64_t size) override {
        ++writes;
        return FileTable::TruncateTo(path, size);
    }
};

// Puts a table in force for the life of the object.
class FilesInForce {
public:
    explicit FilesInForce(FileTable& table) { SetFiles(&table); }
    ~FilesInForce() { SetFiles(nullptr); }
    FilesInForce(const FilesInForce&) = delete;
    FilesInForce& operator=(const FilesInForce&) = delete;
};

}  // namespace testsupport
