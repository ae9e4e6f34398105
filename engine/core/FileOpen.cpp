#include "engine/core/FileOpen.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "engine/core/FileWrite.h"

namespace engine {

namespace {

// Every open here: no wait on a pipe or device, no terminal taken as the controlling one, nothing
// left open in a program started from the game. O_NONBLOCK does nothing to a regular file's reads
// and writes.
constexpr int kOpenFlags = O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

// Bytes read at a time.
constexpr std::size_t kReadChunk = 64 * 1024;

std::string NotRegular(unsigned mode) {
    return "is " + FileKindName(mode) + ", not a regular file";
}

bool SetBlocking(int fd) {
    const int flags = fcntl(fd, F_GETFL);
    return flags >= 0 && fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0;
}

}  // namespace

std::string FileKindName(unsigned mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISREG(mode)) return "a regular file";
    return "not a file";
}

std::string OverSizeLimit(std::uintmax_t size, std::size_t limit) {
    return "is " + std::to_string(size) + " bytes, more than the " + std::to_string(limit) + " allowed";
}

int OpenRegularFile(const std::string& path, int flags, unsigned mode, std::string& reason) {
    // A device or pipe is refused before it is opened: opening some devices does something.
    struct stat status {};
    if (stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) {
        reason = NotRegular(status.st_mode);
        return -1;
    }
    const int fd = open(path.c_str(), flags | kOpenFlags, mode);
    if (fd < 0) {
        reason = "cannot be opened (" + SystemReason(errno) + ")";
        return -1;
    }
    // What was opened may have been put there after the look above.
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        reason = NotRegular(status.st_mode);
        close(fd);
        return -1;
    }
    return fd;
}

bool ReadRegularFile(const std::string& path, std::size_t maxBytes, std::string& bytes, std::string& reason) {
    bytes.clear();
    const int fd = OpenRegularFile(path, O_RDONLY, 0, reason);
    if (fd < 0) return false;
    struct stat status {};
    if (fstat(fd, &status) == 0 && static_cast<std::uintmax_t>(status.st_size) > maxBytes) {
        reason = OverSizeLimit(static_cast<std::uintmax_t>(status.st_size), maxBytes);
        close(fd);
        return false;
    }
    // One byte more than allowed is asked for, so that a file that grows while it is read is caught.
    bool read = true;
    char chunk[kReadChunk];
    while (bytes.size() <= maxBytes) {
        const std::size_t room = maxBytes - bytes.size();
        const std::size_t want = room < kReadChunk ? room + 1 : kReadChunk;
        const ssize_t got = ::read(fd, chunk, want);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            reason = "cannot be read (" + SystemReason(errno) + ")";
            read = false;
            break;
        }
        if (got == 0) break;
        bytes.append(chunk, static_cast<std::size_t>(got));
    }
    close(fd);
    if (read && bytes.size() > maxBytes) {
        reason = "grew past the " + std::to_string(maxBytes) + " bytes allowed while it was read";
        read = false;
    }
    if (!read) bytes.clear();
    return read;
}

int OpenForWriting(const std::string& path, std::string& reason) {
    struct stat status {};
    const bool exists = stat(path.c_str(), &status) == 0;
    const bool stream = exists && (S_ISFIFO(status.st_mode) || S_ISCHR(status.st_mode));
    if (exists && !stream && !S_ISREG(status.st_mode)) {
        reason = "it is " + FileKindName(status.st_mode);
        return -1;
    }
    const int fd = open(path.c_str(), O_WRONLY | (stream ? 0 : O_CREAT | O_TRUNC) | kOpenFlags, kNewFileMode);
    if (fd < 0) {
        // Opening a pipe to write without waiting fails so when no program has it open to read.
        reason = errno == ENXIO && stream && S_ISFIFO(status.st_mode) ? "no program reads from the named pipe"
                                                                      : SystemReason(errno);
        return -1;
    }
    if (fstat(fd, &status) != 0 ||
        !(S_ISREG(status.st_mode) || S_ISFIFO(status.st_mode) || S_ISCHR(status.st_mode))) {
        reason = "it is " + FileKindName(status.st_mode);
        close(fd);
        return -1;
    }
    // Output to a pipe or device goes at the pace of whatever takes it, as any program's does.
    if (!S_ISREG(status.st_mode) && !SetBlocking(fd)) {
        reason = SystemReason(errno);
        close(fd);
        return -1;
    }
    return fd;
}

}  // namespace engine
