// The serial card's configure routine and its Apple.INI keys.
#include <cstring>
#include <memory>
#include <new>
#include <optional>

#include "cards/serial_card.h"
#include "config/section_reader.h"
#include "config/tokenizer.h"
#include "core/file_places.h"
#include "core/host_files.h"
#include "core/machine.h"
#include "core/serial_ports.h"
#include "core/slot_routing.h"
#include "core/startup.h"

namespace a2 {

namespace {

// KeywordTables: entry size, then per entry the minimum length and the padded keyword.
constexpr uint8_t kSerialKeys[] =
    "\x07"
    "\x02" "PORT  "
    "\x01" "BAUD  "
    "\x01" "STOP  "
    "\x01" "LENGTH"
    "\x02" "PARITY"
    "\x02" "PULLUP";

// The spellings alternate between the first and the second port, so SetPort needs just the low bit
// of the index: "A" is entry 4 and gives port 0, "B" is entry 5 and gives port 1. A new spelling
// has to keep that alternation.
constexpr uint8_t kPortValues[] =
    "\x05"
    "\x04" "COM1"
    "\x04" "COM2"
    "\x01" "1   "
    "\x01" "2   "
    "\x01" "A   "
    "\x01" "B   ";

// The index is the 6551 rate code itself, stored in the low four bits of the control register:
// 9600 is entry 14, code $E, which BaudDivisors turns into 12. The order is therefore fixed.
constexpr uint8_t kBaudValues[] =
    "\x06"
    "\x03" "EXT  "
    "\x02" "50   "
    "\x02" "75   "
    "\x03" "110  "
    "\x03" "134  "
    "\x03" "150  "
    "\x03" "300  "
    "\x03" "600  "
    "\x04" "1200 "
    "\x04" "1800 "
    "\x04" "2400 "
    "\x04" "3600 "
    "\x04" "4800 "
    "\x04" "7200 "
    "\x04" "9600 "
    "\x05" "19200";

constexpr uint8_t kStopValues[] =
    "\x02"
    "\x01" "1"
    "\x01" "2";

constexpr uint8_t kLengthValues[] =
    "\x02"
    "\x01" "5"
    "\x01" "6"
    "\x01" "7"
    "\x01" "8";

// The index is the 6551 parity field; NONE fills the codes without parity.
constexpr uint8_t kParityValues[] =
    "\x06"
    "\x01" "NONE "
    "\x01" "ODD  "
    "\x01" "NONE "
    "\x01" "EVEN "
    "\x01" "NONE "
    "\x01" "MARK "
    "\x01" "NONE "
    "\x01" "SPACE";

constexpr uint8_t kPullUpValues[] =
    "\x04"
    "\x03" "DCD"
    "\x03" "DSR"
    "\x03" "CTS";

// Parallel to kPullUpValues: the index found there picks the bit here.
constexpr uint8_t kPullUpBits[3] = {kPullUpDcd, kPullUpDsr, kPullUpCts};

// Reads one keyword value of the table; a missing or unknown one raises error.
int ReadValue(Machine& m, const uint8_t* table, int error, uint8_t& delimiterClass) {
    Token token = ReadConfigurationToken(m);
    // Here an empty token is an error, while SetPullUp skips it.
    if (token.endOfText || token.length == 0) FatalError(m, error);
    UppercaseToken(m.config.token, token.length);
    std::optional<int> index = LookupKeyword(table, m.config.token, token.length);
    if (!index) FatalError(m, error);
    delimiterClass = token.delimiterClass;
    return *index;
}

// A host without serial ports and a port that cannot be claimed end in the same error. The
// register code uses the card's uart without a null check, so a port has to come out of here.
SerialUart* HostPort(Machine& m, int index) {
    SerialUart* uart = m.platform.serialPorts ? m.platform.serialPorts->Claim(index) : nullptr;
    if (!uart) FatalError(m, kNoSerialPort);
    return uart;
}

// Replaces the port the card got by its turn. The shared counter does not move, so later cards
// still take the ports of their own turns.
uint8_t SetPort(Machine& m, int slot) {
    uint8_t delimiterClass;
    int index = ReadValue(m, kPortValues, kInvalidSerialPort, delimiterClass);
    SerialCard(m, slot).uart = HostPort(m, index & 1);
    return delimiterClass;
}

// Like the other keys for line settings, this changes just the register image; ConfigureSerialCard
// programs the UART from it once all keys are read. BAUD 9600 turns the default $08 into $0E.
uint8_t SetBaud(Machine& m, int slot) {
    uint8_t delimiterClass;
    int rate = ReadValue(m, kBaudValues, kInvalidBaudRate, delimiterClass);
    uint8_t& control = SerialCard(m, slot).controlImage;
    control = static_cast<uint8_t>((control & 0xF0) | rate);
    return delimiterClass;
}

// Index 1, two stop bits, goes to bit 7: $08 becomes $88.
uint8_t SetStop(Machine& m, int slot) {
    uint8_t delimiterClass;
    int twoStopBits = ReadValue(m, kStopValues, kInvalidStopBits, delimiterClass);
    uint8_t& control = SerialCard(m, slot).controlImage;
    control = static_cast<uint8_t>((control & 0x7F) | twoStopBits << 7);
    return delimiterClass;
}

uint8_t SetLength(Machine& m, int slot) {
    uint8_t delimiterClass;
    int index = ReadValue(m, kLengthValues, kInvalidDataLength, delimiterClass);
    uint8_t& control = SerialCard(m, slot).controlImage;
    control = static_cast<uint8_t>((control & 0x9F) | (3 - index) << 5);  // 8 bits is code 00, 5 bits 11
    return delimiterClass;
}

// The index goes to bits 7-5 unchanged: EVEN is entry 3, so the default $0B becomes $6B, and
// WriteCommand shifts the field down by two into the line-control bits $18.
uint8_t SetParity(Machine& m, int slot) {
    uint8_t delimiterClass;
    int parity = ReadValue(m, kParityValues, kInvalidParity, delimiterClass);
    uint8_t& command = SerialCard(m, slot).commandImage;
    command = static_cast<uint8_t>((command & 0x1F) | parity << 5);
    return delimiterClass;
}

// A list of signal names up to the line end, a comment or the end of the text.
uint8_t SetPullUp(Machine& m, int slot) {
    uint8_t& mask = SerialCard(m, slot).pullUpMask;
    // The list replaces the default instead of adding to it: naming DCD and DSR gives $A0, and an
    // empty list leaves no signal pulled up.
    mask = 0;
    for (;;) {
        Token token = ReadConfigurationToken(m);
        if (token.endOfText) return 0;
        if (token.length > 0) {
            UppercaseToken(m.config.token, token.length);
            std::optional<int> signal = LookupKeyword(kPullUpValues, m.config.token, token.length);
            if (!signal) FatalError(m, kInvalidPullup);
            mask |= kPullUpBits[*signal];
        }
        // Tested after the token is taken, so a name that ends directly at the line end still
        // counts.
        if (token.delimiterClass & (kLineEnd | kCommentStart)) return token.delimiterClass;
    }
}

// In the order of kSerialKeys; a key added to one needs its place in the other.
constexpr KeyHandler kSerialKeyHandlers[] = {SetPort, SetBaud, SetStop, SetLength, SetParity, SetPullUp};

// Runs for the first card only. The image is handed to the machine after it has been read in full,
// so a failed or short read never leaves a partial ROM there.
SerialCardShared& LoadSerialRom(Machine& m) {
    std::unique_ptr<SerialCardShared> shared(new (std::nothrow) SerialCardShared);
    if (!shared) FatalError(m, kNotEnoughMemory);
    HostFile rom = HostFile::OpenForReading(FileDirectory(m, "Serial.ROM"), "Serial.ROM");
    if (!rom.IsOpen()) FatalError(m, kMissingSerialRom);
    long n = rom.ReadFully(shared->romImage, kSerialRomSize);
    if (n < 0) FatalError(m, kBadSerialRomFile);
    if (n < kSerialRomSize) FatalError(m, kBadSerialRomImage);
    // The reference is taken before the move; it stays valid because just the ownership moves, not
    // the object.
    SerialCardShared& loaded = *shared;
    m.slots.sharedByType[kDeviceSerial] = std::move(shared);
    return loaded;
}

}  // namespace

ConfigCursor ConfigureSerialCard(Machine& m, int slot, ConfigCursor cursor) {
    std::unique_ptr<CardState>& sharedState = m.slots.sharedByType[kDeviceSerial];
    SerialCardShared& shared = sharedState ? static_cast<SerialCardShared&>(*sharedState) : LoadSerialRom(m);
    // The last 256 bytes of the 2K image ($700-$7FF) are the slot's own page. SelectSerialRom
    // copies the whole image to $C800.
    std::memcpy(m.Ram() + SlotRomBase(slot), shared.romImage + 0x700, 256);

    auto* card = new (std::nothrow) SerialCardState;
    if (!card) FatalError(m, kNotEnoughMemory);
    // The card must be in its slot before the keys are read, since the handlers reach it through
    // SerialCard.
    m.slots.card[slot].reset(card);
    // The port is taken before the keys are read, so a PORT key cannot save a
    // card whose turn falls on an absent port.
    int entry = shared.nextComEntry++;
    card->uart = HostPort(m, entry < 4 ? entry : -1);

    cursor = ReadDeviceKeys(m, cursor, kSerialKeys, kSerialKeyHandlers, kInvalidParameter, slot);
    // Programs the UART from the final images by the path a program's write takes, which needs the
    // port and the shared ROM in place. WriteControl and WriteCommand each keep the line-control
    // bits that the other sets.
    SerialRegisterWrite(m, slot, 0xB, card->controlImage);
    SerialRegisterWrite(m, slot, 0xA, card->commandImage);
    return cursor;
}

}  // namespace a2
