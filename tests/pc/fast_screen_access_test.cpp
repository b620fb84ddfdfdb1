// The adapter's fast screen accesses against the port writes and single-byte
// accesses they stand for: two adapters in the same state, one driven each way,
// must stay indistinguishable, registers included, whatever the decoding.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>

#include "pc/display_adapter.h"

namespace a2::test {
namespace {

// Checks each decoding against three fast operations, WriteCell, MergeBits and MergePlanePairs, at
// a set of offsets in two segments. Prepared builds twin adapters from one seed, the test drives
// one by the fast call and the other by single bytes through MergeByAccesses or WriteScreen, and
// ExpectAlike compares them. That comparison writes probes and changes registers, so a pair is
// used up by it and each operation starts with a new one.
struct Decoding {
    std::string name;
    bool ega;
    uint8_t mode;
    // With -1 Prepared leaves the register as SetMode set it.
    int miscellaneous;  // graphics controller register 6 afterwards, or -1
    int mapMask;        // afterwards, or -1
};

const Decoding kDecodings[] = {
    {"EGA mode 0Dh, planar at A000", true, 0x0D, -1, -1},
    {"EGA text, odd/even at A000", true, 0x00, 0x06, -1},
    {"EGA text at B800", true, 0x00, -1, -1},
    {"EGA text at A000, all planes", true, 0x00, 0x06, 0x0F},
    {"EGA odd/even at A000, one plane", true, 0x0D, 0x06, 0x01},
    {"EGA planar at B000", true, 0x0D, 0x09, -1},
    {"CGA mode 04h", false, 0x04, -1, -1},
    {"CGA text", false, 0x00, -1, -1},
};

// Chosen around the edges at 0x4000, 0x8000 and the 16-bit end: three bytes from 0x7FFD stop at
// 0x7FFF, while from 0x7FFE the third falls on 0x8000.
const uint16_t kOffsets[] = {0x0000, 0x07CE, 0x3FFE, 0x3FFF, 0x4000, 0x5F23, 0x7FFB, 0x7FFC, 0x7FFD, 0x7FFE, 0x7FFF, 0xFFFE, 0xFFFF};

// The screen memory offsets near each offset under test and near where the CGA
// buffer folds it: all that an access there may reach.
template <typename Visit>
void ForEachNearOffset(Visit visit) {
    for (uint16_t offset : kOffsets) {
        for (int delta = -8; delta <= 8; ++delta) {
            // The cast wraps as a segment offset does: 0x0000 - 8 is 0xFFF8 and 0xFFFF + 8 is
            // 0x0007.
            visit(static_cast<uint16_t>(offset + delta));
            // The folded copy: 0x7FFE becomes 0x3FFE, and its neighbours are visited as well.
            visit(static_cast<uint16_t>((offset & 0x3FFF) + delta));
        }
    }
}

// Random bytes in every plane near the offsets, then the decoding.
std::unique_ptr<DisplayAdapter> Prepared(const Decoding& d, uint32_t seed) {
    auto adapter = d.ega ? DisplayAdapter::MakeEga(9) : DisplayAdapter::MakeCga();
    std::mt19937 random(seed);
    // An EGA is filled in planar mode 0Dh whichever mode is under test, so that the map mask
    // directs each pass to one plane.
    adapter->SetMode(d.ega ? 0x0D : d.mode);
    for (uint8_t plane = 0; plane < (d.ega ? 4 : 1); ++plane) {
        adapter->OutPort(kSequencerIndex, kSequencerMapMask);
        adapter->OutPort(kSequencerData, static_cast<uint8_t>(1 << plane));
        // Some offsets are visited more than once and the last byte stays; the same seed and order
        // give both twins the same memory.
        ForEachNearOffset([&](uint16_t offset) {
            adapter->WriteScreen(d.ega ? 0xA000 : 0xB800, offset, static_cast<uint8_t>(random()));
        });
    }
    // kKeepMemory is needed here, as the random bytes must outlive the change of mode.
    adapter->SetMode(static_cast<uint8_t>(d.mode | kKeepMemory));
    // The register overrides follow the mode set, which loads these registers itself. They also
    // leave the index ports on the registers written last.
    if (d.miscellaneous >= 0) {
        adapter->OutPort(kGraphicsIndex, kGraphicsMiscellaneous);
        adapter->OutPort(kGraphicsData, static_cast<uint8_t>(d.miscellaneous));
    }
    if (d.mapMask >= 0) {
        adapter->OutPort(kSequencerIndex, kSequencerMapMask);
        adapter->OutPort(kSequencerData, static_cast<uint8_t>(d.mapMask));
    }
    return adapter;
}

// The first byte in memory is the top byte of mask and bits. A mask of 0x03FFF000 with count 3
// gives the byte masks 03, FF and F0.
void MergeByAccesses(DisplayAdapter& a, uint16_t segment, uint16_t offset, uint32_t mask, uint32_t bits, int count) {
    for (int k = 0; k < count; ++k) {
        auto at = static_cast<uint16_t>(offset + k);
        auto byteMask = static_cast<uint8_t>(mask >> (24 - 8 * k));
        auto wanted = static_cast<uint8_t>(bits >> (24 - 8 * k));
        // Each byte is read right before it is written. On an EGA a read also loads the latches,
        // so this order is part of the behaviour the fast call has to match.
        a.WriteScreen(segment, at, static_cast<uint8_t>((a.ReadScreen(segment, at) & ~byteMask) | (wanted & byteMask)));
    }
}

// What each adapter shows to later accesses: reads at the decoding of the
// moment, probe writes, then every plane byte near the offsets through planar
// addressing.
void ExpectAlike(DisplayAdapter& fast, DisplayAdapter& slow, const std::string& what) {
    // The data ports a second time show which registers the index ports chose.
    for (int round = 0; round < 2; ++round) {
        for (uint16_t segment : {0xA000, 0xB000, 0xB800}) {
            for (uint16_t offset : kOffsets) {
                ASSERT_EQ(fast.ReadScreen(segment, offset), slow.ReadScreen(segment, offset))
                    << what << ", read at " << offset << " in round " << round;
                fast.WriteScreen(segment, offset, 0x5A);
                slow.WriteScreen(segment, offset, 0x5A);
            }
        }
        // These values go to whatever registers the index ports select. If the twins had different
        // indexes, different registers would change and the second round could show it.
        for (DisplayAdapter* a : {&fast, &slow}) {
            a->OutPort(kGraphicsData, 0x03);
            a->OutPort(kSequencerData, 0x06);
        }
    }
    bool ega = fast.Family() == AdapterFamily::Ega;
    uint16_t segment = ega ? 0xA000 : 0xB800;
    for (uint8_t plane = 0; plane < (ega ? 4 : 1); ++plane) {
        for (DisplayAdapter* a : {&fast, &slow}) {
            // Modes 0Dh and 04h with the keep-memory bit 0x80: the mode set ends the decoding
            // under test, while the bytes to be compared stay.
            a->SetMode(ega ? 0x8D : 0x84);
            a->OutPort(kGraphicsIndex, kGraphicsReadMapSelect);
            a->OutPort(kGraphicsData, plane);
        }
        // A failed ASSERT_EQ returns from the lambda alone, so the remaining offsets are still
        // compared.
        ForEachNearOffset([&](uint16_t offset) {
            ASSERT_EQ(fast.ReadScreen(segment, offset), slow.ReadScreen(segment, offset))
                << what << ", plane " << int(plane) << " at " << offset;
        });
    }
}

class FastScreenAccess : public ::testing::TestWithParam<Decoding> {};

TEST_P(FastScreenAccess, ActsAsItsSingleAccesses) {
    const Decoding& d = GetParam();
    // A fixed seed makes the operands the same in every run.
    std::mt19937 random(7);
    for (uint16_t segment : {0xA000, 0xB800}) {
        for (uint16_t offset : kOffsets) {
            auto fast = Prepared(d, 1);
            auto slow = Prepared(d, 1);
            auto character = static_cast<uint8_t>(random()), attribute = static_cast<uint8_t>(random());
            fast->WriteCell(segment, offset, character, attribute);
            slow->WriteScreen(segment, offset, character);
            // The attribute wraps within the segment: for a cell at 0xFFFF it goes to offset 0.
            slow->WriteScreen(segment, static_cast<uint16_t>(offset + 1), attribute);
            ExpectAlike(*fast, *slow, d.name + ", cell");

            for (int shift : {0, 6}) {  // two bytes, three bytes
                fast = Prepared(d, 2);
                slow = Prepared(d, 2);
                // Fourteen mask bits: FF FC unshifted, 03 FF F0 after a shift by 6. The random
                // bits also cover positions outside the mask, which must not reach the screen.
                uint32_t mask = 0xFFFC0000u >> shift, bits = static_cast<uint32_t>(random());
                fast->MergeBits(segment, offset, mask, bits);
                MergeByAccesses(*slow, segment, offset, mask, bits, shift ? 3 : 2);
                ExpectAlike(*fast, *slow, d.name + ", bits");
            }

            fast = Prepared(d, 3);
            slow = Prepared(d, 3);
            // Seven bits at any of eight positions: 0xFE00 lies wholly in the first byte, 0x01FC
            // spans both. The slow side reads and writes the second byte even when its mask is 0.
            auto pairMask = static_cast<uint16_t>(0xFE00 >> (random() % 8));
            DisplayAdapter::PlaneBits planeBits{static_cast<uint16_t>(random()), 0, static_cast<uint16_t>(random()), 0};
            uint8_t planes = (random() & 1) ? 0x05 : 0x01;
            fast->MergePlanePairs(segment, offset, pairMask, planes, planeBits);
            // Ascending order matters for the registers left behind: with planes 0x05 the read map
            // ends at 2 and the map mask at 0x04.
            for (uint8_t plane : {0, 2}) {
                if (!(planes & (1 << plane))) continue;
                slow->OutPort(kGraphicsIndex, kGraphicsReadMapSelect);
                slow->OutPort(kGraphicsData, plane);
                slow->OutPort(kSequencerIndex, kSequencerMapMask);
                slow->OutPort(kSequencerData, static_cast<uint8_t>(1 << plane));
                // Moves the pair to the top two bytes, where MergeByAccesses starts: 0x01FC
                // becomes 0x01FC0000, giving 01 and then FC.
                MergeByAccesses(*slow, segment, offset, static_cast<uint32_t>(pairMask) << 16,
                                static_cast<uint32_t>(planeBits[plane]) << 16, 2);
            }
            ExpectAlike(*fast, *slow, d.name + ", plane pairs");
        }
    }
}

// Test names may hold only letters, digits and underscores, so the index is used, D0 for the
// first; the readable name appears in failure messages.
INSTANTIATE_TEST_SUITE_P(Decodings, FastScreenAccess, ::testing::ValuesIn(kDecodings),
                         [](const ::testing::TestParamInfo<Decoding>& info) { return "D" + std::to_string(info.index); });

}  // namespace
}  // namespace a2::test
