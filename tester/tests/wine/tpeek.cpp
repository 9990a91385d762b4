// tpeek.exe: reads what the probe does not, for the tester's end-to-end
// tests under Wine.
//   tpeek list W          the list box of window W (W itself, or its first
//                         LISTBOX child): a head line "hwnd count extent
//                         top", then one line per item "index selected text"
//   tpeek clipboard       the clipboard's text (CF_TEXT), bytes as they are
//   tpeek item W ID       the hwnd (hex) of W's control ID
//   tpeek limit W ID      the text limit of W's edit control ID
//   tpeek message NAME    the number of the registered window message NAME
//   tpeek post W NAME FIRST COUNT
//                         posts the registered message NAME to W COUNT
//                         times, wParam FIRST, FIRST + 1, ... and lParam
//                         wParam << 16 | 0x17 (as a completion of 23)
//   tpeek boxes W COUNT   takes COUNT message boxes owned by W in turn:
//                         waits for one, prints "open text" (open: how
//                         many boxes of W exist at that moment), closes
//                         it and waits until it has gone
//   tpeek hold PATH MS    opens PATH with no sharing, prints "held", keeps
//                         it open MS milliseconds (a file in use)
// W is "#<hex hwnd>" or "class=<name>".  Exit 0, 1 not found, 2 usage.
#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

HWND FindWindowArg(const char* arg) {
    if (arg[0] == '#') return reinterpret_cast<HWND>(std::strtoul(arg + 1, nullptr, 16));
    if (std::strncmp(arg, "class=", 6) == 0) return FindWindowA(arg + 6, nullptr);
    return FindWindowA(nullptr, arg);
}

HWND ListOf(HWND window) {
    char name[32] = "";
    GetClassNameA(window, name, sizeof name);
    if (lstrcmpiA(name, "ListBox") == 0) return window;
    return FindWindowExA(window, nullptr, "ListBox", nullptr);
}

int ListLines(const char* arg) {
    HWND window = FindWindowArg(arg);
    HWND list = window ? ListOf(window) : nullptr;
    if (!list) return 1;
    DWORD_PTR count = 0, extent = 0, top = 0;
    SendMessageTimeoutA(list, LB_GETCOUNT, 0, 0, SMTO_ABORTIFHUNG, 5000, &count);
    SendMessageTimeoutA(list, LB_GETHORIZONTALEXTENT, 0, 0, SMTO_ABORTIFHUNG, 5000, &extent);
    SendMessageTimeoutA(list, LB_GETTOPINDEX, 0, 0, SMTO_ABORTIFHUNG, 5000, &top);
    std::printf("%lx\t%ld\t%ld\t%ld\n", static_cast<unsigned long>(reinterpret_cast<UINT_PTR>(list)),
                static_cast<long>(count), static_cast<long>(extent), static_cast<long>(top));
    for (long i = 0; i < static_cast<long>(count); ++i) {
        DWORD_PTR length = 0, selected = 0;
        SendMessageTimeoutA(list, LB_GETTEXTLEN, i, 0, SMTO_ABORTIFHUNG, 5000, &length);
        // The wide form: Wine hands another process's list text over in it.
        std::vector<wchar_t> wide(length + 1, L'\0');
        DWORD_PTR ignored;
        SendMessageTimeoutW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(wide.data()),
                            SMTO_ABORTIFHUNG, 5000, &ignored);
        std::vector<char> text(2 * length + 2, '\0');
        WideCharToMultiByte(CP_ACP, 0, wide.data(), -1, text.data(),
                            static_cast<int>(text.size()), nullptr, nullptr);
        SendMessageTimeoutA(list, LB_GETSEL, i, 0, SMTO_ABORTIFHUNG, 5000, &selected);
        std::printf("%ld\t%d\t%s\n", i, selected > 0 ? 1 : 0, text.data());
    }
    return 0;
}

int Clipboard() {
    if (!OpenClipboard(nullptr)) return 1;
    HANDLE data = GetClipboardData(CF_TEXT);
    const char* text = data ? static_cast<const char*>(GlobalLock(data)) : nullptr;
    if (text) {
        std::fwrite(text, 1, std::strlen(text), stdout);
        GlobalUnlock(data);
    }
    CloseClipboard();
    return text ? 0 : 1;
}

int Item(const char* arg, const char* id) {
    HWND window = FindWindowArg(arg);
    HWND item = window ? GetDlgItem(window, std::atoi(id)) : nullptr;
    if (!item) return 1;
    std::printf("%lx\n", static_cast<unsigned long>(reinterpret_cast<UINT_PTR>(item)));
    return 0;
}

int Limit(const char* arg, const char* id) {
    HWND window = FindWindowArg(arg);
    HWND item = window ? GetDlgItem(window, std::atoi(id)) : nullptr;
    DWORD_PTR limit = 0;
    if (!item || !SendMessageTimeoutA(item, EM_GETLIMITTEXT, 0, 0, SMTO_ABORTIFHUNG, 5000,
                                      &limit))
        return 1;
    std::printf("%lu\n", static_cast<unsigned long>(limit));
    return 0;
}

int Post(const char* arg, const char* name, const char* first, const char* count) {
    HWND window = FindWindowArg(arg);
    UINT message = RegisterWindowMessageA(name);
    if (!window || !message) return 1;
    unsigned long w = std::strtoul(first, nullptr, 0);
    for (long n = std::atol(count); n > 0; --n, ++w)
        if (!PostMessageA(window, message, w, static_cast<LPARAM>((w << 16) | 0x17))) return 1;
    return 0;
}

struct BoxSearch {
    HWND owner;
    std::vector<HWND> found;
};

BOOL CALLBACK CollectBox(HWND window, LPARAM data) {
    BoxSearch* search = reinterpret_cast<BoxSearch*>(data);
    char name[16] = "";
    GetClassNameA(window, name, sizeof name);
    if (std::strcmp(name, "#32770") == 0 && GetWindow(window, GW_OWNER) == search->owner &&
        GetDlgItem(window, 0xFFFF))
        search->found.push_back(window);
    return TRUE;
}

std::vector<HWND> BoxesOf(HWND owner) {
    BoxSearch search{owner, {}};
    EnumWindows(CollectBox, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

int Boxes(const char* arg, const char* count) {
    HWND owner = FindWindowArg(arg);
    if (!owner) return 1;
    for (long n = std::atol(count); n > 0; --n) {
        std::vector<HWND> boxes;
        for (int waited = 0; (boxes = BoxesOf(owner)).empty(); waited += 50) {
            if (waited > 20000) return 1;
            Sleep(50);
        }
        // the most recent box is the one in front: the first in Z order
        HWND box = boxes.front();
        char text[256] = "";
        GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
        std::printf("%d\t%s\n", static_cast<int>(boxes.size()), text);
        std::fflush(stdout);
        PostMessageA(box, WM_CLOSE, 0, 0);
        for (int waited = 0; IsWindow(box); waited += 20) {
            if (waited > 10000) return 1;
            Sleep(20);
        }
    }
    return 0;
}

int Hold(const char* path, const char* ms) {
    HANDLE file = CreateFileA(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 1;
    std::printf("held\n");
    std::fflush(stdout);
    Sleep(std::strtoul(ms, nullptr, 10));
    CloseHandle(file);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // binary output: CR LF of the clipboard text stays as it is
    _setmode(_fileno(stdout), _O_BINARY);
    if (argc == 3 && std::strcmp(argv[1], "list") == 0) return ListLines(argv[2]);
    if (argc == 2 && std::strcmp(argv[1], "clipboard") == 0) return Clipboard();
    if (argc == 4 && std::strcmp(argv[1], "item") == 0) return Item(argv[2], argv[3]);
    if (argc == 4 && std::strcmp(argv[1], "limit") == 0) return Limit(argv[2], argv[3]);
    if (argc == 3 && std::strcmp(argv[1], "message") == 0) {
        std::printf("%u\n", RegisterWindowMessageA(argv[2]));
        return 0;
    }
    if (argc == 6 && std::strcmp(argv[1], "post") == 0)
        return Post(argv[2], argv[3], argv[4], argv[5]);
    if (argc == 4 && std::strcmp(argv[1], "boxes") == 0) return Boxes(argv[2], argv[3]);
    if (argc == 4 && std::strcmp(argv[1], "hold") == 0) return Hold(argv[2], argv[3]);
    std::fprintf(stderr, "usage: tpeek list W | clipboard | item W ID | limit W ID | "
                         "message NAME | post W NAME FIRST COUNT | boxes W COUNT | hold PATH MS\n");
    return 2;
}
