#pragma once
// Writing files piece by piece, and over their old content where they stand.
#include <functional>
#include <string>
#include <string_view>

// Writes the pieces to an open file, each whole (a write cut short or interrupted
// goes on), until an empty piece; `written` counts the bytes that went out. Returns
// 0 or the errno value of the write that failed; what `pieces` throws goes on.
int WritePieces(int fd, const std::function<std::string_view()>& pieces, size_t& written);

// Writes the bytes over the file at `path` (made when missing) without first cutting
// it to nothing: the bytes go from its start and the file is cut to their length at
// the end. The file system keeps the blocks the file already has instead of freeing
// them and finding new ones, which on disks that are told of every freed block makes
// each rewrite wait for the disk. The file stays the same file (owner, mode, links).
// `pieces` gives the bytes a piece at a time, an empty piece at the end.
// Returns 0, or the errno value of what failed: then the file holds exactly the
// bytes written before the failure, as a file opened to be cut to nothing and
// written would. When `pieces` throws, the same holds and the exception goes on.
int OverwriteFile(const std::string& path, const std::function<std::string_view()>& pieces);
// The same with the bytes in one piece.
int OverwriteFile(const std::string& path, std::string_view bytes);
