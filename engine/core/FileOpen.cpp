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

bool SetBlocking(int fd) {
    const int flags = fcntl(fd, F_GETFL);
    return flags >= 0 && fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0;
}

bool IsStream(unsigned mode) {
    return S_ISFIFO(mode) || S_ISCHR(mode);
}

// Streams are refused: only a regular file (or a missing one that the flags create) is opened.
constexpr int kNoStreams = -1;

// What an open found, and why there is no descriptor when there is none.
struct Opened {
    enum class Failure { None, Kind, Open, Look };
    int fd = -1;
    struct stat status {};  // what was opened; or what was refused, or found before a failed open
    Failure failure = Failure::None;
    int error = 0;  // errno of the open or of the look at the descriptor
};

// Opens path if it is a regular file, or missing and flags create it; with streamFlags a pipe or
// character device too, opened with streamFlags instead of flags. What is there is looked at
// before the open (opening some devices does something) and again on the descriptor, once: what
// was opened may have been put there after the first look.
Opened OpenChecked(const std::string& path, int flags, int streamFlags, unsigned mode) {
    Opened o;
    auto taken = [&](unsigned kind) { return S_ISREG(kind) || (streamFlags != kNoStreams && IsStream(kind)); };
    const bool exists = stat(path.c_str(), &o.status) == 0;
    if (!exists) o.status = {};
    if (exists && !taken(o.status.st_mode)) {
        o.failure = Opened::Failure::Kind;
        return o;
    }
    const bool stream = exists && IsStream(o.status.st_mode);
    const int fd = open(path.c_str(), (stream ? streamFlags : flags) | kOpenFlags, mode);
    if (fd < 0) {
        o.error = errno;
        o.failure = Opened::Failure::Open;
        return o;
    }
    if (fstat(fd, &o.status) != 0) {
        o.error = errno;
        o.failure = Opened::Failure::Look;
        close(fd);
        return o;
    }
    if (!taken(o.status.st_mode)) {
        o.failure = Opened::Failure::Kind;
        close(fd);
        return o;
    }
    o.fd = fd;
    return o;
}

// A regular file opened, with what it is; -1 with reason as OpenRegularFile gives it.
int OpenRegular(const std::string& path, int flags, unsigned mode, struct stat& status, std::string& reason) {
    const Opened o = OpenChecked(path, flags, kNoStreams, mode);
    status = o.status;
    switch (o.failure) {
        case Opened::Failure::None: break;
        case Opened::Failure::Kind: reason = "is " + FileKindName(o.status.st_mode) + ", not a regular file"; break;
        case Opened::Failure::Open: reason = "cannot be opened (" + SystemReason(o.error) + ")"; break;
        case Opened::Failure::Look: reason = "cannot be looked at (" + SystemReason(o.error) + ")"; break;
    }
    return o.fd;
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
    struct stat status {};
    return OpenRegular(path, flags, mode, status, reason);
}

bool ReadRegularFile(const std::string& path, std::size_t maxBytes, std::string& bytes, std::string& reason) {
    bytes.clear();
    struct stat status {};
    const int fd = OpenRegular(path, O_RDONLY, 0, status, reason);
    if (fd < 0) return false;
    if (static_cast<std::uintmax_t>(status.st_size) > maxBytes) {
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

int OpenForWriting(const std::string& path, std::string& reason, bool* regularFile) {
    const Opened o = OpenChecked(path, O_WRONLY | O_CREAT | O_TRUNC, O_WRONLY, kNewFileMode);
    switch (o.failure) {
        case Opened::Failure::None: break;
        case Opened::Failure::Kind: reason = "it is " + FileKindName(o.status.st_mode); return -1;
        case Opened::Failure::Open:
            // Opening a pipe to write without waiting fails so when no program has it open to read.
            reason = o.error == ENXIO && S_ISFIFO(o.status.st_mode) ? "no program reads from the named pipe"
                                                                    : SystemReason(o.error);
            return -1;
        case Opened::Failure::Look: reason = SystemReason(o.error); return -1;
    }
    // Output to a pipe or device goes at the pace of whatever takes it, as any program's does.
    const bool regular = S_ISREG(o.status.st_mode);
    if (!regular && !SetBlocking(o.fd)) {
        reason = SystemReason(errno);
        close(o.fd);
        return -1;
    }
    if (regularFile) *regularFile = regular;
    return o.fd;
}

}  // namespace engine
