// Replacing a file whole: the content goes to a temporary file beside it, which is renamed over
// it, so that a reader sees the old file or the new one and an interrupted write leaves the old
// file. Used by the INI layer's save and by the trainer's files.
#pragma once

#include <string>
#include <string_view>

#include <sys/types.h>

// Replaces the file by `content`: written to a temporary file in the same directory, synced, and
// renamed over the file, so a reader sees the old file or the new one, never a mixture. A symbolic
// link is followed and the old file's permissions kept. Throws std::runtime_error with the message
// "Unable to write to " + file name on any failure (a directory or a device in the file's place
// included), leaving the old file untouched and no temporary file behind.
void ReplaceFile(const std::string& fileName, std::string_view content);

// The file a replace really writes: the target of a symbolic link, so that the link stays a link
// (a dangling link is replaced by the file); otherwise `fileName` itself.
std::string ReplaceTarget(const std::string& fileName);

// Creates a new, empty temporary file beside `target` (which ReplaceTarget gave), hidden and named
// for the file it belongs to: "." + name + "." + process + "-" + count + ".tmp". Its name goes to
// `temporary`, its permissions are `mode` less the umask. Returns the open descriptor, or -1 with
// errno set. Safe from several threads.
int CreateTemporaryBeside(const std::string& target, std::string& temporary, mode_t mode = 0666);
