// Writing a file without ever leaving a half-written one: links followed, a complete temporary
// renamed over the target, modes, owner and hard links kept. Knows nothing of what the bytes are.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace glintara {

// Fills the temporary file: writes the whole content through `fd` (an open, empty, writable
// descriptor), or has a library write the file named `temporaryPath` (the same file). It
// reports a failed write by throwing std::system_error (WriteBytes does) and a failure or a
// cancel of its own by throwing anything else; it must not close `fd`.
using FileFiller = std::function<void(int fd, const std::string& temporaryPath)>;

// Writes the file at path with what `fill` puts in it:
//  - A symbolic link is followed, to the end of a chain of links (a relative link resolves
//    in the folder of the link): the file it points to is written, in its own folder, and the
//    link stays a link.
//  - The content goes to a temporary file of a short name (".glintara-XXXXXX") beside the
//    target, which is renamed over the target only when complete, so an existing file is
//    either left untouched or replaced whole. The replaced file's mode bits (set-user-ID,
//    set-group-ID and sticky bits included) and, where allowed, its owner carry over; a new
//    file gets 0666 less the umask.
//  - A file with more than one hard link is written in place, so every link keeps seeing it:
//    only once the whole content is complete, after its full size has been reserved on disk.
// `what` names the content in messages ("the picture", "the mesh").
// Throws glintara::Exception "Cannot write <what> to "<path>": <reason>" when nothing was
// written: an existing file the user may not write, a folder, a folder that does not exist or
// is read-only, a full disk, a write the filler reported with std::system_error. Any other
// exception from `fill` is passed on unchanged. The temporary file is removed on every failure.
void WriteFileSafely(const std::string& path, const FileFiller& fill, const std::string& what = "the file");

// The same for content already in memory.
void WriteFileSafely(const std::vector<std::uint8_t>& bytes, const std::string& path,
                     const std::string& what = "the file");

// Writes all `size` bytes to fd, going on after short writes and interruptions; throws
// std::system_error with the errno of a failed write. For fillers.
void WriteBytes(int fd, const std::uint8_t* data, std::size_t size);

// Throws glintara::Exception "Cannot write <what> to "<path>": <why>".
[[noreturn]] void FailToWrite(const std::string& path, const std::string& what, const std::string& why);

}  // namespace glintara
