#pragma once
// Writing a file so that it is never half-written: the bytes go to a new
// temporary file beside the target, which is flushed to the disk and only
// then replaces the target. On any failure the old file, if there was one,
// stays exactly as it was and the temporary file is gone.
#include <optional>
#include <string>
#include <string_view>

namespace tamsel {

// Writes the whole file at `path` (UTF-8). The temporary file is made anew
// (never one already there, nor what a link in its place points to) and
// gets the permissions of the file it replaces. A target that is a link is
// written where the link points, the link kept. A read-only target is
// refused. Returns why it failed, as the system says it; nothing when the
// file is written.
std::optional<std::string> writeWholeFile(const std::string& path, std::string_view bytes);

} // namespace tamsel
