#pragma once
// Writing a generated file in one piece.
#include <string>

// Writes the bytes as the whole file: over an existing file where it stands (it
// keeps its mode and links), cut to their length. Fails with Path not found (76)
// when the folder does not exist and with Path/File access error (75) when the
// file cannot be written; a write failing part way leaves only the bytes written.
void WriteGeneratedFile(const std::string& path, const std::string& bytes);

// The path of a fixed file name in a folder: the exact name when it exists, else
// the first case-insensitive match, else the exact name.
std::string FindFileInFolder(const std::string& folder, const std::string& name);

// The path with its extension replaced ("init.exp" -> "init.bin").
std::string ReplaceExtension(const std::string& path, const std::string& extension);

void AppendBlockPadding(std::string& bytes);
