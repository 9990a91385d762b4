// Small screens for the presentation-space and session tests: sessions
// added to the recording platform, a caller started and connected through
// the library's own entry, and a host code table with a few EBCDIC codes.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "dispatch.h"
#include "fake_platform.h"
#include "hl_call.h"
#include "hl_context.h"

namespace psfix {

// EBCDIC codes of letters, digits, blank, period, comma, minus and plus;
// every other code translates to 0 both ways, and host 0x4A, 0x4F and 0x5F
// read as 0xA2, '|' and 0xAC.
inline std::vector<uint8_t> HostTables() {
    std::vector<uint8_t> t(512, 0);
    auto pair = [&](int ascii, int host) {
        t[ascii] = static_cast<uint8_t>(host);
        t[256 + host] = static_cast<uint8_t>(ascii);
    };
    const char* rows[] = {"ABCDEFGHI", "JKLMNOPQR", "STUVWXYZ", "abcdefghi", "jklmnopqr",
                          "stuvwxyz", "0123456789"};
    const int starts[] = {0xC1, 0xD1, 0xE2, 0x81, 0x91, 0xA2, 0xF0};
    for (int r = 0; r < 7; ++r)
        for (int i = 0; rows[r][i]; ++i) pair(rows[r][i], starts[r] + i);
    pair(' ', 0x40), pair('.', 0x4B), pair(',', 0x6B), pair('-', 0x60), pair('+', 0x4E);
    t[256 + 0x4A] = 0xA2, t[256 + 0x4F] = '|', t[256 + 0x5F] = 0xAC;
    return t;
}

inline uint8_t ToHost(char c) { return HostTables()[static_cast<uint8_t>(c)]; }

// One session's block in the fake's memory.
struct Screen {
    hlfake::Memory mem;
    int rows = 0, cols = 0;
    hl::SessionBlockView View() const { return hl::SessionBlockView(mem->data(), mem->size()); }
    int32_t Get(hl::ScbField f) const { return View().Get(f); }
    void Set(hl::ScbField f, int32_t v) const { View().Set(f, v); }
    uint8_t* Plane(hl::ScbField f) const { return mem->data() + Get(f); }
    uint8_t* Chars() const { return Plane(hl::ScbField::offCharPlane); }
    uint8_t* Eabs() const { return Plane(hl::ScbField::offEABPlane); }
    uint8_t* Fields() const { return Plane(hl::ScbField::offFieldPlane); }
    // Host codes of the text from a cell (a character session: ASCII).
    void Text(int cell, const std::string& text, bool host = true) const {
        for (size_t i = 0; i < text.size(); ++i)
            Chars()[cell + i] = host ? ToHost(text[i]) : static_cast<uint8_t>(text[i]);
    }
    // A 3270 field attribute (bits 5-0) at a cell, formatting the screen.
    void Attribute(int cell, uint8_t fa, uint8_t eab = 0) const {
        Fields()[cell] = 0x80 | fa;
        Eabs()[cell] = eab;
        Chars()[cell] = 0;
        Set(hl::ScbField::iFormatted, 1);
    }
    // A 5250 input field entry.
    void Input(int index, int start, int length, uint16_t ffw) const {
        hl::SessionBlockView v = View();
        size_t at = hl::FieldSpec(hl::ScbField::a5250Fields).offset + 16u * index;
        v.Write(at, &start, 4);
        v.Write(at + 4, &length, 4);
        v.Write(at + 8, &ffw, 2);
        if (v.Get(hl::ScbField::n5250Fields) <= index) v.Set(hl::ScbField::n5250Fields, index + 1);
        v.Set(hl::ScbField::iFormatted, 1);
    }
    uint16_t Ffw(int index) const {
        uint16_t ffw = 0;
        View().Read(hl::FieldSpec(hl::ScbField::a5250Fields).offset + 16u * index + 8, &ffw, 2);
        return ffw;
    }
};

struct Result {
    int rc;
    int length;
};

class PsTest : public ::testing::Test {
protected:
    void SetUp() override {
        hlfake::Reset();
        hlfake::InstallEmulator();
        *hlfake::mappings[std::string(hl::settings.systemName) + "-Translate"] = HostTables();
        uint8_t data[160] = {};
        ASSERT_EQ(hl::StartupCall(0x0101, data), 0);
    }
    void TearDown() override { hl::CleanupCall(); }

    // Adds a session: 3270 (type 1), 5250 (4) or a character session (2);
    // character sessions get rows of 132 cells.
    Screen Add(char letter, int index, int rows = 24, int cols = 80, int type = 1) {
        int stride = (type == 1 || type == 4) ? cols : 132;
        std::vector<uint8_t> block = hlfake::MakeBlock(rows, stride, type);
        hl::SessionBlockView v(block.data(), block.size());
        v.Set(hl::ScbField::iCols, cols);
        v.Set(hl::ScbField::iPSSize, rows * cols);
        v.Set(hl::ScbField::hwndSession, 0x5000 + index);
        if (type == 4) std::memset(block.data() + v.Get(hl::ScbField::offCharPlane), 0x40, rows * cols);
        Screen s{hlfake::AddSession(letter, index, std::move(block)), rows, cols};
        return s;
    }
    Result Call(int function, std::vector<uint8_t>& data, int length, int position = 0) {
        uint16_t f = static_cast<uint16_t>(function), len = static_cast<uint16_t>(length),
                 pos = static_cast<uint16_t>(position);
        hl::WinHLLAPICall(&f, data.empty() ? nullptr : data.data(), &len, &pos);
        return {pos, len};
    }
    Result Call(int function, std::string text, int length, int position = 0) {
        std::vector<uint8_t> data(text.begin(), text.end());
        data.resize(data.size() + 8, 0);
        return Call(function, data, length, position);
    }
    Result Call(int function, const char* text = "", int position = 0) {
        return Call(function, std::string(text), static_cast<int>(std::strlen(text)), position);
    }
    int Connect(char letter) { return Call(1, std::string(1, letter), 1).rc; }
    int SetParms(const char* text) { return Call(9, text).rc; }
    // The keys sent to a session window (EMU_SENDKEY wParam), and whether
    // EMU_ENDKEYS was posted.
    std::vector<int> KeysSent() const {
        std::vector<int> keys;
        for (const hlfake::Message& m : hlfake::sent)
            if (m.message == hl::EMU_SENDKEY) keys.push_back(static_cast<int>(m.wParam));
        return keys;
    }
    int EndKeysPosted() const {
        int n = 0;
        for (const hlfake::Message& m : hlfake::posted) n += m.message == hl::EMU_ENDKEYS;
        return n;
    }
};

// One 3270 session A, drawn by the test class and connected.
class OneScreenTest : public PsTest {
protected:
    Screen s;
    virtual void Draw() = 0;
    void SetUp() override {
        PsTest::SetUp();
        s = Add('A', 0);
        Draw();
        ASSERT_EQ(Connect('A'), 0);
    }
};

}  // namespace psfix
