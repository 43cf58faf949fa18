#pragma once
// Child processes for the system benchmarks: the real programs, started with
// their output thrown away, and what the kernel knows of their CPU time and memory.
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace fixbench {

struct ChildResult {
    int status = -1;       // exit status, or -1 when it did not exit normally
    double cpuSeconds = 0; // user + system time of the child
    long peakRssKb = 0;    // its largest resident set
};

// Starts `argv` with `env` added to this process's environment, standard
// output to /dev/null and standard input from /dev/null. -1 on failure.
pid_t StartChild(const std::vector<std::string>& argv,
                 const std::vector<std::pair<std::string, std::string>>& env = {});
// Waits for the child and collects its figures.
ChildResult WaitChild(pid_t pid);
// Runs `argv` to its end.
ChildResult RunChild(const std::vector<std::string>& argv,
                     const std::vector<std::pair<std::string, std::string>>& env = {});

// CPU seconds (user + system, all threads) that a running process has used.
double ProcessCpuSeconds(pid_t pid);
// Resident set of a running process in kB, from /proc/PID/status ("VmRSS" or "VmHWM").
long ProcessMemoryKb(pid_t pid, const char* field = "VmRSS");

} // namespace fixbench
