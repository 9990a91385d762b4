// The translation table: its base from the language module's "XLAT"
// resources, and the lists of changed entries that a profile keeps.
#include <cstdlib>
#include <cstring>

#include "lx_win.h"
#include "xlat.h"

namespace lx {

namespace {

const char* const kSection = kSystemSection;
const char kBaseLanguage[] = "USEnglish";
const char kXlatType[] = "XLAT";
const char* const kListKeys[2] = {"Ascii to Ebcdic", "Ebcdic to Ascii"};

void ShowTableMessage(int stringNumber) {
    MessageBoxA(nullptr, LoadNlsString(stringNumber), appCaption,
                MB_OK | MB_ICONINFORMATION);
}

// The base table of a language in a new block, falling back to the
// built-in language; none when neither loads.
uint8_t* LoadBaseTable(const char* language) {
    void* table = LoadNlsResource(resourceModule, language, nullptr, kXlatSize,
                                  kXlatType);
    if (!table && std::strcmp(language, kBaseLanguage) != 0)
        table = LoadNlsResource(resourceModule, kBaseLanguage, nullptr,
                                kXlatSize, kXlatType);
    return static_cast<uint8_t*>(table);
}

}  // namespace

void* LoadNlsResource(HMODULE module, const char* name, void* destination,
                      DWORD size, const char* type) {
    HRSRC found = FindResourceA(module, name, type);
    HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    if (!loaded) {
        ShowTableMessage(IDS_XLAT_NOT_LOADED);
        return nullptr;
    }
    const void* bytes = LockResource(loaded);
    if (!bytes) {
        FreeResource(loaded);
        ShowTableMessage(IDS_XLAT_NOT_READ);
        return nullptr;
    }
    DWORD resourceSize = SizeofResource(module, found);
    DWORD wanted = size ? size : resourceSize;
    if (!destination) {
        // Freed with free() by whoever keeps it (the table at exit).
        destination = std::calloc(wanted ? wanted : 1, 1);
        if (!destination) {
            FreeResource(loaded);
            return nullptr;
        }
    }
    std::memcpy(destination, bytes, wanted < resourceSize ? wanted : resourceSize);
    FreeResource(loaded);
    return destination;
}

void LoadXlatTable() {
    char language[32];
    GetPrivateProfileStringA(kSection, "Language", kBaseLanguage, language,
                             sizeof language, kGlobalIni);
    uint8_t* table = LoadBaseTable(language);
    if (!table) return;              // the messages have been shown
    std::free(xlatTable);
    xlatTable = table;
}

void LoadXlatDifferences(const char* profilePath) {
    if (!xlatTable || !profilePath) return;
    static char list[kXlatListSize + 1];
    for (int h = 0; h < 2; ++h) {
        GetPrivateProfileStringA(kSection, kListKeys[h], "", list, sizeof list,
                                 profilePath);
        ApplyXlatDifferences(list, xlatTable + h * 256);
    }
}

void SaveXlatDifferences(const char* profilePath) {
    if (!xlatTable || !profilePath) return;
    // Without any base table there is nothing to compare with: the lists
    // already in the file are left as they are rather than emptied.
    uint8_t* base = LoadBaseTable(profile.language);
    if (!base) return;
    static char list[kXlatListSize + 1];
    for (int h = 0; h < 2; ++h) {
        FormatXlatDifferences(xlatTable + h * 256, base + h * 256, list,
                              sizeof list);
        WritePrivateProfileStringA(kSection, kListKeys[h], list, profilePath);
    }
    std::free(base);
}

}  // namespace lx
