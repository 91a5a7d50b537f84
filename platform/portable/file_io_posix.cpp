// The file table's system calls on POSIX systems.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "platform/file_table.h"

namespace file_io {

FileHandle OpenForWriting(const Text& path, bool append) {
    // O_CLOEXEC keeps the descriptor out of child processes, and mode 0666 leaves the final
    // permissions to the umask.
    const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (append ? O_APPEND : O_TRUNC);
    int fd;
    // The open is retried for as long as a signal interrupts it (EINTR).
    do fd = ::open(path.c_str(), flags, 0666);
    while (fd < 0 && errno == EINTR);
    return fd < 0 ? kNoFile : fd;
}

bool WriteAll(FileHandle file, const char* bytes, size_t count) {
    while (count > 0) {
        const ssize_t n = ::write(static_cast<int>(file), bytes, count);
        if (n < 0 && errno == EINTR) continue;
        // A write that takes no bytes is reported as ENOSPC, so LastErrorText gives a reason
        // instead of an unrelated errno.
        if (n <= 0) {
            if (n == 0) errno = ENOSPC;
            return false;
        }
        // After a partial write the pointer advances, and the loop goes on until every byte is
        // taken.
        bytes += n;
        count -= static_cast<size_t>(n);
    }
    return true;
}

bool Sync(FileHandle file) {
    int r;
    do r = ::fsync(static_cast<int>(file));
    while (r != 0 && errno == EINTR);
    // Some special files cannot be synced; there is nothing to keep on them.
    return r == 0 || errno == EINVAL || errno == EROFS;
}

bool CloseFile(FileHandle file) { return ::close(static_cast<int>(file)) == 0; }

bool Replace(const Text& from, const Text& to) { return std::rename(from.c_str(), to.c_str()) == 0; }

bool Remove(const Text& path) { return ::unlink(path.c_str()) == 0; }

bool Facts(const Text& path, FileFacts& facts) {
    facts = FileFacts();
    struct stat st;
    // A missing file, or a path that runs through a non-folder, counts as success with exists
    // false; any other stat error fails.
    if (::stat(path.c_str(), &st) != 0) return errno == ENOENT || errno == ENOTDIR;
    facts.exists = true;
    facts.regular = S_ISREG(st.st_mode);
    facts.size = facts.regular ? static_cast<uint64_t>(st.st_size) : 0;
    // Seconds and nanoseconds are combined into nanoseconds since 1970, the units ClockNow uses.
    facts.modified = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return true;
}

const int64_t kClockSecond = 1000000000;

int64_t ClockNow() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<int64_t>(now.tv_sec) * kClockSecond + now.tv_nsec;
}

bool TruncateTo(const Text& path, uint64_t size) {
    return ::truncate(path.c_str(), static_cast<off_t>(size)) == 0;
}

Text LastErrorText() {
    const int error = errno;
    // errno is read once up front, and a zero or empty message becomes "unknown error", so the
    // text is never empty.
    const char* text = error ? std::strerror(error) : nullptr;
    return text && *text ? Text(text) : Text("unknown error");
}

}  // namespace file_io
