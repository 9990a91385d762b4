// The print setup: the default printer and font at start, the printer
// names and settings handed to each job, printer device contexts, and the
// profile's font as a LOGFONT.
#include <cstddef>
#include <cstring>

#include "print_job.h"
#include "profile_text.h"

namespace lx {

// Holds the global handles of the current printer's DEVMODE and DEVNAMES; GetPrintSetupNames reads
// them for each job request.
PRINTDLGA printSetup;

namespace {

// Owned here, not by the requests that point to it: the next GetPrintSetupNames or
// FreePrintJobCopies frees it, and a JobRequest's settings pointer is invalid from then on.
DEVMODEA* settingsCopy = nullptr;    // the copy of the last GetPrintSetupNames

// Text at a character offset of a global block, NUL-ended within it;
// empty when the offset is outside the block.
void BlockText(const char* block, SIZE_T blockSize, WORD offset, char* out,
               size_t outSize) {
    out[0] = '\0';
    // This test must come before the subtraction below, which would otherwise wrap around to a
    // huge room.
    if (offset >= blockSize) return;
    size_t n = 0;
    const char* text = block + offset;
    SIZE_T room = blockSize - offset;
    while (n < room && text[n] != '\0') ++n;
    if (n >= room) return;            // not ended inside the block
    CopyField(out, outSize, text);
}

struct DeviceNames {
    char driver[256];
    char device[256];
    char output[256];
};

// False for a null handle, a failed lock or a block shorter than DEVNAMES, with all three names
// empty. A bad single offset only empties that name and still returns true.
bool ReadDeviceNames(HGLOBAL handle, DeviceNames* names) {
    std::memset(names, 0, sizeof *names);
    if (!handle) return false;
    SIZE_T size = GlobalSize(handle);
    auto* block = static_cast<const char*>(GlobalLock(handle));
    if (!block) return false;
    bool ok = size >= sizeof(DEVNAMES);
    if (ok) {
        const auto* dn = reinterpret_cast<const DEVNAMES*>(block);
        BlockText(block, size, dn->wDriverOffset, names->driver, sizeof names->driver);
        BlockText(block, size, dn->wDeviceOffset, names->device, sizeof names->device);
        BlockText(block, size, dn->wOutputOffset, names->output, sizeof names->output);
    }
    GlobalUnlock(handle);
    return ok;
}

// Next token of "device,driver,port": up to one of the separators.
const char* NextToken(const char* p, const char* separators, char* out,
                      size_t outSize) {
    while (*p == ' ') ++p;
    // n is the token's full length and keep the part that fits. The pointer advances by n, so a
    // shortened token does not disturb the next one.
    size_t n = std::strcspn(p, separators);
    size_t keep = n < outSize - 1 ? n : outSize - 1;
    std::memcpy(out, p, keep);
    out[keep] = '\0';
    while (keep > 0 && out[keep - 1] == ' ') out[--keep] = '\0';
    p += n;
    // Only one separator is skipped. At the end of the text p stays on the NUL, so further calls
    // yield empty tokens.
    if (*p) ++p;
    return p;
}

}  // namespace

void InitPrinterDefaults() {
    if (printSetup.hDevMode) GlobalFree(printSetup.hDevMode);
    if (printSetup.hDevNames) GlobalFree(printSetup.hDevNames);
    // PrintDlg with PD_RETURNDEFAULT requires both handles to be null on entry; it then fills them
    // for the default printer without showing a dialog.
    std::memset(&printSetup, 0, sizeof printSetup);
    printSetup.lStructSize = sizeof printSetup;
    printSetup.hwndOwner = mainWindow;
    printSetup.Flags = PD_RETURNDEFAULT;
    if (!PrintDlgA(&printSetup)) {
        printSetup.hDevMode = nullptr;
        printSetup.hDevNames = nullptr;
    }
    // The font is reset even when no default printer was found.
    profile.logfont = kDefaultLogfont;
}

// The lengths 256, 32 and 64 are those of the JobRequest arrays; a caller must pass buffers at
// least that large. "Default" stays in all three when the names cannot be read.
void GetPrintSetupNames(char* driver, char* device, char* port,
                        DEVMODEA** settings) {
    CopyField(driver, 256, "Default");
    CopyField(device, 32, "Default");
    CopyField(port, 64, "Default");
    *settings = nullptr;
    if (settingsCopy) {
        GlobalFree(GlobalHandle(settingsCopy));
        settingsCopy = nullptr;
    }
    if (printSetup.hDevMode) {
        SIZE_T have = GlobalSize(printSetup.hDevMode);
        auto* source = static_cast<const DEVMODEA*>(GlobalLock(printSetup.hDevMode));
        // dmSize and dmDriverExtra lie before dmFields, so a block reaching that offset is long
        // enough for both to be read.
        if (source && have >= offsetof(DEVMODEA, dmFields)) {
            // The fixed part and the driver's own bytes behind it, never
            // more than the block holds.
            SIZE_T size = static_cast<SIZE_T>(source->dmSize) + source->dmDriverExtra;
            if (size > have) size = have;
            // The copy has room for a full DEVMODEA even if the source is shorter. GHND zeroes the
            // block, so with dmSize 120 and no driver bytes, 120 bytes are copied and the rest
            // reads as 0, which lets FillJobRequest test dmFields.
            SIZE_T room = size > sizeof(DEVMODEA) ? size : sizeof(DEVMODEA);
            HGLOBAL block = GlobalAlloc(GHND, room);
            auto* copy = block ? static_cast<DEVMODEA*>(GlobalLock(block)) : nullptr;
            if (copy) {
                std::memcpy(copy, source, size);
                settingsCopy = copy;
                *settings = copy;
            } else if (block) {
                // Allocated but not lockable: the block is freed and the caller gets no settings.
                GlobalFree(block);
            }
        }
        if (source) GlobalUnlock(printSetup.hDevMode);
    }
    DeviceNames names;
    if (ReadDeviceNames(printSetup.hDevNames, &names)) {
        CopyField(driver, 256, names.driver);
        CopyField(device, 32, names.device);
        CopyField(port, 64, names.output);
    }
}

void FreePrintJobCopies() {
    if (settingsCopy) {
        GlobalFree(GlobalHandle(settingsCopy));
        settingsCopy = nullptr;
    }
}

// With devNames the given printer is used, with devMode's settings if there are any; without it,
// the user's default printer. The caller must delete the returned context; null means that the
// names could not be read or the context not created.
HDC CreatePrinterDC(HGLOBAL devNames, HGLOBAL devMode) {
    DeviceNames names;
    if (devNames) {
        if (!ReadDeviceNames(devNames, &names)) return nullptr;
        const DEVMODEA* settings =
            devMode ? static_cast<const DEVMODEA*>(GlobalLock(devMode)) : nullptr;
        HDC dc = CreateDCA(names.driver, names.device, names.output, settings);
        if (settings) GlobalUnlock(devMode);
        return dc;
    }
    char line[256];
    GetProfileStringA("windows", "device", "", line, sizeof line);
    // The entry has the device first, while CreateDCA wants the driver first. "Office
    // Laser,winspool,Ne00:" gives device "Office Laser", driver "winspool" and port "Ne00:". Only
    // a comma ends the device, since its name may contain blanks; the other two also end at a
    // blank.
    const char* p = NextToken(line, ",", names.device, sizeof names.device);
    p = NextToken(p, ", ", names.driver, sizeof names.driver);
    NextToken(p, ", ", names.output, sizeof names.output);
    if (!names.device[0] || !names.driver[0] || !names.output[0]) return nullptr;
    return CreateDCA(names.driver, names.device, names.output, nullptr);
}

void ProfileLogfont(LOGFONTA* out) {
    // Fields that the profile does not hold, such as width, escapement and strikeout, stay 0.
    std::memset(out, 0, sizeof *out);
    const LogfontValues& f = profile.logfont;
    out->lfHeight = f.height;
    out->lfWeight = f.weight;
    out->lfItalic = static_cast<BYTE>(f.italic);
    out->lfUnderline = static_cast<BYTE>(f.underline);
    out->lfCharSet = static_cast<BYTE>(f.charSet);
    out->lfOutPrecision = static_cast<BYTE>(f.outPrecision);
    out->lfClipPrecision = static_cast<BYTE>(f.clipPrecision);
    out->lfQuality = static_cast<BYTE>(f.quality);
    out->lfPitchAndFamily = static_cast<BYTE>(f.pitchAndFamily);
    CopyField(out->lfFaceName, sizeof out->lfFaceName, f.faceName);
}

void SetProfileLogfont(const LOGFONTA& in) {
    LogfontValues& f = profile.logfont;
    f.height = in.lfHeight;
    f.weight = in.lfWeight;
    f.italic = in.lfItalic;
    f.underline = in.lfUnderline;
    f.charSet = in.lfCharSet;
    f.outPrecision = in.lfOutPrecision;
    f.clipPrecision = in.lfClipPrecision;
    f.quality = in.lfQuality;
    f.pitchAndFamily = in.lfPitchAndFamily;
    // One byte longer than lfFaceName, so that the text is NUL-ended even if the name fills the
    // whole field.
    char face[sizeof in.lfFaceName + 1];
    std::memcpy(face, in.lfFaceName, sizeof in.lfFaceName);
    face[sizeof in.lfFaceName] = '\0';
    CopyField(f.faceName, face);
}

}  // namespace lx
