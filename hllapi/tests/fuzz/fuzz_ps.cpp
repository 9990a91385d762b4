// Random screens (planes, field attributes, 5250 input fields, session
// parameters) and random presentation-space calls: no read or write may
// leave the block's view or the caller's buffer, which is exactly as long
// as the caller says (Copy PS: the PS size).
#include <cstdint>
#include <cstring>
#include <vector>

#include "dispatch.h"
#include "fake_platform.h"
#include "fuzz_input.h"
#include "hl_context.h"
#include "session_block.h"
#include "settings.h"

namespace {

// Builds one fake session from the front of the input, then spends the remaining bytes on up to
// six calls through WinHLLAPICall. The order of the reads is the input format: shape, flags, plane
// runs, 5250 fields, session parameters, calls. A read added in the middle changes what stored
// inputs mean. Return codes are not checked, so a failure shows only as a crash or a sanitizer
// report.
const uint16_t kFunctions[] = {3, 4, 5, 6, 8, 13, 14, 15, 30, 31, 32, 33, 34, 99, 11, 12,
                               10, 22, 101, 103, 104, 105};
const char* const kParms[] = {"EAB", "NOEAB", "XLATE", "NOXLATE", "ATTRB", "NOATTRB",
                              "ALA", "NOALA", "NODISPLAY", "DISPLAY", "STREOT", "STRLEN",
                              "SRCHFROM", "SRCHALL", "SRCHBKWD", "SRCHFRWD", "NEWOIA",
                              "OLDOIA", "NORESET", "NWAIT", "EOT=;", "ESC=#"};

// Position carries the argument in and the return code out. Function and length are copies, so
// whatever the call writes to them is dropped.
int Call(uint16_t function, std::vector<uint8_t>& data, uint16_t length, uint16_t position) {
    hl::WinHLLAPICall(&function, data.empty() ? nullptr : data.data(), &length, &position);
    return position;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    hlfuzz::Input in{bytes, size};
    hlfake::Reset();
    hlfake::InstallEmulator();
    hlfake::onPump = [] { return 1; };   // every wait ends at once
    // Each row is rows, columns, session type.
    static const int kShapes[][3] = {{24, 80, 1}, {27, 132, 1}, {24, 80, 4}, {4, 10, 1},
                                     {3, 7, 4},   {24, 80, 2},  {2, 132, 2}};
    const int* shape = kShapes[in.Byte() % 7];
    const int rows = shape[0], cols = shape[1], type = shape[2];
    // A type 2 block gets rows 132 wide whatever its columns: 24x80 is built with stride 132 while
    // iCols says 80 and iPSSize 1920.
    const int stride = type == 2 ? 132 : cols;
    std::vector<uint8_t> block = hlfake::MakeBlock(rows, stride, type);
    hl::SessionBlockView v(block.data(), block.size());
    const int cells = rows * cols;
    v.Set(hl::ScbField::iCols, cols);
    v.Set(hl::ScbField::iPSSize, cells);
    v.Set(hl::ScbField::iFormatted, in.Byte() & 1);
    v.Set(hl::ScbField::iKeybLocked, in.Byte() % 8);
    v.Set(hl::ScbField::bTwoColourMode, in.Byte() & 1);
    // Planes: runs of random bytes at random cells.
    const size_t planeStart = hl::kScbMinimumSize;
    // Used as a divisor below, so the block must be longer than kScbMinimumSize.
    const size_t planeBytes = block.size() - planeStart;
    for (int runs = in.Byte() % 32; runs > 0; --runs) {
        size_t at = planeStart + in.Word() % planeBytes;
        for (int n = in.Byte() % 16; n > 0 && at < block.size(); --n) block[at++] = in.Byte();
    }
    // 5250 input fields with random starts, lengths and format words.
    int fields = in.Byte() % 6;
    v.Set(hl::ScbField::n5250Fields, fields);
    for (int i = 0; i < fields; ++i) {
        // The signed cast and % keep negative values: with 1920 cells the result runs from -1927
        // to 1927, so a start may lie before the screen or up to eight cells past its last index,
        // 1919.
        int32_t start = static_cast<int16_t>(in.Word()) % (cells + 8);
        int32_t length = static_cast<int16_t>(in.Word()) % (cells + 8);
        uint16_t ffw = in.Word();
        // Entries are 16 bytes apart: start at 0, length at 4, format word at 8.
        size_t at = hl::FieldSpec(hl::ScbField::a5250Fields).offset + 16u * i;
        v.Write(at, &start, 4);
        v.Write(at + 4, &length, 4);
        v.Write(at + 8, &ffw, 2);
    }
    // The block is moved away here, so all writes through v come before this line.
    hlfake::AddSession('A', 0, std::move(block));

    uint8_t startup[160];
    hl::StartupCall(0x0101, startup);
    std::vector<uint8_t> connect = {'A', 0};
    Call(1, connect, 1, 0);
    for (int parms = in.Byte() % 6; parms > 0; --parms) {
        const char* p = kParms[in.Byte() % (sizeof kParms / sizeof kParms[0])];
        // Copied without the NUL, so the buffer ends exactly where the stated length does.
        std::vector<uint8_t> text(p, p + std::strlen(p));
        Call(9, text, static_cast<uint16_t>(text.size()), 0);
    }
    hl::settings.convertNulls = in.Byte() & 1;
    for (int calls = 1 + in.Byte() % 6; calls > 0 && in.at < in.size; --calls) {
        uint16_t function = kFunctions[in.Byte() % (sizeof kFunctions / sizeof kFunctions[0])];
        uint16_t length = in.Word() % 4200;
        uint16_t position = in.Word() % 3600;
        size_t room = length < 2 ? 2 : length;
        // 3564 is 27 x 132, the largest shape, at two bytes a cell; this call gets that room
        // whatever length says.
        if (function == 5) room = 2 * 3564;
        if (function == 13 && room < 103) room = 103;
        std::vector<uint8_t> data(room);
        // Bytes the input cannot fill stay zero.
        for (size_t i = 0; i < room && in.at < in.size; ++i) data[i] = in.Byte();
        Call(function, data, length, position);
    }
    hl::CleanupCall();
    return 0;
}
