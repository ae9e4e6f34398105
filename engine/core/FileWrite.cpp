/*
 * Writes output so that each failure comes back as false plus a readable reason. ReplaceFile is
 * the main path: it resolves a symbolic link, then either hands a target that exists but is not a
 * regular file to WriteDirectly, or fills a temporary file and renames it over the target. Both
 * routes, and WriteWholeLine, send their bytes through WriteAll, and errno values become text in
 * SystemReason.
 */
#include "engine/core/FileWrite.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "engine/core/FileOpen.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

// Temporary names tried before giving up; a clash needs another writer of the same name.
constexpr int kTemporaryNameTries = 100;

std::string CannotWrite(const std::string& path, int number) {
    return "cannot write " + path + ": " + SystemReason(number);
}

// The file that a symbolic link names is replaced, not the link.
fs::path Target(const std::string& path) {
    std::error_code error;
    if (!fs::is_symlink(path, error)) return path;
    const fs::path resolved = fs::canonical(path, error);
    return error ? fs::path(path) : resolved;
}

// Opens a temporary file beside target that no one else uses; -1 with errno set on failure.
int OpenTemporary(const fs::path& target, std::string& temporary) {
    // Shared by all threads of the process, while the process id in the stem keeps other processes
    // apart: process 412 writing save.txt tries save.txt.tmp-412-1, then save.txt.tmp-412-2.
    static std::atomic<int> counter = 0;
    const std::string stem = target.string() + ".tmp-" + std::to_string(getpid()) + "-";
    for (int attempt = 0; attempt < kTemporaryNameTries; ++attempt) {
        temporary = stem + std::to_string(++counter);
        // O_EXCL makes the open fail with EEXIST when the name is taken, so an existing file is
        // never overwritten here.
        const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

bool WriteDirectly(const std::string& path, std::string_view bytes, std::string& error) {
    std::string reason;
    const int fd = OpenForWriting(path, reason);
    if (fd < 0) {
        error = "cannot write " + path + ": " + reason;
        return false;
    }
    bool written = WriteAll(fd, bytes, reason);
    // The descriptor is closed even after a failed write, but a close error is reported only if no
    // earlier reason would be lost.
    if (close(fd) != 0 && written) {
        written = false;
        reason = SystemReason(errno);
    }
    if (!written) error = "cannot write " + path + ": " + reason;
    return written;
}

}  // namespace

std::string SystemReason(int errorNumber) {
    return std::error_code(errorNumber, std::generic_category()).message();
}

void LetWritesFailWithoutSignals() {
    std::signal(SIGXFSZ, SIG_IGN);
    std::signal(SIGPIPE, SIG_IGN);
}

bool WriteAll(int fd, std::string_view bytes, std::string& error) {
    while (!bytes.empty()) {
        const ssize_t written = write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            error = SystemReason(errno);
            return false;
        }
        // Without this, a write that takes nothing from a non-empty buffer would repeat forever.
        if (written == 0) {
            error = SystemReason(ENOSPC);
            return false;
        }
        // If 4 of 10 bytes went in, the next pass offers the remaining 6.
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

bool WriteWholeLine(int fd, std::string_view line, std::int64_t end, std::string& error) {
    if (WriteAll(fd, line, error)) return true;
    // With end 120 and 12 bytes of a 30-byte line written, the file is cut from 132 back to 120.
    if (end >= 0 && ftruncate(fd, static_cast<off_t>(end)) != 0) error += "; its last line may be incomplete";
    return false;
}

bool ReplaceFile(const std::string& path, std::string_view bytes, std::string& error) {
    const fs::path target = Target(path);
    std::error_code statusError;
    const fs::file_status status = fs::status(target, statusError);
    // A missing target does not count as existing, so it takes the temporary-file route below.
    if (fs::exists(status) && !fs::is_regular_file(status)) return WriteDirectly(path, bytes, error);

    std::string temporary;
    const int fd = OpenTemporary(target, temporary);
    if (fd < 0) {
        error = CannotWrite(path, errno);
        return false;
    }
    std::string reason;
    bool written = WriteAll(fd, bytes, reason);
    // The data must reach the disk before the rename, or a power loss could leave the final name
    // on an incomplete file.
    if (written && fdatasync(fd) != 0) {
        written = false;
        reason = SystemReason(errno);
    }
    if (close(fd) != 0 && written) {
        written = false;
        reason = SystemReason(errno);
    }
    if (written && std::rename(temporary.c_str(), target.c_str()) != 0) {
        written = false;
        reason = SystemReason(errno);
    }
    if (!written) {
        unlink(temporary.c_str());
        error = "cannot write " + path + ": " + reason;
    }
    return written;
}

}  // namespace engine
