#pragma once
// The call-stack kit: while a ScopedCrashReport lives on a thread, a hardware
// fault on that thread (bad access, bus error, arithmetic fault, illegal
// instruction) writes the thread's call stack into the next free report file,
// then takes its usual course.
namespace Velto {

class ScopedCrashReport {
public:
    // pattern: a printf pattern with one integer, such as "./Out/Crash%03d.txt"; kept by pointer.
    explicit ScopedCrashReport(const char* pattern);
    ~ScopedCrashReport();
    ScopedCrashReport(const ScopedCrashReport&) = delete;
    ScopedCrashReport& operator=(const ScopedCrashReport&) = delete;

private:
    const char* previous_;
};

// Creates the first file of the pattern, numbered from 0, that does not exist
// yet (never opening an existing one) and returns its descriptor, or -1 when
// it cannot be created. Safe inside a signal handler.
int CreateNextCrashReport(const char* pattern, int* outNumber);

} // namespace Velto
