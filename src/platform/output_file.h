// Files the game writes on request (screenshots, display trees): only ever a regular file, and
// opening one never waits, so a pipe or a device named by mistake is refused at once. Files the
// game keeps (a level's saved state) are replaced whole: a crash leaves the old one or the new one.
#pragma once

#include <string>
#include <string_view>

namespace lk {

// Opens `path` for writing, creating or emptying it: a descriptor, or -1 with `error` set to
// "cannot write PATH: REASON". A pipe, a device, a folder or a socket is refused untouched.
int openOutputFile(const std::string& path, std::string& error);

// Writes `bytes` as the whole of `path`; "" or the error.
std::string writeOutputFile(const std::string& path, std::string_view bytes);

// Replaces `path` with `bytes` so that a crash or a power cut leaves either the old file or the
// new one, never a part: a temporary file beside it is written, synced, renamed over it, and the
// folder synced. The folder is made if missing. "" or the error.
std::string replaceFileAtomically(const std::string& path, std::string_view bytes);

}  // namespace lk
