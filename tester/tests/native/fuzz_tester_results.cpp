// Fuzz target: a library that answers every request of the tester with
// return codes, length words and data strings from the input.  No answer
// may make a builder read outside its buffers or write a log line that
// ends the program.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "fake_library.h"
#include "tester.h"

namespace {

const uint8_t* input;
size_t left;

uint16_t Take16() {
    uint16_t v = 0;
    for (int i = 0; i < 2 && left; ++i, --left) v = static_cast<uint16_t>(v << 8 | *input++);
    return v;
}

// What the library may write into each function's data string.
size_t Room(uint16_t function) {
    switch (function) {
    case 5: case 8: return tester::kScreenBufferSize;
    case 10: return 84;
    case 13: return 103;
    case 20: return 35;
    case 22: return 18;
    case 51: return 10;
    case 103: return 17;
    case 104: return 16;
    default: return 0;
    }
}

void Answer(uint16_t function, uint8_t* data, uint16_t* length, uint16_t* rc) {
    *rc = Take16() % 8 == 0 ? 0 : Take16();
    *length = Take16();
    size_t n = Room(function);
    if (n > left) n = left;
    std::memcpy(data, input, n);
    input += n;
    left -= n;
}

void AddLine(void*, const char*) {}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fake::Reset();
    fake::library = Answer;
    input = data;
    left = size;
    tester::DoConnectPS('A');
    tester::FillSessionList(AddLine, nullptr);
    tester::DoQuerySessions();
    tester::DoQuerySessionStatus(0);
    tester::DoQuerySystem();
    tester::DoCopyPS();
    tester::DoCopyPSToString(static_cast<uint16_t>(Take16() | 1), Take16());
    tester::DoCopyOIA();
    tester::DoQueryCursor();
    tester::DoQueryFieldAttribute(1);
    tester::DoGetKey('A');
    tester::DoConvertPosition("AP", 1, 1);
    tester::DoQueryPMWindowCoordinates('A');
    tester::DoQueryPMWindowStatus('A');
    tester::DoSetSessionParameters("SRCHALL");
    fake::log.clear();
    return 0;
}
