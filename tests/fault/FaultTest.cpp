// Every call through the seam failing in turn. The fault-injection build of
// the program (FaultySystemCalls.cpp in place of the real calls) is run for
// each mode and each exception Action with call N failing, N = 1, 2, ...
// until a run has nothing injected: once with a transient failure, once with
// a persistent one and once with an interrupted call (EINTR). Each outcome
// must be what that failure gives: the configuration message, the INF.SYS
// lines, the Italian line, or the runtime error report with its number,
// operation code and status, with the output in front of it written.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "Fixtures.h"
#include "Messages.h"
#include "RunCase.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <sstream>

namespace {

const std::string SectionText =
    CrLf({"intro", "@@ 1", "English", "@@ 2", "Buongiorno", "Seconda riga", "@@ 3", "Third"});
const std::string SectionOutput = CrLf({"Buongiorno", "Seconda riga"});
const std::string CommandText = CrLf({"SP &1,B", "SECOND"});
const std::string CommandOutput = CrLf({"SP ALL" + CommaBreak + "B", "SECOND"});

// One run of the program: its configuration's RunMode, the caller, and what
// the run gives when nothing fails.
struct Scenario {
    std::string Name;
    std::string RunMode;
    std::vector<std::string> Arguments;
    std::string CommandFile;
    std::string Output;
    int Status;
};

const std::vector<Scenario> &Scenarios()
{
    static const std::vector<Scenario> scenarios = {
        {"banner", "2", {"I7XYZ-1", "5", "0"}, CommandText, Banner, 0},
        {"section display", "1", {"I7XYZ-1", "5", "0", "1"}, CommandText, SectionOutput, 0},
        {"command relay", "2", {"I7XYZ-1", "5", "0", "1", "ALL"}, CommandText, CommandOutput, 3},
        {"long command relay", "2", {"I7XYZ-1", "5", "0", "1"}, LongCommandFile(), LongCommandFile(), 3},
        {"action 0", "2", {"SUB-1", "5", "0", "1"}, CommandText, "SUB SUB-1 5 0 1\r\n", 7},
        {"action 1", "2", {"TEXT-1", "5", "0", "1", "ALL"}, CommandText, CrLf({"Closed, &1 today"}), 1},
        {"action 2", "2", {"CMD-1", "5", "0", "1", "ALL", "X"}, CommandText, CrLf({"PB ALL" + CommaBreak + "B X"}), 3},
        {"action 3", "1", {"PASS-1", "5", "0", "1"}, CommandText, SectionOutput, 0},
    };
    return scenarios;
}

// One call through the seam as the trace notes it.
struct Call {
    std::string Kind;
    std::string What;
    long Result = 0;
};

std::vector<Call> ParseTrace(const std::string &errors)
{
    std::vector<Call> calls;
    std::istringstream lines(errors);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        long number = 0;
        Call call;
        words >> number >> call.Kind >> call.What >> call.Result;
        EXPECT_EQ(number, static_cast<long>(calls.size()) + 1) << line;
        calls.push_back(call);
    }
    return calls;
}

std::string BaseName(const std::string &path)
{
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The error number of a failed open, as the program's error table gives it
// for a file whose folder exists.
int OpenErrorNumber(int err)
{
    switch (err) {
    case ENOENT:
        return 2;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return 3;
    case EMFILE:
    case ENFILE:
        return 4;
    default:
        return 5;
    }
}

// How many output lines of the relay are complete once the first `bytes`
// bytes of the command file are read: a line counts when its CR LF is in.
std::size_t LinesCompleteWithin(const std::string &file, long bytes)
{
    std::size_t lines = 0;
    for (std::size_t at = file.find("\r\n"); at != std::string::npos && static_cast<long>(at) + 2 <= bytes;
         at = file.find("\r\n", at + 2))
        ++lines;
    return lines;
}

std::string FirstLines(const std::string &output, std::size_t lines)
{
    std::size_t end = 0;
    for (std::size_t i = 0; i < lines; ++i)
        end = output.find("\r\n", end) + 2;
    return output.substr(0, end);
}

// The error a failed call of each kind gets when the plan names none, as in
// FaultySystemCalls.cpp.
int UsualError(const std::string &kind)
{
    if (kind == "open")
        return EMFILE;
    if (kind == "write")
        return ENOSPC;
    if (kind == "exec")
        return ENOENT;
    return EIO;
}

enum class Mode { Transient, Persistent, Interrupted };

const char *ModeName(Mode mode)
{
    switch (mode) {
    case Mode::Transient:
        return "transient";
    case Mode::Persistent:
        return "persistent";
    case Mode::Interrupted:
        return "interrupted";
    }
    return "";
}

struct Outcome {
    std::string Output;
    int Status = 0;
    bool AnyPrefix = false;  // Output is what follows some prefix of the normal output
};

// What the run must give when call `failed` of the trace fails with err.
Outcome Expected(const Scenario &setup, const std::vector<Call> &trace, std::size_t failed, int err,
                 Mode mode)
{
    const Call &call = trace[failed];
    long bytesBefore = 0;
    for (std::size_t i = 0; i < failed; ++i)
        if (trace[i].Kind == call.Kind && trace[i].What == call.What && trace[i].Result > 0)
            bytesBefore += trace[i].Result;
    std::string file = BaseName(call.What);

    if (mode == Mode::Interrupted &&
        (call.Kind == "read" || call.Kind == "pread" || call.Kind == "write"))
        return {setup.Output, setup.Status};
    if (call.Kind == "open") {
        if (file == "PG.CFG")
            return {NoConfiguration, 0};
        if (file == "INF.SYS")
            return {NoUserFile, 0};
        int number = OpenErrorNumber(err);
        return {Report(number, file == "PG.CMD" ? 2 : 3, 1), number};
    }
    if (call.Kind == "read") {
        if (file == "PG.CFG")
            return {Report(161, 1, 2), 161};
        if (file == "PG.CMD")
            return {FirstLines(setup.Output, LinesCompleteWithin(setup.CommandFile, bytesBefore)) +
                        Report(161, 2, 2),
                    161};
        return {Report(161, 3, 2), 161, true};
    }
    if (call.Kind == "pread")
        return {Report(161, 4, 3), 161};
    if (call.Kind == "write") {
        std::string before = setup.Output.substr(0, static_cast<std::size_t>(bytesBefore));
        if (mode == Mode::Persistent)
            return {before, 101};
        return {before + Report(101, 5, 4), 101};
    }
    // A failed exec: this program goes on, and only a missing file has its line.
    return {err == ENOENT ? SubProgramNotFound : "", 0};
}

class FaultTest : public ProgramTest {
protected:
    void WriteScenario(const Scenario &setup)
    {
        Write("PG.CFG", ConfigText(Folder(), Folder(), setup.RunMode, "0",
                                   {"SUB 0 0 sub", "TEXT 1 1 Closed, &1 today", "CMD 2 0 PB &1,B &2",
                                    "PASS 3 0 ignored"}));
        Write("PG.CMD", setup.CommandFile);
        Write("PG.TXT", SectionText);
        Write("INF.SYS", UserRecord("I7ABC", 0) + UserRecord("I7XYZ", 1));
        Write("sub", "#!/bin/sh\nprintf 'SUB %s\\r\\n' \"$*\"\nexit 7\n");
        ASSERT_EQ(chmod(InFolder("sub").c_str(), 0755), 0);
    }

    RunResult RunWith(const Scenario &setup, const std::string &plan) const
    {
        RunOptions options;
        options.Environment = {"BBSPG_FAULT=" + plan};
        return Run(setup.Arguments, options);
    }

    // The calls of a run in which nothing fails.
    std::vector<Call> TraceOf(const Scenario &setup) const
    {
        RunResult traced = RunWith(setup, "0 trace");
        EXPECT_EQ(traced.Output, setup.Output);
        EXPECT_EQ(traced.Status, setup.Status);
        return ParseTrace(traced.Errors);
    }

    // The number of the first call of kind on a file of that name.
    static std::size_t FirstCall(const std::vector<Call> &trace, const std::string &kind,
                                 const std::string &name)
    {
        for (std::size_t i = 0; i < trace.size(); ++i)
            if (trace[i].Kind == kind && (name.empty() || BaseName(trace[i].What) == name))
                return i + 1;
        ADD_FAILURE() << "no " << kind << " " << name << " in the trace";
        return 0;
    }
};

void ExpectOutcome(const RunResult &result, const Outcome &expected, const std::string &normalOutput)
{
    EXPECT_FALSE(result.TimedOut);
    EXPECT_EQ(result.Status, expected.Status);
    if (!expected.AnyPrefix) {
        EXPECT_EQ(result.Output, expected.Output);
        return;
    }
    ASSERT_GE(result.Output.size(), expected.Output.size()) << result.Output;
    std::size_t front = result.Output.size() - expected.Output.size();
    EXPECT_EQ(result.Output.substr(front), expected.Output);
    EXPECT_EQ(result.Output.substr(0, front), normalOutput.substr(0, front));
}

TEST_F(FaultTest, EveryCallFailingInTurn)
{
    for (const Scenario &setup : Scenarios()) {
        SCOPED_TRACE(setup.Name);
        WriteScenario(setup);
        RunResult normal = RunWith(setup, "0 transient");
        EXPECT_RUN(normal, setup.Output, setup.Status);
        std::vector<Call> trace = TraceOf(setup);
        ASSERT_FALSE(trace.empty());

        for (Mode mode : {Mode::Transient, Mode::Persistent, Mode::Interrupted}) {
            for (std::size_t n = 1;; ++n) {
                std::string plan = std::to_string(n) + " " +
                                   (mode == Mode::Persistent ? "persistent" : "transient") +
                                   (mode == Mode::Interrupted ? " " + std::to_string(EINTR) : "");
                SCOPED_TRACE(std::string(ModeName(mode)) + " failure of call " + std::to_string(n));
                RunResult result = RunWith(setup, plan);
                if (result.Errors.empty()) {
                    // Nothing injected: the run had fewer calls, and went as normal.
                    EXPECT_EQ(n, trace.size() + 1);
                    EXPECT_RUN(result, setup.Output, setup.Status);
                    break;
                }
                ASSERT_LE(n, trace.size());
                const Call &call = trace[n - 1];
                EXPECT_EQ(result.Errors, call.Kind + " " + call.What + "\n");
                SCOPED_TRACE(result.Errors);
                int err = mode == Mode::Interrupted ? EINTR : UsualError(call.Kind);
                ExpectOutcome(result, Expected(setup, trace, n - 1, err, mode), setup.Output);
            }
        }
    }
}

// A read that ends at the size the open found is the last one: no read is
// made only to be told that the file ends there.
TEST_F(FaultTest, NoReadPastTheSizeOfAFile)
{
    for (const Scenario &setup : Scenarios()) {
        SCOPED_TRACE(setup.Name);
        WriteScenario(setup);
        for (const Call &call : TraceOf(setup)) {
            if (call.Kind == "read") {
                EXPECT_GT(call.Result, 0) << call.What;
            }
        }
    }
}

TEST_F(FaultTest, OpenErrorsGiveTheirNumbers)
{
    for (const Scenario &setup : {Scenarios()[2], Scenarios()[1]}) {
        WriteScenario(setup);
        std::string file = setup.RunMode == "2" ? "PG.CMD" : "PG.TXT";
        int fileCode = setup.RunMode == "2" ? 2 : 3;
        std::size_t n = FirstCall(TraceOf(setup), "open", file);
        for (int err : {ENOENT, ENOTDIR, ENAMETOOLONG, ELOOP, EMFILE, ENFILE, EACCES, EPERM, EROFS, ETXTBSY,
                        EIO, EINTR}) {
            SCOPED_TRACE(file + " open failing with errno " + std::to_string(err));
            RunResult result = RunWith(setup, std::to_string(n) + " transient " + std::to_string(err));
            int number = OpenErrorNumber(err);
            EXPECT_EQ(result.Output, Report(number, fileCode, 1));
            EXPECT_EQ(result.Status, number);
        }
    }
}

TEST_F(FaultTest, OnlyASubProgramNotFoundHasItsLine)
{
    const Scenario &setup = Scenarios()[4];
    WriteScenario(setup);
    std::size_t n = FirstCall(TraceOf(setup), "exec", "");
    for (int err : {ENOENT, ENOTDIR, EACCES, ENOMEM, ENOEXEC, E2BIG}) {
        SCOPED_TRACE("exec failing with errno " + std::to_string(err));
        RunResult result = RunWith(setup, std::to_string(n) + " transient " + std::to_string(err));
        EXPECT_EQ(result.Output, err == ENOENT ? SubProgramNotFound : "");
        EXPECT_EQ(result.Status, 0);
    }
}

}  // namespace
