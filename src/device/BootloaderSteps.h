#pragma once
// The work of the bootloader dialog that needs no window: the register reads of
// Connect and the four operations erase, blank check, program and verify, each
// built from single bootloader exchanges (command record, answer length).
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "device/HexFile.h"
#include "device/LinkState.h"

// One exchange with the chip's bootloader: ReadHexData in the program.
using HexExchange = std::function<std::string(const std::string& record, int16_t answerLength)>;

enum class RegisterBox { MID, DevID1, DevID2, DevID3, BootID1, BootID2, HSB, BootVer, DevBSB, DevSBV, DevSSB };
enum class BootStep { Erase, Blank, Program, Verify };

// What the operations show in the dialog.
class BootloaderPanel {
public:
    virtual ~BootloaderPanel() = default;
    virtual void SetRegister(RegisterBox box, const std::string& value) = 0;
    // The device choice: T89C51RC2 (true) or T89C51RD2.
    virtual bool IsRC2() const = 0;
    virtual void SelectRC2(bool rc2) = 0;
    virtual void SetProgress(BootStep, double) {}
    virtual void ShowProgress(BootStep, bool) {}
    // A step of a run has ended: its check box turns green (ok) or red.
    virtual void MarkStep(BootStep, bool) {}
};

// The twelve register reads of Connect, in order; the device choice follows the
// version records and the second device ID. False at the first read that
// brought no answer (the boxes read until then keep their values).
bool ReadConnectRegisters(BootloaderPanel& panel, const HexExchange& exchange);

// The operations. Each ends Failed with "Timeout" for a failed exchange, program
// and verify with "No HEX-Data loaded" without an image and with a refusal for
// an image without data, program with the refusal of a faulty file, verify
// with "Verify Error at " and the address of the first difference; the message
// has the critical icon and the operation's title, for the window to show.
DeviceResult EraseChip(BootloaderPanel& panel, const HexExchange& exchange);
DeviceResult BlankCheck(BootloaderPanel& panel, const HexExchange& exchange);
DeviceResult ProgramChip(BootloaderPanel& panel, const HexImage& image, const HexExchange& exchange);
DeviceResult VerifyChip(BootloaderPanel& panel, const HexImage& image, const HexExchange& exchange);

// The records.
std::string Hex4(int32_t value);
std::string ProgramRecord(int32_t address, const std::string& bytes);
std::string DisplayRecord(int32_t start, int32_t end);
// The lines of a display answer compared with the image: -1 when every byte
// matches, the address of the first difference otherwise; -2 when the answer
// is not the expected number of well-formed lines.
int32_t CompareDisplayAnswer(const std::string& answer, int expectedLines, const HexImage& image);

// A run of the ticked steps (erase, blank check, program, verify, in that
// order), as the dialog's "Run" starts it on an open port.
struct BootRunChoice {
    bool erase = false, blank = false, program = false, verify = false;
};
// The colour a step's check box takes: none (not run), green or red.
enum class StepMark : uint8_t { None, Green, Red };
using BootRunMarks = std::array<StepMark, 4>;   // indexed by BootStep
// A faulty HEX file stops the run before anything is erased (its refusal shown
// with the title "Run", every ticked step red), and so does a file that gave no
// data record when Program or Verify is ticked. Each step's message is shown
// through show. A port that fails is reported once (by the exchange): its step
// turns red without a further message, and no later step runs or turns green.
BootRunMarks RunBootSteps(BootloaderPanel& panel, const HexImage& image, BootRunChoice ticked,
                          const HexExchange& exchange, const std::function<bool()>& portFailed,
                          const std::function<void(const DeviceResult&)>& show);
