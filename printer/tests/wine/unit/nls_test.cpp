// Numbered strings of the language module as the program loads them:
// the ring of three, missing strings, and formatting against what the
// caller passes.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string>

#include "lx_win.h"

namespace lx {
// The program's globals that the language-module routines read.
HINSTANCE programInstance = nullptr;
HMODULE resourceModule = nullptr;
char programDirectory[MAX_PATH] = "";
char helpFilePath[MAX_PATH] = "";
char* appCaption = nullptr;
bool threeDControls = false;
HWND mainWindow = nullptr;
}  // namespace lx

namespace {

class Nls : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        char self[MAX_PATH];
        GetModuleFileNameA(nullptr, self, sizeof self);
        std::string dir(self);
        dir = dir.substr(0, dir.find_last_of('\\') + 1);
        std::string module = dir + "..\\printer\\ENGLISH\\LT32RES.NLS";
        lx::resourceModule =
            LoadLibraryExA(module.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_NE(lx::resourceModule, nullptr) << module;
    }
};

TEST_F(Nls, RingOfThree) {
    const char* first = lx::LoadNlsString(63);
    std::string text63 = first;
    EXPECT_FALSE(text63.empty());
    EXPECT_EQ(lx::LoadNlsString(63), first);   // cached, not loaded again
    lx::LoadNlsString(64);
    lx::LoadNlsString(65);
    const char* fourth = lx::LoadNlsString(66);
    EXPECT_EQ(fourth, first);                  // the fourth reuses the first
    EXPECT_STRNE(first, text63.c_str());
}

TEST_F(Nls, MissingStringIsNotCached) {
    const char* a = lx::LoadNlsString(99);
    EXPECT_STREQ(a, "Unable to find string 99. Internal Error!");
    const char* b = lx::LoadNlsString(99);
    EXPECT_STREQ(b, "Unable to find string 99. Internal Error!");
    EXPECT_NE(a, b);                           // loaded again, next buffer
}

TEST_F(Nls, FormatsOnlyWhenConversionsMatch) {
    char out[256];
    lx::FormatNlsString(out, sizeof out, 58, "%i", 3);
    EXPECT_NE(std::strchr(out, '3'), nullptr) << out;
    // a caller passing a string where the module expects an integer gets
    // the text as it stands, never a crash
    lx::FormatNlsString(out, sizeof out, 58, "%s", "oops");
    EXPECT_EQ(std::strstr(out, "oops"), nullptr) << out;
    EXPECT_NE(std::strchr(out, '%'), nullptr) << out;
    // bounded by the output
    char small[5];
    lx::FormatNlsString(small, sizeof small, 20, "");
    EXPECT_EQ(std::strlen(small), 4u);
}

}  // namespace
