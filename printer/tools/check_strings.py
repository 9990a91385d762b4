#!/usr/bin/env python3
"""Check the language module's numbered strings against what the program
passes to them.

    check_strings.py LT32RES.RC SOURCE_DIR [SOURCE_DIR ...]

Strings are named by the IDS_ numbers of lx_ids.h, the header beside the
.rc file; a bare number is taken as it stands.

1. Every string of the STRINGTABLE of the .rc file must carry exactly the
   printf conversions of FORMATS below (by class: i integer, s string,
   d floating point), and every other string none at all ("%%" is a
   plain percent sign).  Every string in FORMATS and REQUIRED must exist,
   and no string may be longer than the 127 characters that the program
   loads.
2. Every call FormatNlsString(out, size, <string>, "<expected>", ...) in
   the *.cpp files of the source directories must pass the conversions
   that FORMATS gives for that string, and every ShowNlsMessage(<string>,
   code, ...) call (which formats with one integer) must name a string
   that takes one integer or none.

Exits 1 with one line per mismatch, 0 when all agree.
"""
import os
import re
import sys

# What the program passes to each formatted string, in order.
FORMATS = {
    "IDS_NETWORK_NOT_STARTED": "i",       # network start-up failed: error code
    "IDS_TRACE_CLOSED":        "s",       # closing trace line: date and time
    "IDS_HOST_NOT_RESOLVED":   "s",       # host name not resolved: the name
    "IDS_SELECT_FAILED":       "i",       # select failed: error code
    "IDS_CONNECT_FAILED":      "i",       # connect failed: error code
    "IDS_CONNECTING_TO":       "s",       # connect progress: the address
    "IDS_CONNECTION_LOST":     "i",       # connection failed: error code
    "IDS_SEND_FAILED":         "i",       # send failed: error code
    "IDS_RECEIVE_FAILED":      "i",       # receive failed: error code
    "IDS_FONT_TEXT":           "si",      # font description: face name, point size
    "IDS_PRINTER_TEXT":        "ss",      # printer description: device, port
    "IDS_LU_JOB_NAME":         "i",       # print job document name: LU type
    "IDS_TEST_PAGE_FONT":      "sidddd",  # test page font line: face, points, four margins
    "IDS_RECORD_DROPPED":      "i",       # over-long host record dropped: the buffer's size
    "IDS_OUTPUT_FAILED":       "i",       # print output failed: error code
    "IDS_FILE_NOT_OPENED":     "i",       # print file not opened: error code
}

# Strings the program loads without arguments.
REQUIRED = [
    "IDS_VERSION", "IDS_ABOUT_JOBS", "IDS_ABOUT_CONNECTION",
    "IDS_ABOUT_OUTPUT", "IDS_COPYRIGHT", "IDS_PRODUCT", "IDS_WINDOW_TITLE",
    "IDS_NEED_HOST", "IDS_CONNECT_CANCELLED", "IDS_XLAT_NOT_LOADED",
    "IDS_XLAT_NOT_READ", "IDS_BAD_COLUMNS", "IDS_BAD_LINES",
    "IDS_APP_CAPTION", "IDS_OPEN_PROFILE", "IDS_SAVE_PROFILE",
    "IDS_NO_SOCKET", "IDS_CONNECTING", "IDS_JOB_NAME", "IDS_DEFAULT_PAPER",
    "IDS_RAW_JOB_NAME", "IDS_DEFAULT_PRINT_FILE", "IDS_READY", "IDS_PRINTING",
    "IDS_CANCELLING", "IDS_HELD", "IDS_JOB_ERROR", "IDS_PRINTER_NOT_OPENED",
    "IDS_JOB_NOT_SET_UP", "IDS_FONT_NOT_CREATED", "IDS_DOC_NOT_STARTED",
    "IDS_PAGE_NOT_STARTED", "IDS_PROFILE_FILTER", "IDS_CONNECTED",
    "IDS_NOT_CONNECTED", "IDS_TN3270E", "IDS_NVT_MODE",
    "IDS_TEST_PAGE_PRINTED", "IDS_BAD_PORT"
]

MAX_LENGTH = 127   # LoadNlsString keeps 127 characters and the NUL

ESCAPES = {"n": "\n", "r": "\r", "t": "\t", "a": "\a", "b": "\b", "f": "\f",
           "v": "\v", "\\": "\\", '"': '"', "'": "'", "0": "\0"}


class Mismatch(Exception):
    pass


def conversion_classes(text):
    """The class of each printf conversion of a text, as the program's
    formatter classifies them: 'i' integers and characters, 's' strings,
    'd' floating point, 'p' pointers; '*' widths count as integers.
    Raises Mismatch for a conversion the program never passes."""
    out = []
    i, n = 0, len(text)
    while i < n:
        if text[i] != "%":
            i += 1
            continue
        i += 1
        if i < n and text[i] == "%":
            i += 1
            continue
        while i < n and text[i] in "-+ #0'":
            i += 1
        if i < n and text[i] == "*":
            out.append("i")
            i += 1
        while i < n and text[i].isdigit():
            i += 1
        if i < n and text[i] == ".":
            i += 1
            if i < n and text[i] == "*":
                out.append("i")
                i += 1
            while i < n and text[i].isdigit():
                i += 1
        while i < n and text[i] in "hlLqjzt":
            i += 1
        if i >= n:
            raise Mismatch("unfinished conversion at the end of %r" % text)
        c = text[i]
        i += 1
        if c in "diouxXc":
            out.append("i")
        elif c == "s":
            out.append("s")
        elif c in "feEgGaA":
            out.append("d")
        elif c == "p":
            out.append("p")
        else:
            raise Mismatch("conversion %%%s is never passed, in %r" % (c, text))
    return "".join(out)


def strip_comments(source, rc=False):
    """Remove /* */ and // comments, keeping literals and line numbers.
    In an .rc file a doubled quote stays inside its string and an
    apostrophe is an ordinary character."""
    out, i, n = [], 0, len(source)
    while i < n:
        c = source[i]
        if c == '"' or (c == "'" and not rc):
            j = i + 1
            while j < n:
                if source[j] == "\\":
                    j += 2
                    continue
                if source[j] == c:
                    if rc and j + 1 < n and source[j + 1] == '"':
                        j += 2
                        continue
                    break
                if source[j] == "\n":
                    break              # an unclosed literal ends its line
                j += 1
            out.append(source[i:j + 1])
            i = j + 1
        elif source.startswith("/*", i):
            j = source.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append("\n" * source.count("\n", i, j))
            i = j
        elif source.startswith("//", i):
            j = source.find("\n", i)
            i = n if j < 0 else j
        else:
            out.append(c)
            i += 1
    return "".join(out)


def parse_literal(body):
    """The text of one rc string literal's body (between the quotes)."""
    out, i = [], 0
    while i < len(body):
        c = body[i]
        if c == "\\" and i + 1 < len(body):
            e = body[i + 1]
            if e in ESCAPES:
                out.append(ESCAPES[e])
                i += 2
                continue
            out.append(e)
            i += 2
            continue
        if c == '"' and i + 1 < len(body) and body[i + 1] == '"':
            out.append('"')
            i += 2
            continue
        out.append(c)
        i += 1
    return "".join(out)


LITERAL = r'"(?:[^"\\]|\\.|"")*"'
ENTRY = re.compile(r"^\s*(\w+)\s*,?\s*((?:%s\s*)+)$" % LITERAL, re.M)


def read_string_names(header_path):
    """The IDS_ names of the ids header and their numbers."""
    names = {}
    with open(header_path, encoding="latin-1") as f:
        for line in f:
            m = re.match(r"\s*#\s*define\s+(IDS_\w+)\s+(\d+)\b", line)
            if m:
                names[m.group(1)] = int(m.group(2))
    return names


def string_number(token, names):
    """The number a string argument or table key names, else None."""
    token = token.strip()
    if token.isdigit():
        return int(token)
    return names.get(token)


def read_string_table(rc_path, names):
    with open(rc_path, encoding="latin-1") as f:
        source = strip_comments(f.read(), rc=True)
    strings = {}
    problems = []
    blocks = re.findall(r"\bSTRINGTABLE\b[^\n]*\n(.*?)^\s*END\b", source,
                        re.S | re.M)
    if not blocks:
        problems.append("%s: no STRINGTABLE" % rc_path)
    for block in blocks:
        for line in block.splitlines():
            if not line.strip() or line.strip() == "BEGIN":
                continue
            m = ENTRY.match(line)
            if not m:
                problems.append("%s: string table line not understood: %s"
                                % (rc_path, line.strip()))
                continue
            number = string_number(m.group(1), names)
            if number is None:
                problems.append("%s: string name %s is not in the ids header"
                                % (rc_path, m.group(1)))
                continue
            parts = re.findall(LITERAL, m.group(2))
            text = "".join(parse_literal(p[1:-1]) for p in parts)
            if number in strings:
                problems.append("string %d is defined twice" % number)
            strings[number] = text
    return strings, problems


def check_module(strings, names):
    problems = []
    formats = {}
    for name in sorted(set(FORMATS) | set(REQUIRED)):
        number = string_number(name, names)
        if number is None:
            problems.append("string %s is not in the ids header" % name)
        elif number not in strings:
            problems.append("string %s (%d) is missing from the module"
                            % (name, number))
        if number is not None and name in FORMATS:
            formats[number] = FORMATS[name]
    for number, text in sorted(strings.items()):
        if len(text) > MAX_LENGTH:
            problems.append("string %d is %d characters long; the program "
                            "loads only %d" % (number, len(text), MAX_LENGTH))
        want = formats.get(number, "")
        try:
            have = conversion_classes(text)
        except Mismatch as e:
            problems.append("string %d: %s" % (number, e))
            continue
        if have != want:
            problems.append(
                "string %d %r has conversions %r, the program passes %r"
                % (number, text, have or "none", want or "none"))
    return problems, formats


def split_arguments(text, start):
    """Top-level arguments of the call whose '(' is at text[start]; returns
    (arguments, end) or (None, start) when the call is not closed."""
    depth, i, args, current = 0, start, [], []
    while i < len(text):
        c = text[i]
        if c == '"' or c == "'":
            j = i + 1
            while j < len(text) and text[j] != c:
                j += 2 if text[j] == "\\" else 1
            current.append(text[i:j + 1])
            i = j + 1
            continue
        if c in "([{":
            depth += 1
            if depth > 1:
                current.append(c)
        elif c in ")]}":
            depth -= 1
            if depth == 0:
                args.append("".join(current).strip())
                return args, i
            current.append(c)
        elif c == "," and depth == 1:
            args.append("".join(current).strip())
            current = []
        else:
            current.append(c)
        i += 1
    return None, start


def c_literal(arg):
    """The text of an argument made of C string literals, else None."""
    parts = re.findall(r'"((?:[^"\\]|\\.)*)"', arg)
    if not parts or re.sub(r'"(?:[^"\\]|\\.)*"', "", arg).strip():
        return None
    return "".join(parse_literal(p) for p in parts)


def check_calls(directories, names, formats):
    problems, checked = [], 0
    for directory in directories:
        if not os.path.isdir(directory):
            problems.append("%s: no such directory" % directory)
            continue
        for name in sorted(os.listdir(directory)):
            if not name.endswith(".cpp"):
                continue
            path = os.path.join(directory, name)
            with open(path, encoding="latin-1") as f:
                source = strip_comments(f.read())
            for m in re.finditer(r"\b(FormatNlsString|ShowNlsMessage)\s*\(",
                                 source):
                function = m.group(1)
                line = source.count("\n", 0, m.start()) + 1
                where = "%s:%d" % (path, line)
                args, _ = split_arguments(source, m.end() - 1)
                if args is None:
                    continue
                # declarations and definitions name types, not numbers
                if function == "FormatNlsString":
                    if len(args) < 4:
                        continue
                    number = string_number(args[2], names)
                    if number is None:
                        continue
                    expected = c_literal(args[3])
                    if expected is None:
                        problems.append("%s: string %d is formatted with a "
                                        "conversion list that is not a "
                                        "literal" % (where, number))
                        continue
                    try:
                        want = conversion_classes(expected)
                    except Mismatch as e:
                        problems.append("%s: %s" % (where, e))
                        continue
                    have = formats.get(number, "")
                    passed = len(args) - 4
                    if want != have:
                        problems.append(
                            "%s: FormatNlsString passes %r to string %d, "
                            "which takes %r" % (where, expected, number,
                                                have or "none"))
                    elif passed != len(want):
                        problems.append(
                            "%s: FormatNlsString names %d conversions for "
                            "string %d but passes %d arguments"
                            % (where, len(want), number, passed))
                else:
                    if not args:
                        continue
                    number = string_number(args[0], names)
                    if number is None:
                        continue
                    have = formats.get(number, "")
                    if have not in ("", "i"):
                        problems.append(
                            "%s: ShowNlsMessage formats string %d with one "
                            "integer, but it takes %r" % (where, number, have))
                checked += 1
    return problems, checked


def main(argv):
    if len(argv) < 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    header = os.path.join(os.path.dirname(os.path.abspath(argv[1])),
                          "lx_ids.h")
    names = read_string_names(header) if os.path.exists(header) else {}
    strings, problems = read_string_table(argv[1], names)
    module_problems, formats = check_module(strings, names)
    problems += module_problems
    call_problems, checked = check_calls(argv[2:], names, formats)
    problems += call_problems
    for p in problems:
        print("string formats: " + p)
    if problems:
        print("string formats: %d problem(s)" % len(problems))
        return 1
    print("string formats: %d strings and %d calls agree"
          % (len(strings), checked))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
