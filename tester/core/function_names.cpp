// The names under which the log shows each function number.  Most end in
// a blank, which is part of the log line.
#include "tester.h"

namespace tester {

// Translates a function number into its log text by a linear search, so the rows need not be in
// numeric order, as 41 after 99 shows. The kNameTableEnd row must stay last: it stops the search
// and also supplies the text for unlisted numbers.
const FunctionNameRow TesterFunctionNameTable[] = {
    {0, "OEM Function "},
    {1, "Connect PS "},
    {2, "Disconnect PS "},
    {3, "Send Key "},
    {4, "Wait "},
    {5, "Copy PS "},
    {6, "Search PS "},
    {7, "Query Cursor "},
    {8, "Copy PS to String "},
    {9, "Set Session "},
    {10, "Query Sessions "},
    {11, "Reserve "},
    {12, "Release "},
    {13, "Copy OIA  "},
    {14, "Query Field Attribute "},
    {15, "Copy String to PS "},
    {18, "Pause "},
    {20, "Query System "},
    {21, "Reset System "},
    {22, "Query Session Status "},
    {23, "Start Host Notify "},
    {24, "Query Host Update "},
    {25, "Stop Host Notify "},
    {30, "Search Field "},
    {31, "Find Field Position "},
    {32, "Find Field Length "},
    {33, "Copy String to Field "},
    {34, "Copy Field to String "},
    {40, "Set Cursor "},
    {50, "Start Key Intercept "},
    {51, "Get Key "},
    {53, "Stop Intercept "},
    {90, "Send File "},
    {91, "Receive File "},
    {99, "Convert Position "},
    {41, "Start Close Intercept"},
    {42, "Query Close Intercept"},
    {43, "Stop Close Intercept"},
    {101, "Connect PM Services"},
    {102, "Disconnect PM Services"},
    {103, "Query PM Window Coordinates"},
    {104, "PM Window Status"},
    {105, "Change PS Window Name"},
    {201, "Close Window"},
    {kNameTableEnd, "Unknown HLLAPI Function "},
};

// Never returns null. A number without a row, such as 19, runs on to the end row and gives
// "Unknown HLLAPI Function ". The result points into the table's constant strings, so the caller
// must not free it.
const char* FunctionName(uint16_t number) {
    const FunctionNameRow* row = TesterFunctionNameTable;
    while (row->number != kNameTableEnd && row->number != number) ++row;
    return row->name;
}

}  // namespace tester
