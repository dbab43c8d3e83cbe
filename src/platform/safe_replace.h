// Replacing a file so that a failure never damages it.
#pragma once

#include "platform/file_access.h"

#include <functional>
#include <string>
#include <string_view>

// Replaces the file at `path` by `bytes` without ever damaging it: the bytes go to a new file
// beside it, which is renamed over it only once everything was written and flushed. False,
// with the reason in `error`, when that failed; the old file is then untouched. The stamp of
// the file written goes to `written` when given.
//
// A symbolic link at `path` is followed (it stays a link) as the system's protected-symlinks
// rule follows one: not when it lies in a sticky folder that everyone may write to (such as
// the temporary folder) and neither the user nor the folder's owner owns it. A target that
// exists and is not a regular file (a directory, a FIFO, a device) is never replaced.
//
// The temporary file is named ".vantrel-save-PID-N"; such files that the user owns and whose
// process is gone (a save that was killed) are removed from the folder by the next save.
bool writeFileSafely(const std::string& path, std::string_view bytes, std::string& error,
                     FileStamp* written = nullptr);
// The same, for bytes made while they are written: `produce` hands them to the writer it is
// given piece by piece, which answers false once writing failed; the file is put in place only
// when `produce` and every write succeeded.
using ByteWriter = std::function<bool(std::string_view)>;
bool writeFileSafely(const std::string& path, const std::function<bool(const ByteWriter&)>& produce,
                     std::string& error, FileStamp* written = nullptr);

// The file a save onto `path` replaces: `path` itself, or where its chain of symbolic links
// ends. False, with the reason in `error`, when a link of the chain may not be followed.
bool resolveSaveTarget(const std::string& path, std::string& target, std::string& error);
