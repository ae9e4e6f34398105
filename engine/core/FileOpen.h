#pragma once
// Opening files that come from outside the program (content the player may have changed, files the
// player names on the command line) so that an open never waits and a file is never read or written
// as something it is not. A named pipe with no writer or reader blocks an ordinary open for good,
// /dev/zero never ends, and a pipe that no one empties stops every write once it is full: a file
// that is read, or kept and appended to, must be a regular file; writing to a device or a pipe is
// only for output the player pointed there (a picture or a log sent to /dev/stdout).

#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

// What a file that is not a regular one is, as a message names it ("a named pipe", "a folder").
std::string FileKindName(unsigned mode);

// A file of size bytes that may hold at most limit: "is 200000 bytes, more than the 65536 allowed".
std::string OverSizeLimit(std::uintmax_t size, std::size_t limit);

// Opens path with flags (O_RDONLY, O_RDWR | O_APPEND | O_CREAT, ...; mode for a new file) if it is a
// regular file, or is missing and flags create it. Never waits on the open. Returns the descriptor,
// or -1 with reason set to what the path is ("is a named pipe, not a regular file", "cannot be
// opened (Permission denied)").
int OpenRegularFile(const std::string& path, int flags, unsigned mode, std::string& reason);

// Reads the whole of the regular file at path into bytes, if it holds at most maxBytes. False with
// reason set as OpenRegularFile sets it, or "is N bytes, more than the M allowed", or "cannot be read
// (...)"; bytes is then empty.
bool ReadRegularFile(const std::string& path, std::size_t maxBytes, std::string& bytes, std::string& reason);

// Opens path to write output to from its start: a regular file (created, or emptied), a character
// device (/dev/null, a terminal) or a pipe that a program reads from. Never waits on the open: a
// named pipe that no program reads from is refused. Writes to a device or pipe wait for it as writes
// to any pipe do. Returns the descriptor, with regularFile (when given) set to whether it is a
// regular file, or -1 with reason set ("No space left on device", "no program reads from the
// named pipe").
int OpenForWriting(const std::string& path, std::string& reason, bool* regularFile = nullptr);

}  // namespace engine
