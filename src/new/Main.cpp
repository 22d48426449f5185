// Entry point of bbspg-new: makes a first PG in the host's program folder
// (the link to the program, its configuration and its text or command
// file), runs the check on it, and takes it away again with --remove.
// SPDX-License-Identifier: GPL-2.0-or-later
#include <cstring>

#include "Plan.h"
#include "Say.h"
#include "platform/MakerNames.h"
#include "platform/MakerSystem.h"
#include "platform/Output.h"
#include "platform/Process.h"
#include "version/Version.h"

namespace {

// The exit statuses, as the manual gives them.
constexpr int Done = 0;
constexpr int SomethingLeft = 1;
constexpr int UsageStatus = 2;
constexpr int CannotRun = 3;

const char Usage[] = "Usage: bbspg-new [--host fbb|linbpq|bpq32] [--folder DIR] [--fbb-conf FILE]\n"
                     "                 (--section | --relay) [--except CALL] [--dry-run] [--remove] NAME\n";

const char Help[] =
    "\n"
    "Makes a first PG called NAME in the BBS's program folder: a link to bbspg (the\n"
    "one beside bbspg-new) under NAME, NAME.CFG with a comment on every value, and\n"
    "NAME.TXT (--section: a section for each language of the BBS) or NAME.CMD\n"
    "(--relay: a command that leaves the caller connected), all with CR LF line\n"
    "ends; then runs bbspg-check on it and prints its report and the command that\n"
    "removes the PG again.\n"
    "\n"
    "  --host fbb       the FBB BBS (the default on Linux): the folder of the pg line\n"
    "                   of its fbb.conf, SystemDir its data line, sections by its\n"
    "                   langue.sys\n"
    "  --host linbpq    LinBPQ: the folder PG of the base folder given by --folder,\n"
    "  --host bpq32     or BPQ32 (the default on Windows), with a user file INF.SYS\n"
    "                   there for --section\n"
    "  --folder DIR     the base folder of LinBPQ or BPQ32\n"
    "  --fbb-conf FILE  FBB's configuration (default /etc/ax25/fbb/fbb.conf)\n"
    "  --section        show the caller the section of NAME.TXT for their language\n"
    "  --relay          send the lines of NAME.CMD to FBB as commands (LinBPQ and\n"
    "                   BPQ32 show them as text)\n"
    "  --except CALL    one exception line: CALL gets a fixed line of text\n"
    "  --dry-run        print what would be made, and make nothing\n"
    "  --remove         take away what the same options made, but a file changed\n"
    "                   since, which is left and named\n"
    "  --help           this text\n"
    "  --version        the version of bbspg that this command belongs to\n"
    "\n"
    "It never overwrites a file: one that stands there already stops it before\n"
    "anything is written.\n"
    "\n"
    "Exit status: 0 made (or removed), 1 something was left in place by --remove,\n"
    "2 bad arguments, 3 it could not make the PG (nothing was written).\n";

[[noreturn]] void EndWithUsage(const char *problem, const char *word = nullptr)
{
    Complain(problem, word != nullptr ? " " : nullptr, word);
    SayOnStandardError(Usage);
    Complain("try 'bbspg-new --help' for more");
    EndProcess(UsageStatus);
}

HostKind HostNamed(const char *value)
{
    if (std::strcmp(value, "fbb") == 0)
        return HostKind::Fbb;
    if (std::strcmp(value, "linbpq") == 0)
        return HostKind::Linbpq;
    if (std::strcmp(value, "bpq32") == 0)
        return HostKind::Bpq32;
    EndWithUsage("--host needs fbb, linbpq or bpq32, not", value);
}

bool LetterOrDigit(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// A name every host starts as it stands, and the shell too.
bool PlainWord(const char *word, std::size_t longest, bool dashes)
{
    std::size_t length = std::strlen(word);
    if (length == 0 || length > longest)
        return false;
    for (const char *at = word; *at != '\0'; ++at) {
        if (!LetterOrDigit(*at) && !(dashes && (*at == '_' || *at == '-') && at != word))
            return false;
    }
    return true;
}

// The value of an option: behind "=" in the same word, or the next word.
const char *ValueOf(const char *word, const char *option, int &at, int argc, char **argv, bool &matched)
{
    std::size_t length = std::strlen(option);
    matched = false;
    if (std::strcmp(word, option) == 0) {
        matched = true;
        if (at + 1 >= argc)
            EndWithUsage(option, "needs a value");
        return argv[++at];
    }
    if (std::strncmp(word, option, length) == 0 && word[length] == '=') {
        matched = true;
        return word + length + 1;
    }
    return nullptr;
}

Request ReadRequest(int argc, char **argv)
{
    Request request;
    request.Host = HostNamed(DefaultHost);
    bool options = true;
    for (int at = 1; at < argc; ++at) {
        const char *word = argv[at];
        bool matched = false;
        const char *value = nullptr;
        if (!options || word[0] != '-' || word[1] == '\0') {
            if (request.Name != nullptr)
                EndWithUsage("only one NAME, not also", word);
            request.Name = word;
        } else if (std::strcmp(word, "--") == 0) {
            options = false;
        } else if (std::strcmp(word, "--help") == 0 || std::strcmp(word, "-h") == 0) {
            Say(Usage);
            Say(Help);
            EndRun(Done);
        } else if (std::strcmp(word, "--version") == 0) {
            Say("bbspg-new (bbspg) ");
            Say(ProgramVersion);
            Say("\n");
            EndRun(Done);
        } else if (value = ValueOf(word, "--host", at, argc, argv, matched), matched) {
            request.Host = HostNamed(value);
        } else if (value = ValueOf(word, "--folder", at, argc, argv, matched), matched) {
            request.Folder = value;
        } else if (value = ValueOf(word, "--fbb-conf", at, argc, argv, matched), matched) {
            request.FbbConf = value;
        } else if (value = ValueOf(word, "--except", at, argc, argv, matched), matched) {
            request.Except = value;
        } else if (std::strcmp(word, "--section") == 0 || std::strcmp(word, "--relay") == 0) {
            Job job = word[2] == 's' ? Job::Section : Job::Relay;
            if (request.Work != Job::None && request.Work != job)
                EndWithUsage("--section and --relay are two jobs: give one");
            request.Work = job;
        } else if (std::strcmp(word, "--dry-run") == 0) {
            request.DryRun = true;
        } else if (std::strcmp(word, "--remove") == 0) {
            request.Remove = true;
        } else {
            EndWithUsage("unknown option", word);
        }
    }
    if (request.Name == nullptr)
        EndWithUsage("no NAME");
    if (!PlainWord(request.Name, 32, true))
        EndWithUsage("NAME takes up to 32 letters, digits, \"_\" and \"-\", not", request.Name);
    if (request.Work == Job::None)
        EndWithUsage("give the job: --section or --relay");
    if (request.Except != nullptr && !PlainWord(request.Except, 6, false))
        EndWithUsage("--except takes a callsign of up to 6 letters and digits, without its SSID, not",
                     request.Except);
    if (request.Host == HostKind::Fbb && request.Folder != nullptr)
        EndWithUsage("--folder is LinBPQ's and BPQ32's base folder; FBB's comes from its fbb.conf");
    if (request.Host != HostKind::Fbb && request.FbbConf != nullptr)
        EndWithUsage("--fbb-conf is for --host fbb");
    if (request.Host != HostKind::Fbb && request.Folder == nullptr)
        EndWithUsage("--host linbpq and --host bpq32 need --folder, the BBS's base folder");
    if (request.Host != HostKind::Fbb && request.Work == Job::Relay)
        EndWithUsage("--relay is for --host fbb: LinBPQ and BPQ32 show the command lines to the caller as text "
                     "and run none of them; make a --section");
    return request;
}

const char *HostWord(HostKind host)
{
    return host == HostKind::Fbb ? "fbb" : host == HostKind::Linbpq ? "linbpq" : "bpq32";
}

// The command line of the request, with --remove or without it.
void SayCommand(const Request &request, const Plan &plan, bool remove)
{
    Say("bbspg-new --host ");
    Say(HostWord(request.Host));
    if (request.Folder != nullptr) {
        Say(" --folder ");
        SayShellWord(plan.BaseFolder);
    }
    if (request.FbbConf != nullptr) {
        Say(" --fbb-conf ");
        SayShellWord(request.FbbConf);
    }
    Say(request.Work == Job::Section ? " --section" : " --relay");
    if (request.Except != nullptr) {
        Say(" --except ");
        Say(request.Except);
    }
    if (remove)
        Say(" --remove");
    Say(" ");
    Say(request.Name);
    Say("\n");
}

// A file that PGs share (LinBPQ's user file), when one stands there
// already: it is used, not written, and said so after what.
bool SaidSharedInPlace(const PlannedFile &file, const char *what)
{
    if (!file.Shared || !SomethingAt(file.Path))
        return false;
    Say(what);
    Say(file.Path);
    Say(" that stands there\n");
    return true;
}

void SayLink(const char *what, const Plan &plan)
{
    Say(what);
    Say(plan.Link);
    Say(PlacedToWords);
    Say(plan.Program);
    Say("\n");
}

void SayDryRun(const Plan &plan)
{
    if (plan.MakeProgramFolder) {
        Say("would make the folder ");
        Say(plan.ProgramFolder);
        Say("\n");
    }
    SayLink(WouldPlaceWords, plan);
    for (int index = 0; index < plan.FileCount; ++index) {
        const PlannedFile &file = plan.Files[index];
        if (SaidSharedInPlace(file, "would use the "))
            continue;
        Say("would write ");
        Say(file.Path);
        Say(", ");
        SayNumber(file.Length);
        Say(" bytes:\n");
        std::size_t start = 0;
        for (std::size_t at = 0; at < file.Length; ++at) {
            if (file.Bytes[at] != '\n' && at + 1 < file.Length)
                continue;
            Say("  ");
            SayShown(file.Bytes + start, at + 1 - start - (file.Bytes[at] == '\n' ? 1 : 0));
            Say("\n");
            start = at + 1;
        }
    }
}

// Everything in place or nothing: each name is looked at before the first
// is made.
int Make(const Request &request, Plan &plan)
{
    const char *taken = SomethingAt(plan.Link) ? plan.Link : nullptr;
    for (int index = 0; taken == nullptr && index < plan.FileCount; ++index) {
        if (!plan.Files[index].Shared && SomethingAt(plan.Files[index].Path))
            taken = plan.Files[index].Path;
    }
    if (taken != nullptr) {
        Complain(taken, " stands there already: bbspg-new overwrites nothing, choose another NAME");
        return CannotRun;
    }
    if (request.DryRun) {
        SayDryRun(plan);
        return Done;
    }
    if (plan.MakeProgramFolder) {
        int error = MakeFolder(plan.ProgramFolder);
        if (error != 0) {
            Complain("cannot make the folder ", plan.ProgramFolder, ": ", ErrorText(error));
            return CannotRun;
        }
        Say("made the folder ");
        Say(plan.ProgramFolder);
        Say("\n");
    }
    int error = MakeLink(plan.Program, plan.Link);
    if (error != 0) {
        Complain(CannotPlaceWords, plan.Link, ": ", ErrorText(error));
        return CannotRun;
    }
    SayLink(PlacedWords, plan);
    for (int index = 0; index < plan.FileCount; ++index) {
        const PlannedFile &file = plan.Files[index];
        if (SaidSharedInPlace(file, "uses the "))
            continue;
        error = WriteNewFile(file.Path, file.Bytes, file.Length);
        if (error != 0) {
            // What was made so far is the sysop's to remove by the command
            // below, which leaves nothing it did not make.
            Complain("cannot write ", file.Path, ": ", ErrorText(error));
            Say("bbspg-new stopped; to take away what it made:\n  ");
            SayCommand(request, plan, true);
            return CannotRun;
        }
        Say("wrote ");
        Say(file.Path);
        Say(", ");
        SayNumber(file.Length);
        Say(" bytes\n");
    }
    Say("\nin ");
    SayShellWord(plan.CheckFolder);
    Say(": bbspg-check --host ");
    Say(HostWord(request.Host));
    Say(" ");
    SayShellWord(plan.CheckName);
    Say("\n");
    FlushOutput();
    const char *words[] = {"bbspg-check", "--host", HostWord(request.Host), plan.CheckName, nullptr};
    if (RunInFolder(plan.CheckFolder, plan.Checker, words) < 0) {
        Say("(bbspg-check could not run: ");
        Say(plan.Checker);
        Say(")\n");
    }
    Say("\nTo remove it again:\n  ");
    SayCommand(request, plan, true);
    return Done;
}

const char *LastPart(const char *path)
{
    const char *slash = std::strrchr(path, Separator[0]);
    return slash == nullptr ? path : slash + 1;
}

void SayNothingToRemove(const char *path)
{
    Say("no ");
    Say(path);
    Say(" to remove\n");
}

// Removes what bbspg-new made at path and says so: Done, or SomethingLeft
// when the system refuses.
int RemoveMade(const char *path)
{
    if (int error = RemoveEntry(path); error != 0) {
        Complain("cannot remove ", path, ": ", ErrorText(error));
        return SomethingLeft;
    }
    Say("removed ");
    Say(path);
    Say("\n");
    return Done;
}

int Remove(const Plan &plan)
{
    int status = Done;
    if (!SomethingAt(plan.Link)) {
        SayNothingToRemove(plan.Link);
    } else if (!LinkLeadsTo(plan.Link, plan.Program)) {
        Say("left ");
        Say(plan.Link);
        Say(NotPlacedWords);
        Say(plan.Program);
        Say("\n");
        status = SomethingLeft;
    } else if (RemoveMade(plan.Link) != Done) {
        status = SomethingLeft;
    }
    for (int index = 0; index < plan.FileCount; ++index) {
        const PlannedFile &file = plan.Files[index];
        if (file.Shared && SomethingAt(file.Path) && OtherEntryEndingIn(plan.ProgramFolder, ".CFG", LastPart(plan.Files[0].Path))) {
            // Another PG of the folder may read it.
            Say("left ");
            Say(file.Path);
            Say(": another PG's configuration stands beside it\n");
        } else if (!SomethingAt(file.Path)) {
            SayNothingToRemove(file.Path);
        } else if (!FileHolds(file.Path, file.Bytes, file.Length)) {
            Say("left ");
            Say(file.Path);
            Say(": it was changed since bbspg-new wrote it\n");
            status = SomethingLeft;
        } else if (RemoveMade(file.Path) != Done) {
            status = SomethingLeft;
        }
    }
    return status;
}

}  // namespace

int main(int argc, char **argv)
{
    SetUpProcess();
    Request request = ReadRequest(argc, argv);
    static Plan plan;
    if (!MakePlan(request, plan))
        EndRun(CannotRun);
    EndRun(request.Remove ? Remove(plan) : Make(request, plan));
}
