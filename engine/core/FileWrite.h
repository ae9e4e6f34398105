#pragma once
// Writing files so that a failure never passes for success and never leaves a cut-off file
// where a whole one is expected: every byte is written or the write fails with a reason, and a
// file replaced as a whole goes through a temporary file beside it.

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// Permissions of a new file before the user's umask applies, as for any other program's files.
inline constexpr unsigned kNewFileMode = 0666;

// The system's reason for an errno value ("No space left on device").
std::string SystemReason(int errorNumber);

// Writes all of bytes to an open file descriptor, carrying on after short writes and
// interruptions. False with error set to the system's reason when not everything was written.
bool WriteAll(int fd, std::string_view bytes, std::string& error);

// Writes a whole line to the end of a file as WriteAll does. end is where the file ends before it
// (its size), or negative for a pipe or device, which cannot be cut back: when not all of the line
// got in, what did is taken back, so that the file keeps whole lines ("; its last line may be
// incomplete" is added to error when that fails).
bool WriteWholeLine(int fd, std::string_view line, std::int64_t end, std::string& error);

// Has a write that the system refuses fail with its own error ("File too large", "Broken pipe")
// instead of ending the process: a write past the file size limit (ulimit -f) or into a pipe
// whose reader has gone. For a program to call once as it starts.
void LetWritesFailWithoutSignals();

// Creates or replaces the file at path with bytes. A regular file (or a new one) is written
// to a temporary file in the same folder, flushed to the disk and renamed over it, so that the
// path holds the old file or the whole new one, never a part. A character device (/dev/stdout)
// or a pipe that a program reads from is written to directly (see OpenForWriting); anything
// else is refused. False with error set ("cannot write PATH: ...");
// no temporary file is left behind.
bool ReplaceFile(const std::string& path, std::string_view bytes, std::string& error);

}  // namespace engine
