// Helpers of the 3270 decoder, reply and LU3 formatter tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ds3270.h"
#include "fake_platform.h"
#include "lx_session.h"
#include "telnet.h"

namespace ds3270test {

using Bytes = std::vector<uint8_t>;

// A buffer address in the 12-bit form the code table gives.
inline Bytes Addr(int address) {
    return {lx::BufferAddressCodes[(address >> 6) & 0x3F],
            lx::BufferAddressCodes[address & 0x3F]};
}

inline Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// EBCDIC of upper-case letters, digits and blanks (enough for the tests).
inline Bytes Ebcdic(const std::string& text) {
    Bytes b;
    for (char c : text) {
        if (c >= 'A' && c <= 'I') b.push_back(static_cast<uint8_t>(0xC1 + c - 'A'));
        else if (c >= 'J' && c <= 'R') b.push_back(static_cast<uint8_t>(0xD1 + c - 'J'));
        else if (c >= 'S' && c <= 'Z') b.push_back(static_cast<uint8_t>(0xE2 + c - 'S'));
        else if (c >= 'a' && c <= 'i') b.push_back(static_cast<uint8_t>(0x81 + c - 'a'));
        else if (c >= '0' && c <= '9') b.push_back(static_cast<uint8_t>(0xF0 + c - '0'));
        else b.push_back(0x40);
    }
    return b;
}

// The records sent to the host in plain 3270 mode: split at IAC EOR, with
// doubled IAC bytes undone.  A trailing unterminated rest is a failure.
inline std::vector<Bytes> SentRecords() {
    std::vector<Bytes> records;
    Bytes current;
    const std::string& s = fake::sent;
    for (size_t i = 0; i < s.size(); ++i) {
        uint8_t b = static_cast<uint8_t>(s[i]);
        if (b == 0xFF && i + 1 < s.size()) {
            uint8_t n = static_cast<uint8_t>(s[i + 1]);
            ++i;
            if (n == 0xFF) {
                current.push_back(0xFF);
                continue;
            }
            if (n == 0xEF) {
                records.push_back(current);
                current.clear();
                continue;
            }
            ADD_FAILURE() << "unexpected telnet command " << int(n);
            continue;
        }
        current.push_back(b);
    }
    EXPECT_TRUE(current.empty()) << "record without IAC EOR";
    return records;
}

// The one record sent; fails unless exactly one went out.
inline Bytes OnlyRecord() {
    std::vector<Bytes> r = SentRecords();
    EXPECT_EQ(r.size(), 1u);
    return r.empty() ? Bytes() : r[0];
}

class Lu3Fixture : public ::testing::Test {
protected:
    void SetUp() override {
        fake::Reset();
        s = lx::GetPrinterSession(0);
        s->tn3270Mode = 1;
    }
    void TearDown() override { lx::FreeSavedQuery(s); }

    void Feed(const Bytes& record) {
        lx::decodeError = lx::decodeErrorCode = 0;
        lx::Process3270Stream(s, record.data(), static_cast<int>(record.size()));
    }

    uint8_t Plane(int plane, int address) const {
        return s->PrinterBuffer[plane][address];
    }

    lx::PrinterSession* s = nullptr;
};

}  // namespace ds3270test
