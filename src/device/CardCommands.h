#pragma once
// The memory-card commands of the small display: read "or" and write "ow", sent
// while the display's serial channel is in card mode. Neither opens nor closes
// the port.
#include <cstdint>
#include <string>

// Reads length bytes at the card address (up to six tries, each waiting until
// the answer can have crossed the line; a try is taken only when exactly the
// bytes asked for came and nothing followed them; a failed try is followed by a
// quiet line, so a late answer is never taken for the next); the bytes as they
// came (asText) or as hexadecimal digits; shorter or "" when the card did not
// deliver.
std::string ReadDataMMC(int32_t address, int16_t length, bool asText);
// Writes length bytes of data at the card address in commands of at most 32
// bytes; a refused write shows "Error in datatransfer !". Leaves the busy
// pointer on for the caller to restore.
void WriteDataMMC(int32_t address, int16_t length, const std::string& data);

// The service commands that switch card mode on ("6:~%.MMC1" CR) and off.
std::string CardModeCommand(bool on);
// The commands as they go on the line.
std::string CardReadCommand(int32_t address, int16_t count);
std::string CardWriteCommand(int32_t address, const std::string& bytes);
// A count as two characters: "0" + count div 10, "0" + count mod 10.
std::string CardCount(int32_t count);
// Eight upper-case hexadecimal digits of a card address.
std::string CardAddress(int32_t address);
