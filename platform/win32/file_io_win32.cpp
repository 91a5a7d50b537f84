// The file table's system calls on Windows.
#include <windows.h>

#include "platform/file_table.h"

namespace file_io {

namespace {
// Every handle opened here shares read, write and delete access, so other handles can read, write,
// delete or rename the file while it is open.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
}

FileHandle OpenForWriting(const Text& path, bool append) {
    // FILE_APPEND_DATA without FILE_WRITE_DATA: every write goes to the end.
    const DWORD access = append ? FILE_APPEND_DATA : GENERIC_WRITE;
    // OPEN_ALWAYS keeps an existing file's contents and creates the file when it is missing;
    // CREATE_ALWAYS empties an existing file to zero length.
    const DWORD disposition = append ? OPEN_ALWAYS : CREATE_ALWAYS;
    HANDLE h = CreateFileA(path.c_str(), access, kShareAll, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    // Failure is reported as kNoFile, so callers never see INVALID_HANDLE_VALUE.
    return h == INVALID_HANDLE_VALUE ? kNoFile : reinterpret_cast<FileHandle>(h);
}

bool WriteAll(FileHandle file, const char* bytes, size_t count) {
    HANDLE h = reinterpret_cast<HANDLE>(file);
    while (count > 0) {
        // Each WriteFile call takes at most 0x10000000 bytes so the count fits a DWORD; 0x18000000
        // bytes go as 0x10000000, then 0x08000000.
        const DWORD chunk = count > 0x10000000u ? 0x10000000u : static_cast<DWORD>(count);
        DWORD written = 0;
        if (!WriteFile(h, bytes, chunk, &written, nullptr)) return false;
        // A write that succeeds but moves no bytes would loop forever, so it is failed as a full
        // disk, which LastErrorText can then report.
        if (written == 0) {
            SetLastError(ERROR_DISK_FULL);
            return false;
        }
        // A short write only advances past what was written; the loop sends the rest.
        bytes += written;
        count -= written;
    }
    return true;
}

bool Sync(FileHandle file) {
    if (FlushFileBuffers(reinterpret_cast<HANDLE>(file))) return true;
    // A device or a pipe has nothing to keep.
    const DWORD error = GetLastError();
    // Any other error is a real failure, and it stays the thread's last error for LastErrorText.
    return error == ERROR_INVALID_HANDLE || error == ERROR_INVALID_FUNCTION;
}

bool CloseFile(FileHandle file) { return CloseHandle(reinterpret_cast<HANDLE>(file)) != 0; }

bool Replace(const Text& from, const Text& to) {
    // An existing `to` is overwritten, and the call returns only once the move has been flushed to
    // disk.
    return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

bool Remove(const Text& path) { return DeleteFileA(path.c_str()) != 0; }

bool Facts(const Text& path, FileFacts& facts) {
    // The reset comes first, so a missing file answers true with exists false and size 0.
    facts = FileFacts();
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) {
        const DWORD error = GetLastError();
        // Only a missing file or directory counts as an answer; any other error returns false.
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
    }
    facts.exists = true;
    facts.regular = (data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) == 0;
    // The size joins the two 32-bit halves, so high 1 and low 5 give 4294967301; directories and
    // devices get 0.
    facts.size = facts.regular ? (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow : 0;
    // The raw FILETIME count is kept, in the same 100-nanosecond ticks as ClockNow, so the two can
    // be subtracted directly.
    facts.modified = static_cast<int64_t>((static_cast<uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) |
                                          data.ftLastWriteTime.dwLowDateTime);
    return true;
}

// ClockNow and FileFacts::modified count 100-nanosecond ticks, 10000000 to the second.
const int64_t kClockSecond = 10000000;

int64_t ClockNow() {
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    return static_cast<int64_t>((static_cast<uint64_t>(now.dwHighDateTime) << 32) | now.dwLowDateTime);
}

bool TruncateTo(const Text& path, uint64_t size) {
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, kShareAll, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                           nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    LARGE_INTEGER at;
    at.QuadPart = static_cast<LONGLONG>(size);
    // Moving the pointer to `size` and then setting the end there cuts the file, or lengthens it
    // when `size` is past the end.
    const bool ok = SetFilePointerEx(h, at, nullptr, FILE_BEGIN) && SetEndOfFile(h);
    // The error is read before CloseHandle can overwrite it, then put back on failure so
    // LastErrorText names the real cause.
    const DWORD error = GetLastError();
    CloseHandle(h);
    if (!ok) SetLastError(error);
    return ok;
}

Text LastErrorText() {
    const DWORD error = GetLastError();
    char buffer[512] = {};
    DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0, buffer,
                             sizeof buffer, nullptr);
    // Trailing line breaks, spaces and periods are cut so the message can sit inside a longer
    // sentence.
    while (n > 0 && (buffer[n - 1] == '\r' || buffer[n - 1] == '\n' || buffer[n - 1] == ' ' || buffer[n - 1] == '.'))
        --n;
    // When the system has no text for the code, the bare number is given instead.
    if (n == 0) return "error " + std::to_string(error);
    return Text(buffer, n);
}

}  // namespace file_io
