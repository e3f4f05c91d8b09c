#pragma once
// The display's byte commands: version "V", memory read "R", variable write "C",
// memory write "W" and reset "Ireset". Page, offset and length are the device's
// 16-bit fields; texts are byte strings.
#include <cstdint>
#include <string>

// The Neuron ID as twelve hexadecimal digits, a blank and the version in
// hexadecimal ("001A2B3C4D5E 105"); "" when no connection came about or the
// device stayed silent.
std::string ReadVersionInfo();
// The bytes read (asText) or their hexadecimal digits; "" on failure. Opens the
// port with the presence test (or reuses a modem connection).
std::string ReadVariable(int16_t page, int16_t offset, int16_t length, bool asText);
// The same on a port that the caller has opened and will close; "" on a time-out
// and for an answer that is not exactly the bytes asked for (its rest is let
// pass on a quiet line before the next request).
std::string ReadData(int16_t page, int16_t offset, int16_t length, bool asText);
// Writes length bytes of data with a "C" frame; failures are shown.
void WriteVariable(int16_t page, int16_t offset, int16_t length, const std::string& data);
// Writes length bytes of data with a "W" frame after the XON handshake.
void WriteData(int16_t page, int16_t offset, int16_t length, const std::string& data);
// Sends "Ireset" after the XON handshake; silent when the device does not answer.
void ResetTavrolux();
// Clears the two words at 0x1EF00 and 0x3FF00 and resets the device.
void InitTavrolux();

// The frames as they go on the line.
std::string ReadFrame(int16_t page, int16_t offset, int16_t length, bool padded);
std::string WriteFrame(char command, int16_t page, int16_t offset, int16_t length, const std::string& data);
// The version text of a "V" answer; shows a message and returns what it could
// build when the answer holds no "N-ID" or is too short.
std::string VersionText(const std::string& answer);
