// The file system as this library reaches it: one table of the few calls it
// makes, in the manner of a database's OS layer. The system's own table (POSIX
// calls, or Win32 calls on Windows) is in force unless another one has been
// put in place; tests install tables of their own that make one call fail
// (a write half-way through, a full disk, a rename, a read) and the fuzz
// targets one that skips the trip to the disk platter.
//
// Every text file the library reads or writes goes through Files(): the
// bad-QSO file, the Cabrillo file, the portable settings files and the host's
// settings file. (On Windows the settings files go through the system's
// profile functions instead.)
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/text.h"

using FileHandle = intptr_t;          // a file descriptor or a HANDLE
constexpr FileHandle kNoFile = -1;    // also INVALID_HANDLE_VALUE

struct FileFacts {
    bool exists = false;
    bool regular = false;  // a plain file (not a folder, a device, ...)
    uint64_t size = 0;     // bytes, for a plain file
    // The last write, in the system's own units (nanoseconds since 1970 on
    // POSIX, 100-nanosecond ticks since 1601 on Windows): compare it only
    // with another such value or with file_io::ClockNow(). Each system keeps
    // it to its own grain (a clock tick of some milliseconds here), so two
    // writes within one tick may leave the same time.
    int64_t modified = 0;

    bool operator==(const FileFacts& o) const {
        return exists == o.exists && regular == o.regular && size == o.size && modified == o.modified;
    }
    bool operator!=(const FileFacts& o) const { return !(*this == o); }
};

class FileTable {
public:
    virtual ~FileTable() = default;

    // The whole file as bytes. False when it cannot be opened or a read fails
    // (then `content` is empty).
    virtual bool ReadAll(const Text& path, Text& content);
    // Opens for writing: truncated (created when missing), or for appending,
    // where every write lands at the end. kNoFile on failure.
    virtual FileHandle OpenForWriting(const Text& path, bool append);
    // Writes every byte; false when the system took fewer.
    virtual bool Write(FileHandle file, const char* bytes, size_t count);
    // Puts what was written on the disk itself (fsync, FlushFileBuffers).
    virtual bool Sync(FileHandle file);
    virtual bool Close(FileHandle file);
    // Puts `from` in the place of `to` in one step, replacing an existing
    // `to` (rename(2); MoveFileEx with MOVEFILE_REPLACE_EXISTING).
    virtual bool Replace(const Text& from, const Text& to);
    virtual bool Remove(const Text& path);
    // What lies at `path` (links followed). False when the system cannot say;
    // a missing file is not a failure (exists = false).
    virtual bool Facts(const Text& path, FileFacts& facts);
    // Cuts a plain file back to `size` bytes.
    virtual bool TruncateTo(const Text& path, uint64_t size);
    // The system's reason for the last failed call, never "".
    virtual Text LastErrorText();
};

// The table in force (never null).
FileTable& Files();
// Puts `table` in force; null puts the system's table back. The caller keeps
// the table alive while it is in force. Not meant to be swapped while another
// thread uses files.
void SetFiles(FileTable* table);

// The system's calls behind the default table (platform/portable/file_io_posix.cpp,
// platform/win32/file_io_win32.cpp).
namespace file_io {
FileHandle OpenForWriting(const Text& path, bool append);
bool WriteAll(FileHandle file, const char* bytes, size_t count);
bool Sync(FileHandle file);
bool CloseFile(FileHandle file);
bool Replace(const Text& from, const Text& to);
bool Remove(const Text& path);
bool Facts(const Text& path, FileFacts& facts);
bool TruncateTo(const Text& path, uint64_t size);
Text LastErrorText();
// The wall clock in the units of FileFacts::modified.
int64_t ClockNow();
// One second in those units.
extern const int64_t kClockSecond;
}  // namespace file_io
