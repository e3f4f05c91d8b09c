#pragma once
// Conversion between the core's Windows-1252 byte strings and QString, lossless
// for all 256 byte values: the five codes Windows-1252 leaves undefined (0x81,
// 0x8D, 0x8F, 0x90, 0x9D) map to the C1 code points of the same number and back.
#include <QString>
#include <string>

QString ToQString(const std::string& bytes);
std::string FromQString(const QString& text);
