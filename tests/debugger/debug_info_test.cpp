// ld65 debug files: the records the debugger takes, put together into source
// lines and names; malformed files refused with the line and the fault; the
// source line of each address and the address of a FILE:LINE.
#include "debugger/debug_info.h"

#include <gtest/gtest.h>

#include <string>

#include "debugger/source_lines.h"

namespace a2 {
namespace {

// A file as ld65 2.19 writes it for "cl65 -g" of a two-function C program:
// the C file (id 2) and the assembly cc65 made of it (id 0); CODE at $0837.
// Line 17 of the C file has two pieces of code (span=51+39), line 30 of the
// assembly lies inside C line 17's first piece, line 14 has none.
constexpr const char* kDebugFile =
    "version\tmajor=2,minor=0\n"
    "info\tcsym=3,file=2,lib=0,line=6,mod=1,scope=2,seg=2,span=5,sym=3,type=1\n"
    "csym\tid=0,name=\"square\",scope=1,type=0,sc=ext,sym=22\n"
    "csym\tid=1,name=\"n\",scope=1,type=0,sc=auto\n"
    "csym\tid=2,name=\"main\",scope=2,type=0,sc=ext,sym=21\n"
    "file\tid=0,name=\"/src/sum.s\",size=3624,mtime=0x6B3A1C1A,mod=0\n"
    "file\tid=1,name=\"/usr/share/cc65/asminc/longbranch.mac\",size=2632,mtime=0x5FC02218,mod=0\n"
    "file\tid=2,name=\"/src/sum.c\",size=583,mtime=0x6B3A1C1A,mod=0\n"
    "line\tid=0,file=2,line=8,type=1,span=1\n"
    "line\tid=1,file=2,line=17,type=1,span=51+39\n"
    "line\tid=2,file=0,line=30,span=52\n"
    "line\tid=3,file=2,line=14,type=1\n"
    "line\tid=4,file=1,line=40,type=2,span=1\n"
    "line\tid=5,file=2,line=18,type=1,span=53\n"
    "mod\tid=0,name=\"sum.o\",file=0\n"
    "seg\tid=0,name=\"CODE\",start=0x000837,size=0x025E,addrsize=absolute,type=ro,oname=\"sum.bin\",ooffs=52\n"
    "seg\tid=4,name=\"ZEROPAGE\",start=0x000080,size=0x001A,addrsize=zeropage,type=rw\n"
    "span\tid=1,seg=0,start=0,size=3\n"
    "span\tid=39,seg=0,start=0x3A,size=12\n"
    "span\tid=51,seg=0,start=0x46,size=40\n"
    "span\tid=52,seg=0,start=0x48,size=2\n"
    "span\tid=53,seg=0,start=0x6E,size=6\n"
    "scope\tid=1,name=\"_square\",mod=0,type=scope,size=40,parent=0,sym=22,span=1\n"
    "scope\tid=2,name=\"_main\",mod=0,type=scope,size=154,parent=0,sym=21,span=39\n"
    "sym\tid=16,name=\"incsp2\",addrsize=absolute,scope=1,def=106,ref=33,type=imp\n"
    "sym\tid=21,name=\"_main\",addrsize=absolute,size=154,scope=0,def=97,ref=36,val=0x871,seg=0,type=lab\n"
    "sym\tid=22,name=\"_square\",addrsize=absolute,size=40,scope=0,def=0,ref=55+67,val=0x837,seg=0,type=lab\n"
    "sym\tid=24,name=\"__APPLE2__\",addrsize=zeropage,scope=0,def=18,val=0x1,type=equ\n"
    "type\tid=0,val=\"00\"\n";

// A span's address is its segment's start plus its own start: span 51 is 0x0837 + 0x46 = 0x087D,
// 40 bytes long. The line records come before the spans they name, and the spans after the
// segment, so the references within the text run forward as well as back.
TEST(DebugFile, RecordsPutTogetherIntoLinesAndNames) {
    DebugInfo info;
    std::string error;
    // A failed read ends the test here and prints the reader's message, since the checks below
    // index into what it filled.
    ASSERT_TRUE(ReadDebugInfo(kDebugFile, info, error)) << error;
    EXPECT_EQ(info.files, (std::vector<std::string>{"/src/sum.s", "/usr/share/cc65/asminc/longbranch.mac", "/src/sum.c"}));
    // The line without code names no address.
    ASSERT_EQ(info.lines.size(), 5u);
    // One row for each line record that has a span, in the order of the records. In this text the
    // file ids 0, 1 and 2 are also the positions in info.files, so the same number serves as both.
    struct Expected {
        uint32_t file, line;
        DebugInfo::LineKind kind;
        // Each pair is the first address and the size in bytes. The pieces keep the order of the
        // span list, not address order: 51+39 gives 0x087D before 0x0871.
        std::vector<std::pair<uint16_t, uint32_t>> ranges;
    } expected[] = {
        {2, 8, DebugInfo::LineKind::C, {{0x0837, 3}}},
        {2, 17, DebugInfo::LineKind::C, {{0x087D, 40}, {0x0871, 12}}},
        {0, 30, DebugInfo::LineKind::Assembly, {{0x087F, 2}}},
        {1, 40, DebugInfo::LineKind::Macro, {{0x0837, 3}}},
        {2, 18, DebugInfo::LineKind::C, {{0x08A5, 6}}},
    };
    // The count of five asserted above keeps i inside expected, which has five rows.
    for (size_t i = 0; i < info.lines.size(); ++i) {
        SCOPED_TRACE(i);
        const DebugInfo::SourceLine& l = info.lines[i];
        EXPECT_EQ(l.file, expected[i].file);
        EXPECT_EQ(l.line, expected[i].line);
        EXPECT_EQ(l.kind, expected[i].kind);
        // The counts of pieces must agree before the inner loop, which uses one index for both
        // lists; a mismatch ends the test.
        ASSERT_EQ(l.ranges.size(), expected[i].ranges.size());
        for (size_t r = 0; r < l.ranges.size(); ++r) {
            EXPECT_EQ(l.ranges[r].first, expected[i].ranges[r].first);
            EXPECT_EQ(l.ranges[r].size, expected[i].ranges[r].second);
        }
    }
    // Labels (not imports, not equates), then the C functions.
    ASSERT_EQ(info.names.size(), 4u);
    // The two type=lab symbols come in record order with their val as the address. incsp2 is
    // type=imp and __APPLE2__ is type=equ, so neither gives a name.
    EXPECT_EQ(info.names[0].name, "_main");
    EXPECT_EQ(info.names[0].address, 0x0871);
    EXPECT_EQ(info.names[1].name, "_square");
    EXPECT_EQ(info.names[1].address, 0x0837);
    // A csym holds no address itself: square points to sym 22, whose val is 0x0837. The variable n
    // is sc=auto with no sym and gives no name, so main follows directly, through sym 21.
    EXPECT_EQ(info.names[2].name, "square");
    EXPECT_EQ(info.names[2].address, 0x0837);
    EXPECT_EQ(info.names[3].name, "main");
    EXPECT_EQ(info.names[3].address, 0x0871);
}

// The messages are compared whole, so changing the wording, the line number or the column in the
// reader means changing this table. Columns count from 1 with the tab as one: in the record with
// two commas the second comma is the 11th character. A reference to something absent is reported
// at the record that refers to it, not at the end of the file.
TEST(DebugFile, MalformedFilesRefusedNamingTheLine) {
    const std::string version = "version\tmajor=2,minor=0\n";
    // Starting at 0x8000, it lets a small span pass the top of memory: 0x8000 + 0x7FFF is 0xFFFF,
    // and a size of 2 puts the second byte at 0x10000.
    const std::string seg = "seg\tid=0,name=\"CODE\",start=0x8000\n";
    struct Case {
        // A std::string rather than a pointer, because most rows are joined from version, seg and
        // a literal.
        std::string text;
        const char* error;
    } cases[] = {
        {"", "an empty file, not an ld65 debug file"},
        {"al 000803 .main\n", "line 1: not an ld65 debug file (it starts with its version record)"},
        {"file\tid=0,name=\"a.c\"\n", "line 1: not an ld65 debug file (it starts with its version record)"},
        {"version\tmajor=3,minor=0\n", "line 1: version 3 of the debug file format (2 is read)"},
        {"version\tminor=0\n", "line 1: version without major"},
        {version + "file\tid=0,name=\"a.c\n", "line 2: the string of name is not closed"},
        {version + "file\tid=0,name=a.c\n", "line 2: name is not a string in quotes"},
        {version + "file\tid=x,name=\"a.c\"\n", "line 2: id is not a number"},
        {version + "file\tid=0x,name=\"a.c\"\n", "line 2: id is not a number"},
        {version + "file\tid=4294967296,name=\"a.c\"\n", "line 2: id is not a number"},
        {version + "file\tname=\"a.c\"\n", "line 2: file without id"},
        {version + "file\tid=0,name=\"a\"\nfile\tid=0,name=\"b\"\n", "line 3: file 0 given twice"},
        {version + "file\tid=0;name=\"a\"\n", "line 2: id is not a number"},
        {version + "file\tname=\"a\"x,id=0\n", "line 2: a comma expected after name"},
        {version + "file\tid=0,,name=\"a\"\n", "line 2: key=value expected at column 11"},
        {version + "file\tid=\n", "line 2: id without a value"},
        {version + "file\tid\n", "line 2: key=value expected at column 6"},
        {version + "fileid=0\n", "line 2: a blank after the keyword fileid"},
        {version + "\t\"x\"\n", "line 2: a record starts with its keyword"},
        {version + "line\tid=0,file=0,line=1,span=1+x\n", "line 2: span is not a list of numbers"},
        {version + "line\tid=0,file=0,line=1\n", "line 2: file 0 is not in the file"},
        {version + "file\tid=0,name=\"a.s\"\nline\tid=0,file=0,line=1,span=7\n", "line 3: span 7 is not in the file"},
        {version + "file\tid=0,name=\"a.s\"\nline\tid=0,file=0,line=1,span=7\nspan\tid=7,seg=3,start=0,size=1\n",
         "line 4: seg 3 is not in the file"},
        {version + seg + "file\tid=0,name=\"a.s\"\nline\tid=0,file=0,line=1,span=7\nspan\tid=7,seg=0,start=0x7FFF,size=2\n",
         "line 5: span 7 lies beyond $FFFF"},
        {version + seg + "span\tid=7,seg=0,start=0,size=1\nspan\tid=7,seg=0,start=1,size=1\n", "line 4: span 7 given twice"},
        {version + "sym\tid=1,name=\"far\",val=0x10000,type=lab\n", "line 2: far is at an address above $FFFF"},
        {version + "sym\tid=1,name=\"\",val=0x800,type=lab\n", "line 2: a name is empty"},
        {version + "csym\tid=0,name=\"main\",scope=0,type=0,sc=ext,sym=9\n", "line 2: sym 9 is not in the file"},
        {version + "scope\tid=0,name=\"\"\nscope\tid=0,name=\"x\"\n", "line 3: scope 0 given twice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        DebugInfo info;
        // A value set beforehand shows whether a refused file leaves the caller's data alone; the
        // last check in the loop expects it unchanged, even where valid records came before the
        // fault.
        info.files = {"kept"};
        std::string error;
        EXPECT_FALSE(ReadDebugInfo(c.text, info, error));
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(info.files, std::vector<std::string>{"kept"});
    }
}

// Only the major version decides whether the text is read, so minor=9 passes. A line ending in CR
// LF, a blank line, the record future and the key colour are accepted too, the last with a value
// that is neither quoted nor a number.
TEST(DebugFile, UnknownRecordsKeysAndLineTypesPassedOver) {
    DebugInfo info;
    std::string error;
    ASSERT_TRUE(ReadDebugInfo("version\tmajor=2,minor=9\r\n"
                              "\n"
                              "future\tid=0,anything=\"at all\"\n"
                              "file\tid=0,name=\"a.s\",colour=blue\n"
                              "seg\tid=0,name=\"CODE\",start=0x803\n"
                              "span\tid=0,seg=0,start=0,size=2\n"
                              "line\tid=0,file=0,line=3,type=7,span=0\n"
                              "line\tid=1,file=0,line=4,span=0\n",
                              info, error))
        << error;
    ASSERT_EQ(info.lines.size(), 1u);
    EXPECT_EQ(info.lines[0].line, 4u);
    EXPECT_EQ(info.lines[0].ranges[0].first, 0x0803);
}

SourceLines LinesOf(const char* text) {
    DebugInfo info;
    std::string error;
    // EXPECT rather than ASSERT, because a fatal assertion returns without a value and so cannot
    // stand in a function that returns one. After a failed read the test goes on with whatever
    // info holds.
    EXPECT_TRUE(ReadDebugInfo(text, info, error)) << error;
    SourceLines lines;
    // info ends with this function, while the callers make their lookups on the returned object
    // afterwards.
    lines.Add(info);
    return lines;
}

TEST(SourceLines, EachAddressShowsItsCLineOverTheAssemblyMadeOfIt) {
    SourceLines lines = LinesOf(kDebugFile);
    struct Case {
        uint16_t address;
        // An empty text means that no line covers the address, as at 0x083A, just past the three
        // bytes from 0x0837.
        const char* text;
        bool starts;
    } cases[] = {
        {0x0836, "", false},
        {0x0837, "sum.c:8", true},
        {0x0839, "sum.c:8", false},
        {0x083A, "", false},
        {0x0871, "sum.c:17", true},  // the loop's start
        {0x087C, "sum.c:17", false},
        {0x087D, "sum.c:17", false},  // its second piece follows at once: one line
        {0x087F, "sum.c:17", false},  // assembly line 30 is inside it
        {0x08A4, "sum.c:17", false},
        {0x08A5, "sum.c:18", true},
        {0x08AA, "sum.c:18", false},
        {0x08AB, "", false},
    };
    for (const Case& c : cases) {
        // The trace prints the address in decimal: 0x0837 appears as 2103.
        SCOPED_TRACE(c.address);
        // The text has the file name without its folder, so /src/sum.c shows as sum.c. At 0x0837 a
        // macro line covers the same three bytes, and the C line is still the one expected.
        EXPECT_EQ(lines.LineText(c.address), c.text);
        EXPECT_EQ(lines.StartsLine(c.address), c.starts);
    }
}

TEST(SourceLines, AnAssemblyLineShowsWhereNoCLineCovers) {
    SourceLines lines = LinesOf(
        "version\tmajor=2,minor=0\n"
        "file\tid=0,name=\"prog.s\"\n"
        "seg\tid=0,name=\"CODE\",start=0x0803\n"
        "span\tid=0,seg=0,start=0,size=8\n"  // a .proc's whole code
        "span\tid=1,seg=0,start=2,size=3\n"
        "line\tid=0,file=0,line=5,span=0\n"
        "line\tid=1,file=0,line=6,span=1\n");
    EXPECT_EQ(lines.LineText(0x0803), "prog.s:5");
    EXPECT_TRUE(lines.StartsLine(0x0803));
    EXPECT_EQ(lines.LineText(0x0805), "prog.s:6");  // the line of fewer bytes
    EXPECT_TRUE(lines.StartsLine(0x0805));
    EXPECT_EQ(lines.LineText(0x0808), "prog.s:5");
    EXPECT_TRUE(lines.StartsLine(0x0808));
    // 0x0803 + 8 is the first address past the outer span.
    EXPECT_EQ(lines.LineText(0x080B), "");
}

TEST(SourceLines, FileAndLineGiveTheFirstAddressOfTheLinesCode) {
    SourceLines lines = LinesOf(kDebugFile);
    using L = SourceLines::Lookup;
    struct Case {
        // A whole path or its end is accepted, in either case of letters, if the part begins right
        // after a slash.
        const char* file;
        uint32_t line;
        L result;
        uint16_t address;
    } cases[] = {
        {"sum.c", 8, L::Found, 0x0837},
        {"SUM.C", 8, L::Found, 0x0837},  // as typed with Caps Lock on
        {"/src/sum.c", 17, L::Found, 0x0871},  // the lower of its two pieces
        {"src/sum.c", 18, L::Found, 0x08A5},
        {"sum.c", 14, L::Found, 0x0871},  // no code: the next line that has some, 17
        {"sum.c", 1, L::Found, 0x0837},
        {"sum.c", 19, L::Unknown, 0},
        {"um.c", 8, L::Unknown, 0},  // not at a folder boundary
        {"sum.s", 30, L::Found, 0x087F},
        {"other.c", 8, L::Unknown, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + ":" + std::to_string(c.line));
        SourceLines::AddressLookup found = lines.Find(c.file, c.line);
        EXPECT_EQ(found.result, c.result);
        // The address is compared only for Found; the 0 in the other rows is just a filler.
        if (c.result == L::Found) {
            EXPECT_EQ(found.address, c.address);
        }
    }
}

TEST(SourceLines, TwoFilesOfOneNameAreAmbiguousByItAlone) {
    SourceLines lines = LinesOf(
        "version\tmajor=2,minor=0\n"
        "file\tid=0,name=\"a/util.c\"\n"
        "file\tid=1,name=\"b/util.c\"\n"
        "seg\tid=0,name=\"CODE\",start=0x0803\n"
        "span\tid=0,seg=0,start=0,size=2\n"
        "span\tid=1,seg=0,start=2,size=2\n"
        "line\tid=0,file=0,line=3,type=1,span=0\n"
        "line\tid=1,file=1,line=3,type=1,span=1\n");
    EXPECT_EQ(lines.Find("util.c", 3).result, SourceLines::Lookup::Ambiguous);
    EXPECT_EQ(lines.Find("b/util.c", 3).address, 0x0805);
    // The text shown for an address still leaves out the folder, even when two files share the
    // name.
    EXPECT_EQ(lines.LineText(0x0805), "util.c:3");
}

}  // namespace
}  // namespace a2
