// A recording stand-in for the platform layer, for the native tests.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace fake {

struct Job {
    int luType = 0;
    std::string bytes;      // everything written into the job
    bool ended = false;
};

extern std::string sent;             // bytes handed to NetSend
extern int sendError;                // when not 0, NetSend fails with it
extern int sendLimit;                // when >= 0, NetSend takes at most this
extern int sendBudget;               // when >= 0, bytes NetSend takes in all
                                     // before it would block
extern std::string trace;            // everything written to the trace
extern std::vector<Job> jobs;        // jobs opened, in order
extern bool failJobOpen;             // StartPrintJob returns none
extern bool failJobWrite;            // WritePrintJob fails the job, as a
                                     // print file's failing write does
extern std::vector<int> statusShown; // ShowStatus numbers
extern std::vector<int> connectionShown;
extern std::vector<std::pair<int, int>> messages;  // string, code
extern int beeps;
extern std::function<void()> onJobStart;   // called as StartPrintJob opens a job

// Reset every record and the printer's program-wide state (session
// defaults, an identity-free CP037 table, no job).
void Reset();
// The bytes of all jobs, joined.
std::string AllPrinted();

}  // namespace fake
