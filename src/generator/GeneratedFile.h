#pragma once
// Writing a generated file in one piece.
#include <string>

// Writes the bytes as the whole file, beside it and renamed over it: the name holds
// the old or the new bytes whole at every moment; the file keeps its mode, and a
// name that is a symbolic link stays one (its target takes the bytes). Fails with
// Path not found (76) when the folder does not exist and with Path/File access
// error (75), naming the file and the cause, when the file cannot be written.
void WriteGeneratedFile(const std::string& path, const std::string& bytes);

// The path of a fixed file name in a folder: the exact name when it exists, else
// the first case-insensitive match, else the exact name.
std::string FindFileInFolder(const std::string& folder, const std::string& name);

// The path with its extension replaced ("init.exp" -> "init.bin").
std::string ReplaceExtension(const std::string& path, const std::string& extension);

void AppendBlockPadding(std::string& bytes);
