// The plan of what bbspg-new makes: the host's program folder (FBB's from
// its fbb.conf), the program and the check beside bbspg-new, and the bytes
// of the configuration, the section text or command file, and LinBPQ's and
// BPQ32's user file.
// SPDX-License-Identifier: GPL-2.0-or-later
#include "Plan.h"

#include <assert.h>

#include <cstring>

#include "Say.h"
#include "actions/UserRecord.h"
#include "platform/MakerNames.h"
#include "platform/MakerSystem.h"

namespace {

const char DefaultFbbConf[] = "/etc/ax25/fbb/fbb.conf";
const char DefaultFbbConfig[] = "/etc/ax25/fbb";

// Appends the parts to a path buffer; false when they do not fit.
bool Join(char *path, const char *first, const char *second = nullptr, const char *third = nullptr)
{
    const char *parts[] = {first, second, third};
    std::size_t length = std::strlen(path);
    for (const char *part : parts) {
        if (part == nullptr)
            continue;
        std::size_t more = std::strlen(part);
        if (length + more >= PathCapacity)
            return false;
        std::memcpy(path + length, part, more + 1);
        length += more;
    }
    return true;
}

bool TooLong(const char *path)
{
    Complain("too long a path: ", path);
    return false;
}

// The file's bytes as they are built: each Line closed by CR LF, as the
// program's DOS text files need.
struct Builder {
    PlannedFile &File;
};

// The longest file made: the section text of the most languages, each of
// three short lines and a name, or the configuration with its folder and
// the PG's name.
inline constexpr std::size_t MostLanguages = 64;
inline constexpr std::size_t LanguageNameLength = 20;
static_assert(2 * PathCapacity + MostLanguages * (LanguageNameLength + 3 * 64) <= FileCapacity,
              "every file bbspg-new makes fits in a planned file");

void Add(Builder &builder, const char *text, std::size_t count)
{
    PlannedFile &file = builder.File;
    assert(file.Length + count <= FileCapacity);
    std::memcpy(file.Bytes + file.Length, text, count);
    file.Length += count;
}

void Add(Builder &builder, const char *text)
{
    Add(builder, text, std::strlen(text));
}

void Line(Builder &builder, const char *first, const char *second = nullptr, const char *third = nullptr)
{
    Add(builder, first);
    if (second != nullptr)
        Add(builder, second);
    if (third != nullptr)
        Add(builder, third);
    Add(builder, "\r\n");
}

// One "key = value" line of fbb.conf, its value trimmed, into value.
struct ConfLines {
    char Pg[PathCapacity] = {};
    char Data[PathCapacity] = {};
    char Config[PathCapacity] = {};
};

bool KeyIs(const char *key, std::size_t length, const char *name)
{
    return length == std::strlen(name) && std::memcmp(key, name, length) == 0;
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r';
}

// Calls take(line, length) for each line of text that is no comment, with
// its blanks at both ends taken off.
template <typename Take>
void EachLine(const char *text, std::size_t count, Take take)
{
    std::size_t at = 0;
    while (at < count) {
        std::size_t end = at;
        while (end < count && text[end] != '\n')
            ++end;
        std::size_t first = at;
        std::size_t last = end;
        while (first < last && IsBlank(text[first]))
            ++first;
        while (last > first && IsBlank(text[last - 1]))
            --last;
        if (last > first && text[first] != '#')
            take(text + first, last - first);
        at = end + 1;
    }
}

void CopyValue(char *into, const char *value, std::size_t length)
{
    if (length >= PathCapacity)
        length = PathCapacity - 1;
    std::memcpy(into, value, length);
    into[length] = '\0';
}

bool ReadFbbConf(const char *path, ConfLines &lines)
{
    static char text[256 * 1024];
    int error = 0;
    long count = ReadSmallFile(path, text, sizeof text, error);
    if (count < 0) {
        Complain("cannot read FBB's configuration ", path, ": ", ErrorText(error));
        return false;
    }
    EachLine(text, static_cast<std::size_t>(count), [&](const char *line, std::size_t length) {
        const char *equals = static_cast<const char *>(std::memchr(line, '=', length));
        if (equals == nullptr)
            return;
        std::size_t keyLength = static_cast<std::size_t>(equals - line);
        while (keyLength > 0 && IsBlank(line[keyLength - 1]))
            --keyLength;
        const char *value = equals + 1;
        std::size_t valueLength = length - static_cast<std::size_t>(value - line);
        while (valueLength > 0 && IsBlank(*value)) {
            ++value;
            --valueLength;
        }
        if (KeyIs(line, keyLength, "pg"))
            CopyValue(lines.Pg, value, valueLength);
        else if (KeyIs(line, keyLength, "data"))
            CopyValue(lines.Data, value, valueLength);
        else if (KeyIs(line, keyLength, "config"))
            CopyValue(lines.Config, value, valueLength);
    });
    if (lines.Pg[0] == '\0' || lines.Data[0] == '\0') {
        Complain(path, lines.Pg[0] == '\0' ? " has no pg line" : " has no data line",
                 ": it is not FBB's configuration");
        return false;
    }
    return true;
}

// The languages of FBB's langue.sys: its first line that is no comment
// holds their number, the lines that follow their names.
struct Languages {
    char Name[MostLanguages][LanguageNameLength + 1] = {};
    int Count = 0;
};

void ReadLanguages(const char *configFolder, Languages &languages)
{
    static char path[PathCapacity];
    path[0] = '\0';
    if (!Join(path, configFolder, "/langue.sys"))
        return;
    static char text[64 * 1024];
    int error = 0;
    long count = ReadSmallFile(path, text, sizeof text, error);
    if (count < 0)
        return;
    int wanted = -1;
    EachLine(text, static_cast<std::size_t>(count), [&](const char *line, std::size_t length) {
        if (wanted < 0) {
            wanted = 0;
            constexpr int most = MostLanguages;
            for (std::size_t at = 0; at < length && line[at] >= '0' && line[at] <= '9'; ++at)
                wanted = wanted * 10 + (line[at] - '0') > most ? most : wanted * 10 + (line[at] - '0');
            return;
        }
        if (languages.Count >= wanted)
            return;
        // A name as a caller may read it: printable ASCII only.
        char *name = languages.Name[languages.Count++];
        std::size_t kept = 0;
        for (std::size_t at = 0; at < length && kept < LanguageNameLength; ++at) {
            if (line[at] > ' ' && line[at] < 0x7F && line[at] != '$' && line[at] != '%' && line[at] != '&')
                name[kept++] = line[at];
        }
        name[kept] = '\0';
    });
}

void NumberText(int number, char *text)
{
    char digits[8];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + number % 10);
        number /= 10;
    } while (number != 0);
    for (int at = 0; at < count; ++at)
        text[at] = digits[count - 1 - at];
    text[count] = '\0';
}

void BuildConfiguration(const Request &request, const char *systemDir, const char *name, Builder &out)
{
    bool section = request.Work == Job::Section;
    Line(out, "# ", name, section ? ": a section display, made by bbspg-new" : ": a command relay, made by bbspg-new");
    if (section) {
        Line(out, "# SystemDir: the folder of the BBS's user file INF.SYS, with its closing \"", Separator, "\"");
        Line(out, systemDir);
    } else {
        Line(out, "# SystemDir: not used by a command relay");
        Line(out, ".", Separator);
    }
    // Every folder with the system's own separator, as its sysops write it.
    Line(out, "# SubProgramDir: the folder of sub-programs, with its closing \"", Separator, "\"; this PG starts none");
    Line(out, ".", Separator);
    if (section) {
        Line(out, "# RunMode 1: show the caller the section of the text for their language");
        Line(out, "1");
        Line(out, "# EndOption 0: back to the BBS prompt afterwards");
    } else {
        Line(out, "# RunMode 2: send the lines of the command file to the BBS as commands");
        Line(out, "2");
        Line(out, "# EndOption 0: end with status 3, so that the BBS runs them");
    }
    Line(out, "0");
    if (request.Except != nullptr) {
        Line(out, "# CALL   ACTION ENDOPTION TEXT: Action 1 gives this caller the line of text");
        static char call[8];
        std::size_t length = std::strlen(request.Except);
        for (std::size_t at = 0; at <= length; ++at) {
            char c = request.Except[at];
            call[at] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        }
        Add(out, call);
        Add(out, "       ", 7 - length);
        Line(out, "1      0         A text of its own for you: the sysop edits it in ", name, ".CFG");
    }
    Line(out, "----- the end of the exception lines: nothing below is read");
}

void BuildSectionText(const Request &request, const char *configFolder, const char *fileName, Builder &out)
{
    static Languages languages;
    languages = {};
    if (request.Host == HostKind::Fbb)
        ReadLanguages(configFolder, languages);
    if (languages.Count > 0)
        Line(out, "Sections of ", fileName, ", one for each language of FBB's langue.sys and one for every other "
                                            "caller; lines before the first header are never shown.");
    else
        Line(out, "The section of ", fileName, " for every caller; lines before the first header are never shown.");
    // The highest numbers first: a selector matches every number that
    // begins with it, so a shorter number in front would take the longer.
    for (int language = languages.Count; language >= 1; --language) {
        char number[8];
        NumberText(language, number);
        Line(out, "@@ ", number);
        Line(out, "Welcome to the BBS (", languages.Name[language - 1], ").");
        Line(out, "This is section ", number, ": edit it for your callers.");
    }
    Line(out, "@@ @@");
    Line(out, "Welcome to the BBS.");
    Line(out, "This is the section for every other caller: edit it for your callers.");
}

void BuildCommandFile(Builder &out)
{
    // FBB's and LinBPQ's list of the latest messages: it leaves the
    // caller connected.
    Line(out, "L");
}

// The part behind the last separator of a path.
const char *LastPart(const char *path)
{
    const char *slash = std::strrchr(path, Separator[0]);
    return slash == nullptr ? path : slash + 1;
}

bool AddFile(Plan &plan, const char *folder, const char *name, const char *extension, PlannedFile *&file)
{
    file = &plan.Files[plan.FileCount++];
    file->Path[0] = '\0';
    return (Join(file->Path, folder, Separator, name) && Join(file->Path, extension)) || TooLong(folder);
}

}  // namespace

bool MakePlan(const Request &request, Plan &plan)
{
    static char own[PathCapacity];
    if (!OwnFolder(own, sizeof own)) {
        Complain("cannot tell the folder of bbspg-new itself, where bbspg stands");
        return false;
    }
    if (!Join(plan.Program, own, Separator, ProgramFile) || !Join(plan.Checker, own, Separator, CheckerFile))
        return TooLong(own);
    if (!SomethingAt(plan.Program)) {
        Complain("no program ", plan.Program, PlacesWords);
        return false;
    }
    static char linkName[PathCapacity];
    linkName[0] = '\0';
    (void)Join(linkName, request.Name);
    static char systemDir[PathCapacity];
    systemDir[0] = '\0';
    static char configFolder[PathCapacity];
    configFolder[0] = '\0';
    if (request.Host == HostKind::Fbb) {
        static ConfLines lines;
        lines = {};
        if (!ReadFbbConf(request.FbbConf != nullptr ? request.FbbConf : DefaultFbbConf, lines))
            return false;
        (void)Join(plan.ProgramFolder, lines.Pg);
        (void)Join(systemDir, lines.Data);
        (void)Join(configFolder, lines.Config[0] != '\0' ? lines.Config : DefaultFbbConfig);
        // FBB starts the program by its name in lower case.
        for (char *at = linkName; *at != '\0'; ++at) {
            if (*at >= 'A' && *at <= 'Z')
                *at = static_cast<char>(*at - 'A' + 'a');
        }
        (void)Join(plan.CheckFolder, plan.ProgramFolder);
        (void)Join(plan.CheckName, linkName);
    } else {
        // LinBPQ and BPQ32 start a PG from the folder PG of their base
        // folder, and run in the base folder, where the check runs too. It
        // is taken in full, since LinBPQ takes a relative SystemDir from
        // there.
        char *base = plan.BaseFolder;
        if (!FullPath(request.Folder) && (!CurrentFolder(base, sizeof plan.BaseFolder) || !Join(base, Separator))) {
            Complain("cannot tell the working folder, to give the base folder in full");
            return false;
        }
        if (!Join(base, request.Folder) || !Join(plan.ProgramFolder, base, Separator, "PG"))
            return TooLong(request.Folder);
        if (!FolderAt(base)) {
            Complain("no folder ", base, ": --folder gives the base folder that the BBS runs in");
            return false;
        }
        (void)Join(systemDir, plan.ProgramFolder);
        (void)Join(plan.CheckFolder, base);
        if (request.Host == HostKind::Linbpq)
            (void)Join(plan.CheckName, plan.ProgramFolder, Separator, linkName);
        else
            (void)Join(plan.CheckName, "PG", Separator, linkName);
        (void)Join(plan.CheckName, ProgramExtension);
    }
    std::size_t dirLength = std::strlen(systemDir);
    if ((dirLength == 0 || systemDir[dirLength - 1] != Separator[0]) && !Join(systemDir, Separator))
        return TooLong(systemDir);
    plan.MakeProgramFolder = request.Host != HostKind::Fbb && !FolderAt(plan.ProgramFolder);
    if (request.Host == HostKind::Fbb && !FolderAt(plan.ProgramFolder)) {
        Complain("no folder ", plan.ProgramFolder, ", which the pg line of FBB's configuration names");
        return false;
    }
    if (!Join(plan.Link, plan.ProgramFolder, Separator, linkName) || !Join(plan.Link, ProgramExtension))
        return TooLong(plan.ProgramFolder);

    PlannedFile *file = nullptr;
    if (!AddFile(plan, plan.ProgramFolder, linkName, ".CFG", file))
        return false;
    Builder configuration{*file};
    BuildConfiguration(request, systemDir, linkName, configuration);
    if (!AddFile(plan, plan.ProgramFolder, linkName, request.Work == Job::Section ? ".TXT" : ".CMD", file))
        return false;
    Builder second{*file};
    if (request.Work == Job::Section)
        BuildSectionText(request, configFolder, LastPart(file->Path), second);
    else
        BuildCommandFile(second);
    if (request.Work == Job::Section && request.Host != HostKind::Fbb) {
        // LinBPQ and BPQ32 keep no user file and pass every caller record
        // 0: one record of the first language, which the section for
        // every caller shows.
        if (!AddFile(plan, plan.ProgramFolder, "INF", ".SYS", file))
            return false;
        file->Shared = true;
        file->Length = NarrowRecordSize;
    }
    return true;
}
