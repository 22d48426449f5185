// Caught runs on Windows.
//
// Windows has no fork, so a caught run is a second start of the check
// itself: the same executable (GetModuleFileNameW) with the same command
// line (GetCommandLineW), folder and environment, plus the environment
// variable BBSPG_CHECK_CAPTURE="N OUTPUT REPORT", a marker no user sets by
// accident. N says which caught run the child is for, counted from 1 in the
// order the check makes them; OUTPUT and REPORT are the values of the
// inherited write ends of two pipes. The child's standard output is the NUL
// device at first: it does again everything the check did, with the same
// files and arguments, its report going nowhere, and makes no run of its
// own for the first N - 1 (SplitForCapture gives a ReplayedRun there), until
// its N-th SplitForCapture: there its standard output becomes OUTPUT, its
// reports go to REPORT, and it carries on as the child of the POSIX fork
// does. The check reads both pipes to their end (the report on a thread of
// its own, so that neither pipe can block the child) and takes the exit
// code.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/CaughtRun.h"

#include <windows.h>

#include <cstdlib>
#include <cstring>

namespace {

const char MarkerName[] = "BBSPG_CHECK_CAPTURE";

struct Marker {
    bool Read = false;
    bool Present = false;  // this process is a child of the check
    long Run = 0;
    HANDLE Output = nullptr;
    HANDLE Report = nullptr;
};
Marker TheMarker;
long Splits = 0;
HANDLE ReportEnd = nullptr;

// A number of the marker, and the blank or end behind it.
bool MarkerNumber(const char *&p, long long &number)
{
    char *end = nullptr;
    number = std::strtoll(p, &end, 10);
    if (end == p || (*end != ' ' && *end != '\0'))
        return false;
    p = end;
    while (*p == ' ')
        ++p;
    return true;
}

const Marker &MarkerOfThisProcess()
{
    Marker &marker = TheMarker;
    if (marker.Read)
        return marker;
    marker.Read = true;
    char value[64];
    DWORD length = GetEnvironmentVariableA(MarkerName, value, sizeof value);
    if (length == 0 || length >= sizeof value)
        return marker;
    const char *p = value;
    long long run = 0, output = 0, report = 0;
    if (!MarkerNumber(p, run) || !MarkerNumber(p, output) || !MarkerNumber(p, report) || *p != '\0' || run < 1)
        return marker;
    marker.Present = true;
    marker.Run = static_cast<long>(run);
    marker.Output = reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(output));
    marker.Report = reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(report));
    return marker;
}

// An inheritable handle: the child's ends of the pipes, its NUL device.
SECURITY_ATTRIBUTES Inheritable()
{
    SECURITY_ATTRIBUTES attributes = {};
    attributes.nLength = sizeof attributes;
    attributes.bInheritHandle = TRUE;
    return attributes;
}

bool MakePipe(HANDLE &read, HANDLE &write)
{
    SECURITY_ATTRIBUTES attributes = Inheritable();
    if (!CreatePipe(&read, &write, &attributes, 0))
        return false;
    SetHandleInformation(read, HANDLE_FLAG_INHERIT, 0);
    return true;
}

void CloseAll(HANDLE a, HANDLE b, HANDLE c, HANDLE d)
{
    HANDLE handles[] = {a, b, c, d};
    for (HANDLE h : handles)
        if (h != nullptr && h != INVALID_HANDLE_VALUE)
            CloseHandle(h);
}

// Appends number in decimal, and a blank when more follows.
void AppendNumber(char *text, std::size_t &length, long long number, bool more)
{
    char digits[24];
    int count = 0;
    unsigned long long magnitude = number < 0 ? 0ull - static_cast<unsigned long long>(number)
                                              : static_cast<unsigned long long>(number);
    do {
        digits[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (number < 0)
        text[length++] = '-';
    while (count > 0)
        text[length++] = digits[--count];
    if (more)
        text[length++] = ' ';
    text[length] = '\0';
}

int NumberOf(HANDLE handle)
{
    return static_cast<int>(reinterpret_cast<std::intptr_t>(handle));
}

HANDLE HandleOf(int number)
{
    return reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(number));
}

// Reads a pipe to its end, keeping what fits.
struct PipeReading {
    HANDLE Pipe = nullptr;
    unsigned char *Into = nullptr;
    std::size_t Capacity = 0;
    std::size_t Kept = 0;
    std::int64_t Total = 0;
    std::int64_t CarriageReturns = 0;
};

void ReadToEnd(PipeReading &reading)
{
    static unsigned char scratch[4096];
    for (;;) {
        bool room = reading.Kept < reading.Capacity;
        unsigned char *into = room ? reading.Into + reading.Kept : scratch;
        DWORD size = static_cast<DWORD>(room ? reading.Capacity - reading.Kept : sizeof scratch);
        if (size > (1u << 30))
            size = 1u << 30;
        DWORD got = 0;
        if (!ReadFile(reading.Pipe, into, size, &got, nullptr) || got == 0)
            return;
        reading.Total += got;
        reading.CarriageReturns += CarriageReturnsIn(into, got);
        if (room)
            reading.Kept += got;
    }
}

DWORD WINAPI ReadReport(void *reading)
{
    ReadToEnd(*static_cast<PipeReading *>(reading));
    return 0;
}

}  // namespace

bool SplitForCapture(Capture &capture)
{
    capture = Capture{};
    ++Splits;
    const Marker &marker = MarkerOfThisProcess();
    if (marker.Present) {
        // The runs the check made before the one this child is for.
        if (Splits != marker.Run) {
            capture.Child = ReplayedRun;
            return false;
        }
        SetStdHandle(STD_OUTPUT_HANDLE, marker.Output);
        ReportEnd = marker.Report;
        return true;
    }

    static wchar_t self[32768];
    DWORD selfLength = GetModuleFileNameW(nullptr, self, sizeof self / sizeof self[0]);
    if (selfLength == 0 || selfLength >= sizeof self / sizeof self[0])
        return false;
    HANDLE outputRead = nullptr, outputWrite = nullptr, reportRead = nullptr, reportWrite = nullptr;
    if (!MakePipe(outputRead, outputWrite))
        return false;
    if (!MakePipe(reportRead, reportWrite)) {
        CloseAll(outputRead, outputWrite, nullptr, nullptr);
        return false;
    }
    SECURITY_ATTRIBUTES attributes = Inheritable();
    HANDLE nothing = CreateFileA("NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &attributes,
                                 OPEN_EXISTING, 0, nullptr);
    char value[80];
    std::size_t valueLength = 0;
    AppendNumber(value, valueLength, Splits, true);
    AppendNumber(value, valueLength, NumberOf(outputWrite), true);
    AppendNumber(value, valueLength, NumberOf(reportWrite), false);
    static wchar_t line[32768];
    const wchar_t *own = GetCommandLineW();
    std::size_t lineLength = 0;
    while (own[lineLength] != L'\0' && lineLength + 1 < sizeof line / sizeof line[0]) {
        line[lineLength] = own[lineLength];
        ++lineLength;
    }
    line[lineLength] = L'\0';

    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = nothing;
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION started = {};
    bool made = nothing != INVALID_HANDLE_VALUE && SetEnvironmentVariableA(MarkerName, value);
    // A start that fails with an internal error has not run: wine gives
    // that now and then under load, and a second try succeeds.
    for (int tries = 1; made; ++tries) {
        if (CreateProcessW(self, line, nullptr, nullptr, TRUE, CREATE_DEFAULT_ERROR_MODE, nullptr, nullptr, &startup,
                           &started))
            break;
        made = GetLastError() == ERROR_INTERNAL_ERROR && tries < 3;
        if (made)
            Sleep(100);
    }
    SetEnvironmentVariableA(MarkerName, nullptr);
    CloseAll(outputWrite, reportWrite, nothing, nullptr);
    if (!made) {
        CloseAll(outputRead, reportRead, nullptr, nullptr);
        return false;
    }
    CloseHandle(started.hThread);
    capture.Child = NumberOf(started.hProcess);
    capture.Output = NumberOf(outputRead);
    capture.Report = NumberOf(reportRead);
    return false;
}

void SendReport(const void *bytes, std::size_t count)
{
    const unsigned char *from = static_cast<const unsigned char *>(bytes);
    while (count > 0 && ReportEnd != nullptr) {
        DWORD written = 0;
        if (!WriteFile(ReportEnd, from, static_cast<DWORD>(count), &written, nullptr) || written == 0)
            return;
        from += written;
        count -= written;
    }
}

CaptureResult CollectCapture(Capture &capture, unsigned char *output, std::size_t outputCapacity, void *report,
                             std::size_t reportCapacity)
{
    if (capture.Child == ReplayedRun) {
        capture = Capture{};
        return CaptureResult{};
    }
    static PipeReading outputReading;
    static PipeReading reportReading;
    outputReading = {HandleOf(capture.Output), output, outputCapacity, 0, 0};
    reportReading = {HandleOf(capture.Report), static_cast<unsigned char *>(report), reportCapacity, 0, 0};
    HANDLE reader = CreateThread(nullptr, 0, ReadReport, &reportReading, 0, nullptr);
    ReadToEnd(outputReading);
    if (reader != nullptr) {
        WaitForSingleObject(reader, INFINITE);
        CloseHandle(reader);
    } else {
        ReadToEnd(reportReading);
    }
    HANDLE child = HandleOf(capture.Child);
    WaitForSingleObject(child, INFINITE);
    DWORD code = 0;
    CaptureResult result;
    result.Status = GetExitCodeProcess(child, &code) ? static_cast<int>(code) : -1;
    result.OutputKept = outputReading.Kept;
    result.OutputTotal = outputReading.Total;
    result.OutputCarriageReturns = outputReading.CarriageReturns;
    result.ReportGot = reportReading.Kept;
    CloseAll(child, HandleOf(capture.Output), HandleOf(capture.Report), nullptr);
    capture = Capture{};
    return result;
}
