// vokt-host: plays the host program for Stats.dll. It loads the plug-in,
// prepares a working folder as the host's (its "Plugins" folder, optionally a
// "Vokt2.ini"), reads a contest log (Cabrillo, ADIF or the replay format of
// simple_log.h), resolves the calls, and replays the log through the
// plug-in's exports, printing the results and the summary -- or, with
// "report", writes the post-contest report page (report/contest_report.h),
// for one log or two compared (report/comparison.h).
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <vector>

#if defined(_WIN32)
#include <direct.h>
#include <fcntl.h>
#include <io.h>
// The three folder calls under one name for both platforms; the POSIX mkdir also takes permission
// bits, given as 0777.
#define MakeDir(p) _mkdir(p)
#define ChangeDir(p) _chdir(p)
#define CurrentDir(b, n) _getcwd(b, n)
static const char kSeparator = '\\';
#else
#include <sys/stat.h>
#include <unistd.h>
#define MakeDir(p) mkdir(p, 0777)
#define ChangeDir(p) chdir(p)
#define CurrentDir(b, n) getcwd(b, n)
static const char kSeparator = '/';
#endif

#include "host/adif_reader.h"
#include "host/cabrillo_reader.h"
#include "host/cty_resolver.h"
#include "report/comparison.h"
#include "platform/text_file.h"
#include "testhost/dialog_answerer.h"
#include "testhost/replay.h"
#include "testhost/simple_log.h"
#if defined(_WIN32)
#include "testhost/windows_session.h"
#endif

namespace {

// The Windows-only options appear in the text only in Windows builds, where they are also parsed.
const char* const kUsage =
    "usage: vokt-host replay LOG [options]\n"
    "       vokt-host report LOG [--compare OTHER] [--html FILE] [--json JFILE] [--workdir DIR] [--cty PATH]\n"
    "                      [--start D] [--end D] [--plugin PATH]\n"
    "                      write the post-contest report page of the log (or of the two logs compared)\n"
    "                      to FILE, and its figures as JSON to JFILE\n"
    "  LOG                 a Cabrillo log (.cbr, .log), an ADIF log (.adi) or a replay log (.txt)\n"
    "  --html              ask for the summary as HTML\n"
    "  --each              print the result of every QSO\n"
    "  --plugin PATH       the plug-in to load (default: Stats.dll beside this program)\n"
    "  --workdir DIR       the host's working folder (default: the current folder)\n"
    "  --host-version V    write a Vokt2.ini with the line Vokt=V into the working folder\n"
    "  --cty PATH          the country file (default /usr/share/hamradio-files/cty.dat)\n"
    "  --start YYYY-MM-DD  contest start (00:00), --end YYYY-MM-DD contest end (00:00)\n"
    "  --cabrillo          an export run: header dialog, then the Cabrillo file\n"
    "  --answer-dialogs    press OK on the header dialog and the \"Output\" box, print the message\n"
#if defined(_WIN32)
    "  --windows SECONDS   open the plug-in's windows after the replay and keep them up that long\n"
    "                      (0: until the setup window is closed), answering the plug-in's calls\n"
    "  --frequency HZ      the frequency the host reports (default 14080000)\n"
    "  --entry CALL        the call in the host's entry field (default none)\n"
    "  --mult-hints        switch the view windows' multiplier hints on for the session\n"
    "  --screenshots DIR   open every window, write a picture of each into DIR, and end\n"
#endif
    ;

// Keeps everything up to and including the last slash or backslash, so "C:\bin\vokt-host.exe"
// gives "C:\bin\" and a bare "vokt-host" gives an empty folder, which leaves "Stats.dll" relative.
Text ProgramFolder(const char* argv0) {
    Text p = argv0 ? argv0 : "";
    size_t slash = p.find_last_of("/\\");
    return slash == Text::npos ? Text() : p.substr(0, slash + 1);
}

// A leading slash or backslash, or a colon as the second character (a drive letter), counts as
// absolute and is returned as it is. Anything else gets the current folder and the platform
// separator in front, with no normalising: "." becomes "<folder>\.". If the current folder cannot
// be read, the path stays relative.
Text Absolute(const Text& path) {
    if (path.empty()) return path;
    if (path[0] == '/' || path[0] == '\\' || (path.size() > 1 && path[1] == ':')) return path;
    char buffer[4096];
    if (!CurrentDir(buffer, sizeof buffer)) return path;
    return Text(buffer) + kSeparator + path;
}

// sscanf needs three numbers separated by dashes and ignores any trailing text. Whether the day
// exists is left to DateTime::IsValid.
bool ParseDay(const Text& text, DateTime& out) {
    int y, m, d;
    if (std::sscanf(text.c_str(), "%d-%d-%d", &y, &m, &d) != 3) return false;
    out = DateTime::FromParts(y, m, d);
    return out.IsValid();
}

// "CATEGORY-OPERATOR" -> "Category operator".
Text HeaderLabel(const Text& tag) {
    Text label = tag;
    // Dashes and underscores become spaces. Every letter after the first is lowered, and the first
    // keeps its case.
    for (size_t i = 0; i < label.size(); ++i) {
        char& c = label[i];
        if (c == '-' || c == '_') c = ' ';
        else if (i > 0 && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return label;
}

// The last component after either kind of separator, or the whole path when there is none.
Text FileNameOf(const Text& path) {
    const size_t slash = path.find_last_of("/\\");
    return slash == Text::npos ? path : path.substr(slash + 1);
}

bool EndsWithNoCase(const Text& s, const char* suffix) {
    size_t n = std::strlen(suffix);
    return s.size() >= n && EqualsNoCase(s.substr(s.size() - n), suffix);
}

// The file is truncated first. The stream is checked after close(), so an error that only shows
// when the buffer is flushed still counts as a failure.
bool WriteWhole(const Text& path, const Text& text) {
    std::ofstream file(path.c_str(), std::ios::binary | std::ios::trunc);
    file.write(text.data(), static_cast<std::streamsize>(text.size()));
    file.close();
    if (!file) std::cerr << "vokt-host: cannot write " << path << "\n";
    return static_cast<bool>(file);
}

// A log of the report: the log and its path, its start date if one was given.
struct ReportLog {
    HostLog log;
    Text path;
    DateTime givenStart = DateTime::Null();
};

// The report: each log replayed quietly through the plug-in (its summary is
// shown on the page as it gives it), then run through the engine linked into
// this program for the figures; the page of one log or of two compared, and
// the figures as JSON.
int WriteReport(PluginLibrary& library, const std::vector<ReportLog>& logs, const Text& hostFolder,
                const Text& pagePath, const Text& jsonPath) {
    std::vector<Text> summaries;
    // Every log is replayed through the plug-in before the library is unloaded. summaries[k] then
    // belongs to logs[k] in the loop below.
    for (const ReportLog& l : logs) summaries.push_back(ReplayForReport(library.Api(), l.log, hostFolder).summary);
    library.Unload();
    std::vector<ContestReport> reports;
    for (size_t k = 0; k < logs.size(); ++k) {
        ReportInput input;
        input.log = &logs[k].log;
        input.tally = TallyThroughEngine(logs[k].log);
        input.pluginSummary = summaries[k];
        input.logName = FileNameOf(logs[k].path);
        input.givenStart = logs[k].givenStart;
        // Each header pair becomes a station line with a readable label, for example
        // "CATEGORY-OPERATOR" becomes "Category operator".
        for (const auto& line : logs[k].log.header) input.station.emplace_back(HeaderLabel(line.first), line.second);
        reports.push_back(BuildReport(input));
    }
    Comparison comparison;
    // A comparison is built only for exactly two logs. Otherwise compared stays null, which
    // selects the single-log page and leaves the JSON without a comparison.
    if (reports.size() == 2) comparison = CompareLogs(reports[0], reports[1]);
    const Comparison* compared = reports.size() == 2 ? &comparison : nullptr;
    for (const ContestReport& r : reports)
        std::cout << r.log->ownCall << ": " << r.tally.totalQsos << " QSOs counted, " << r.tally.totalDupes
                  << " dupes, " << r.tally.refused << " refused, score " << r.tally.score << "\n";
    if (!pagePath.empty()) {
        const Text page = compared ? RenderComparisonHtml(comparison) : RenderReportHtml(reports[0]);
        if (!WriteWhole(pagePath, page)) return 1;
        std::cout << "report written to " << pagePath << " (" << page.size() << " bytes)\n";
    }
    if (!jsonPath.empty()) {
        // The JSON always starts from the first log's report and adds the comparison when there is
        // one.
        const Text json = ReportJson(reports[0], compared);
        if (!WriteWhole(jsonPath, json)) return 1;
        std::cout << "figures written to " << jsonPath << " (" << json.size() << " bytes)\n";
    }
    return 0;
}

// Reads a log by its content (ADIF, Cabrillo or the replay format), its
// problems reported; a Cabrillo or ADIF log has its calls resolved with the
// country file, loaded at the first need.
bool ReadLog(const Text& path, const Text& cty, CallResolver& resolver, bool& resolverLoaded, HostLog& log) {
    Text content;
    if (!ReadFileBytes(path, content)) {
        std::cerr << "vokt-host: cannot read " << path << "\n";
        return false;
    }
    std::vector<LogProblem> problems;
    bool needsResolving = true;
    bool ok;
    // The ADIF test runs first: the extension, or the end-of-header marker in either case. A
    // Cabrillo log is recognised by its start tag. Anything else is read as the replay format,
    // which needs no call resolving.
    if (EndsWithNoCase(path, ".adi") || Contains(content, "<EOH>") || Contains(content, "<eoh>")) {
        ok = ReadAdifLog(content, log, problems);
    } else if (Contains(content, "START-OF-LOG:")) {
        ok = ReadCabrilloLog(content, log, problems);
    } else {
        ok = ReadSimpleLog(content, log, problems);
        needsResolving = false;
    }
    // Problems are printed whether or not the reader succeeded.
    for (const LogProblem& p : problems) std::cerr << path << ":" << p.line << ": " << p.message << "\n";
    if (!ok) {
        std::cerr << "vokt-host: " << path << " is not a log this program reads\n";
        return false;
    }
    if (!needsResolving) return true;
    Text error;
    // resolverLoaded is shared between calls, so with two logs the country file is loaded only
    // once. A failed load ends the run before any resolving.
    if (!resolverLoaded && !resolver.Load(cty, &error)) {
        std::cerr << "vokt-host: cannot load the country file " << cty << ": " << error << "\n";
        return false;
    }
    resolverLoaded = true;
    ResolveLog(resolver, log);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
#if defined(_WIN32)
    _setmode(_fileno(stdout), _O_BINARY);  // the summary's CR LF as it is
#endif
    // The mode must be the first argument and LOG the second. Usage errors exit with 2 and run
    // failures with 1.
    const bool report = argc >= 2 && std::strcmp(argv[1], "report") == 0;
    if (argc < 3 || (!report && std::strcmp(argv[1], "replay") != 0)) {
        std::cerr << kUsage;
        return 2;
    }
    // Every path given on the command line is made absolute here, before the possible change into
    // --workdir below, so each one still names what it named from the starting folder. --workdir
    // itself stays relative to the starting folder.
    Text logPath = Absolute(argv[2]);
    Text plugin = ProgramFolder(argv[0]) + "Stats.dll";
    Text workdir, hostVersion, cty = "/usr/share/hamradio-files/cty.dat";
    DateTime start = DateTime::Null(), end = DateTime::Null();
    ReplayOptions options;
    bool answerDialogs = false;
    Text reportPath, jsonPath, comparePath;  // report: the page and the figures to write, the other log
    bool replayOnly = false;  // an option the report does not take
#if defined(_WIN32)
    WindowsOptions windows;
#endif
    // Options start after the mode and LOG.
    for (int i = 3; i < argc; ++i) {
        const Text a = argv[i];
        // Consumes the next argument as the option's value. At the end of the list it returns
        // false, and the option falls through to "bad option".
        auto value = [&](Text& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        Text v;
        // --html takes a file name in report mode but is a plain switch for a replay.
        if (a == "--html" && report && value(v)) reportPath = Absolute(v);
        else if (a == "--html" && !report) options.html = true;
        else if (a == "--json" && report && value(v)) jsonPath = Absolute(v);
        else if (a == "--compare" && report && value(v)) comparePath = Absolute(v);
        else if (a == "--each") options.eachResult = replayOnly = true;
        else if (a == "--cabrillo") options.cabrilloExport = replayOnly = true;
        else if (a == "--answer-dialogs") answerDialogs = replayOnly = true;
        else if (a == "--plugin" && value(v)) plugin = Absolute(v);
        else if (a == "--workdir" && value(v)) workdir = v;
        else if (a == "--host-version" && value(v)) hostVersion = v;
        else if (a == "--cty" && value(v)) cty = Absolute(v);
        else if (a == "--start" && value(v) && ParseDay(v, start)) {}
        else if (a == "--end" && value(v) && ParseDay(v, end)) {}
#if defined(_WIN32)
        else if (a == "--windows" && value(v)) {
            // atof turns unparsable text into 0, which the usage text gives as "until the setup
            // window is closed".
            windows.enabled = replayOnly = true;
            windows.seconds = std::atof(v.c_str());
        } else if (a == "--frequency" && value(v)) windows.frequencyHz = std::atof(v.c_str());
        else if (a == "--entry" && value(v)) windows.entry = v;
        else if (a == "--mult-hints") windows.multHints = true;
        else if (a == "--screenshots" && value(v)) {
            windows.enabled = replayOnly = true;
            windows.screenshotDir = Absolute(v);
        }
#endif
        else {
            std::cerr << "vokt-host: bad option " << a << "\n" << kUsage;
            return 2;
        }
    }

    // A report must write at least one of the page or the JSON.
    if (report && (replayOnly || (reportPath.empty() && jsonPath.empty()))) {
        std::cerr << "vokt-host: report needs --html FILE or --json JFILE and takes none of the replay's output "
                     "options\n"
                  << kUsage;
        return 2;
    }

    // --compare is parsed only in report mode, so a replay always has exactly one log.
    std::vector<ReportLog> logs(comparePath.empty() ? 1 : 2);
    logs[0].path = logPath;
    if (!comparePath.empty()) logs[1].path = comparePath;
    CallResolver resolver;
    bool resolverLoaded = false;
    for (ReportLog& l : logs)
        if (!ReadLog(l.path, cty, resolver, resolverLoaded, l.log)) return 1;
    HostLog& log = logs[0].log;
#if defined(_WIN32)
    // The entry call can be resolved only when a Cabrillo or ADIF log has loaded the country file.
    // With a replay-format log the entry's country, continent and area stay empty.
    if (resolverLoaded && !windows.entry.empty()) {
        const CallResolver::Resolution r = resolver.Resolve(windows.entry);
        windows.entryCountry = r.entityKey;
        windows.entryContinent = r.continent;
        windows.entryArea = r.areaText;
    }
#endif
    // --start and --end apply to the first log only.
    if (start.IsValid()) log.contestStart = start;
    if (end.IsValid()) log.contestEnd = end;
    for (ReportLog& l : logs) {
        l.givenStart = l.log.contestStart;  // --start, or a replay log's PERIOD
        FillContestPeriod(l.log);
    }

    // The result of MakeDir is ignored because the folder may already exist; ChangeDir decides
    // whether the run can go on.
    if (!workdir.empty()) {
        MakeDir(workdir.c_str());
        if (ChangeDir(workdir.c_str()) != 0) {
            std::cerr << "vokt-host: cannot enter " << workdir << "\n";
            return 1;
        }
    }
    // Created inside the working folder after the change into it. Failure is ignored when the
    // folder is already there.
    MakeDir("Plugins");
    if (!hostVersion.empty()) {
        TextFileWriter ini("Vokt2.ini", TextFileWriter::Mode::Truncate);
        ini.WriteLine("[Vokt]");
        ini.WriteLine("Vokt=" + hostVersion);
    }
    // The host names its working folder with one separator at the end.
    options.hostFolder = Absolute(".");  // "<folder>\."
    options.hostFolder.pop_back();       // "<folder>\"
#if defined(_WIN32)
    // Progress is shown only when stderr is a terminal, so redirected output stays free of it.
    options.progress = _isatty(_fileno(stderr)) != 0;
#else
    options.progress = isatty(fileno(stderr)) != 0;
#endif

    PluginLibrary library;
    Text error;
    if (!library.Load(plugin, &error)) {
        std::cerr << "vokt-host: " << error << "\n";
        return 1;
    }
    // The report returns here; WriteReport unloads the library itself.
    if (report) return WriteReport(library, logs, options.hostFolder, reportPath, jsonPath);
    std::ostringstream out;
#if defined(_WIN32)
    std::unique_ptr<WindowsSession> session;
    if (windows.enabled) session = std::make_unique<WindowsSession>(windows);
#endif
    DialogAnswerer answerer;
    if (answerDialogs) answerer.Start();
    // The replay writes into a string. That string is printed in one piece only after the dialog
    // answerer has stopped, followed by the answerer's transcript.
    Replay(library.Api(), log, options, out);
    answerer.Stop();
    std::cout << out.str() << answerer.Transcript() << std::flush;
    int status = 0;
#if defined(_WIN32)
    if (session) {
        Text report;
        // A failed session sets the exit status, but its report is still printed.
        if (!session->Run(library.Api(), report)) status = 1;
        std::cout << report << std::flush;
    }
#endif
    library.Unload();
    return status;
}
