// Reading and writing property-list files with our store and with libplist's
// XML reader and writer, on the same generated files: a results-like file of
// about 10 MB and a matches-like file of about 133 KB. Times are wall time,
// what the user waits for, with the CPU time beside. Our store writes
// durably (written beside, flushed to the disk, renamed into place): its peer
// is libplist's text written through the same durable replacement, and
// libplist's text written plainly with fwrite shows what the durability costs.
// Then reading binary files (the matches-like file converted, and 5,000 dicts
// nested in each other) with our store against libplist's conversion to XML,
// which is what the plistutil tool does.
//
// Peak memory is measured in a child process per case (this program run
// again with --measure): the growth of the resident set over the operation,
// from /proc/self/status after resetting the high-water mark.

#include "platform/system/FileReplacement.h"
#include "plist/plist.h"

#include <benchmark/benchmark.h>
// libplist's own header has the same relative name as ours; it comes by its
// full path.
#include LIBPLIST_HEADER

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

// Handed to posix_spawn in peakMB so that the measuring child gets this process's environment.
// POSIX leaves the declaration to the program.
extern char** environ;

namespace {

// --- Generated files -------------------------------------------------------------

const char* const kTeams[] = {"ALG", "ARG", "AUS", "BEL", "BIH", "BRA", "CHI", "CIV", "CMR", "COL", "CRC", "CRO",
    "ECU", "ENG", "ESP", "FRA", "GER", "GHA", "GRE", "HON", "IRN", "ITA", "JPN", "KOR", "MEX", "NED", "NGA", "POR",
    "RUS", "SUI", "URU", "USA"};
// Indexed by e % 12 in addMatchResult, so that modulus has to follow the number of entries here.
const char* const kEvents[] = {"T1S", "GS", "YC", "IN", "OUT", "GP", "T1E", "T2S", "RC", "GA", "PK", "T2E"};
// addMatchResult walks this table with a fixed bound of 15, which has to stay within the number of
// entries.
const char* const kStats[] = {"kStatGoals", "kStatPenalty", "kStatPenaltyStage", "kStatAutoGoals", "kStatShots",
    "kStatCornersKiks", "kStatFreeKiks", "kStatChanges", "kStatOffSides", "kStatFoulsCommitted",
    "kStatFoulsSuffered", "kStatYellows", "kStatYellowsReds", "kStatReds", "kStatPossession"};

// Fills one match from its number alone, by remainders and without randomness, so the same n gives
// the same content on every run and the timings of two runs compare like with like.
void addMatchResult(plistDict& match, int n)
{
    match.SetString("Status", n % 3 == 0 ? "FINISHED" : "PLAYED");
    match.SetString("Score1", std::to_string(n % 4));
    match.SetString("Score2", std::to_string((n / 4) % 3));
    match.SetDate("Updated", plistDate{2014, 6, 12 + n % 20, 17, n % 60, 0, 0.0});
    match.SetInteger("Attendance", 40000 + n * 13);
    // Runs from 40.0 to 59.9 in steps of a tenth: n = 37 gives 43.7, and n = 200 starts again at
    // 40.0.
    match.SetDouble("Possession", 40.0 + (n % 200) / 10.0);
    // An array is added under its key before child() fetches it. Dicts, such as "Statistics"
    // below, are reached through child() alone.
    match.AddArray("Events");
    auto events = match.child("Events");
    for (int e = 0; e < 20; ++e) {
        events->AppendDict();
        // The array held e entries before the append, so index e is the dict just added.
        auto ev = events->index(e);
        ev->SetInteger("T", e % 3);
        ev->SetInteger("M", (e * 7 + n) % 90);
        ev->SetInteger("ME", e % 5 == 0 ? 2 : 0);
        // Stays within 1 to 23: e = 4 in match 10 gives 30 % 23 + 1 = 8.
        ev->SetInteger("P", (e * 5 + n) % 23 + 1);
        ev->SetString("K", kEvents[e % 12]);
        // Five of the twenty events (0, 4, 8, 12 and 16) carry the two longer strings, so the
        // event dicts differ in size.
        if (e % 4 == 0) {
            ev->SetString("U", "http://results.example/media/" + std::to_string(n) + "/" + std::to_string(e));
            ev->SetString("UT", "Highlights of the event in match " + std::to_string(n + 1));
        }
    }
    auto stats = match.child("Statistics");
    for (int s = 0; s < 15; ++s) {
        auto st = stats->child(kStats[s]);
        st->SetInteger("team1_v1", (s + n) % 11);
        st->SetInteger("team2_v1", (s * 3 + n) % 9);
        if (s < 5) {
            st->SetInteger("team1_v2", s);
            st->SetInteger("team2_v2", n % 5);
        }
    }
    for (const char* side : {"Lineup1", "Lineup2"}) {
        match.AddArray(side);
        auto lineup = match.child(side);
        for (int p = 0; p < 11; ++p) {
            lineup->AppendDict();
            auto player = lineup->index(p);
            player->SetInteger("P", p + 1);
            // Read from the left, the first true test wins: p = 0 is "GK", 1 to 4 "DF", 5 to 8
            // "MF", 9 and 10 "FW".
            player->SetString("R", p == 0 ? "GK" : p < 5 ? "DF" : p < 9 ? "MF" : "FW");
            player->SetBoolean("C", p == 3);
        }
    }
    match.SetData("Chart", "iVBORw0KGgoAAAANSUhEUgAAABAAAAAQCAYAAAAf8/9hAAAAGElEQVQ4jWNgGAWjYBSMglEwCkbBKBgFAAAAAP//AwA=");
}

// Adds matches until the saved file has at least targetBytes. The target is a lower bound: the
// size is looked at after every tenth match, so the file may run past it by up to about ten
// matches.
void makeResultsLike(const fs::path& file, std::size_t targetBytes)
{
    plist p(file);
    auto root = p.root;
    auto globals = root->child("Globals");
    globals->SetDate("ServerTime", plistDate{2014, 7, 13, 21, 0, 0, 0.0});
    globals->SetInteger("Version", 14);
    auto messages = globals->child("Messages")->child("DESKTOP")->child("FREE");
    for (int m = 0; m < 5; ++m) {
        auto msg = messages->child("msg" + std::to_string(m));
        msg->SetString("title", "Message " + std::to_string(m));
        msg->SetString("text", "A message from the results server for the users of the free edition.");
        msg->SetBoolean("enabled", m % 2 == 0);
    }
    auto standing = root->child("Standing");
    for (char g = 'A'; g <= 'H'; ++g) {
        const std::string group = std::string("G_") + g;
        standing->AddArray(group);
        auto table = standing->child(group);
        for (int t = 0; t < 4; ++t) {
            table->AppendDict();
            auto row = table->index(t);
            // Eight groups of four use each of the 32 teams once: group C, row 1, gives index 2 *
            // 4 + 1 = 9, "COL".
            row->SetString("Team", kTeams[(g - 'A') * 4 + t]);
            for (const char* k : {"MP", "MW", "MD", "ML", "GF", "GA", "PT"})
                row->SetInteger(k, (t * 3 + g) % 10);
        }
    }
    auto stage2 = root->child("TeamsStage2");
    // Makes the sixteen keys 1A, 2A, 1B, 2B up to 2H. For i = 5 the key is "2C" (1 + 5 % 2, then
    // 'A' + 5 / 2) and the team is kTeams[10], "CRC".
    for (int i = 0; i < 16; ++i)
        stage2->SetString(std::to_string(1 + i % 2) + std::string(1, static_cast<char>('A' + i / 2)), kTeams[i * 2]);
    // The remainder keeps the index inside the table: 49 to 62 become 17 to 30, so W49 is "GHA".
    for (int w = 49; w <= 62; ++w)
        stage2->SetString(std::string("W").append(std::to_string(w)), kTeams[w % 32]);
    auto results = root->child("MatchesResults");
    // There is no end condition here; the size test below is the way out.
    for (int n = 0;; ++n) {
        // Matches are dict entries under their number as text ("0", "1", ...), not elements of an
        // array, so this part of the file exercises key handling too.
        addMatchResult(*results->child(std::to_string(n)), n);
        // Each match adds about the same number of bytes; check now and then.
        if (n % 10 == 9) {
            // The size is taken from the disk, so the store has to be saved before it is asked
            // for. Each save writes a larger file than the last, which is why it is not done for
            // every match.
            p.Save();
            if (fs::file_size(file) >= targetBytes)
                break;
        }
    }
    p.Save();
}

// The built-in data have the same layout without indentation.
void makeMatchesLike(const fs::path& file)
{
    // The store's indented output goes to a neighbouring file first; the loop at the end copies it
    // without the indentation, and the neighbour is then removed.
    const fs::path indented = file.string() + ".indented";
    {
        plist p(indented);
        p.root->AddArray("Matches");
        auto list = p.root->child("Matches");
        for (int m = 0; m < 64; ++m) {
            list->AppendDict();
            auto match = list->index(m);
            // Four matches a day at hours 13, 16, 19 and 22: m = 6 falls on 12 + 6 / 4 = 13 June
            // at 13 + 2 * 3 = 19. The last day reached is the 27th, for m = 63.
            match->SetDate("Date", plistDate{2014, 6, 12 + m / 4, 13 + (m % 4) * 3, 0, 0, -3.0});
            // The first 48 matches fall six to a group, so m = 13 is in G_C; the other sixteen
            // share one stage.
            match->SetString("Stage", m < 48 ? std::string("G_") + static_cast<char>('A' + m / 6) : "R_8");
            match->SetString("Team1", m < 48 ? kTeams[(m * 5) % 32] : std::to_string(1 + m % 2) + "A");
            // The two team indexes differ by 2m + 3, which is odd, so they never meet modulo 32
            // and no team plays itself: m = 10 gives 18 ("GRE") against 9 ("COL"). From m = 48 the
            // name is a text from W49 to W62 instead.
            match->SetString("Team2", m < 48 ? kTeams[(m * 7 + 3) % 32] : std::string("W").append(std::to_string(49 + m % 14)));
            match->SetString("Location", "SAO");
            match->SetInteger("Number", m + 1);
            match->SetString("Referee", "Referee Name" + std::to_string(m));
            match->SetString("Kickoff", "17:00");
            match->SetInteger("Capacity", 60000 + m);
        }
        auto groups = p.root->child("Groups");
        for (int g = 0; g < 8; ++g) {
            const std::string key = std::string("G_") + static_cast<char>('A' + g);
            // Copies four neighbouring teams. For g = 7 the end pointer is kTeams + 32, one past
            // the last entry, which is allowed as the end of a range.
            std::vector<std::string> teams(kTeams + g * 4, kTeams + g * 4 + 4);
            groups->SetList(key, teams, 0, 3);
        }
        auto squads = p.root->child("TeamsPlayers");
        for (int t = 0; t < 32; ++t) {
            auto team = squads->child(kTeams[t]);
            team->SetString("Coach", "Coach of the national team " + std::string(kTeams[t]));
            team->AddArray("Players");
            auto players = team->child("Players");
            for (int n = 0; n < 23; ++n) {
                players->AppendDict();
                auto player = players->index(n);
                player->SetInteger("N", n + 1);
                // The number runs on across squads, so no two players share a name: t = 2, n = 4
                // gives 2 * 23 + 4 = 50.
                player->SetString("Name", "Player Name" + std::to_string(t * 23 + n) + " Surname");
                // The test for 11 comes first, so 0, 11 and 22 are "GK" whatever their remainder
                // by 3; after that 3 is "DF", 4 is "MF" and 5 is "FW".
                player->SetString("R", n % 11 == 0 ? "GK" : n % 3 == 0 ? "DF" : n % 3 == 1 ? "MF" : "FW");
            }
        }
        p.Save();
    }
    std::ifstream in(indented);
    std::ofstream out(file);
    std::string line;
    // Drops the tabs at the start of each line and keeps those further in. A line that is empty or
    // all tabs has no other character to find; it is cut at its own length, giving an empty line,
    // because substr with npos as its start would throw.
    while (std::getline(in, line))
        out << line.substr(line.find_first_not_of('\t') == std::string::npos ? line.size() : line.find_first_not_of('\t')) << '\n';
    fs::remove(indented);
}

// Returns the bytes unchanged, as the binary files need. A file that cannot be opened gives an
// empty string.
std::string readAll(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// --- The two implementations ------------------------------------------------------

struct Files {
    // Holds the generated files and the output of the write benchmarks, and is deleted as a whole
    // at the end unless the user named it.
    fs::path dir;
    fs::path results;
    fs::path matches;
    fs::path matchesBinary;
    fs::path deepBinary;
};

// One shared set of paths, filled in by main before the benchmarks run, since a benchmark receives
// only numbers as arguments. A measuring child never fills it and takes its path from the command
// line.
Files& files()
{
    static Files f;
    return f;
}

// Turns a benchmark argument into a path; the numbers have to agree with the name given in
// fileArgs.
const fs::path& fileFor(int which)
{
    return which == 0 ? files().results : files().matches;
}

// The caller owns the tree and frees it with plist_free. The result is null when the text cannot
// be parsed. The file's text lives until the return, so text and tree together count towards the
// measured peak.
plist_t libplistRead(const fs::path& file)
{
    const std::string text = readAll(file);
    plist_t tree = nullptr;
    plist_from_xml(text.data(), static_cast<uint32_t>(text.size()), &tree);
    return tree;
}

// The counterpart of fileFor for binaryFileArgs: 0 is the converted matches file, 1 the deeply
// nested one.
const fs::path& binaryFileFor(int which)
{
    return which == 0 ? files().matchesBinary : files().deepBinary;
}

// A binary file to XML text, as plistutil converts it.
std::string libplistBinaryToXml(const fs::path& file)
{
    const std::string bytes = readAll(file);
    plist_t tree = nullptr;
    plist_from_bin(bytes.data(), static_cast<uint32_t>(bytes.size()), &tree);
    std::string text;
    if (tree) {
        char* xml = nullptr;
        uint32_t length = 0;
        plist_to_xml(tree, &xml, &length);
        // The text is copied because the buffer belongs to libplist and has to go back through its
        // own free function. For a moment both copies exist, and the peak figure includes them.
        text.assign(xml, length);
        plist_to_xml_free(xml);
        plist_free(tree);
    }
    return text;
}

// Only reads the tree; it stays the caller's to free.
void writeBinary(plist_t tree, const fs::path& file)
{
    char* bin = nullptr;
    uint32_t length = 0;
    plist_to_bin(tree, &bin, &length);
    if (std::FILE* out = std::fopen(file.c_str(), "wb")) {
        std::fwrite(bin, 1, length, out);
        std::fclose(out);
    }
    plist_to_bin_free(bin);
}

// Builds a chain in which each dict holds the next under "a". With levels = 5000 there are 5,001
// dicts, counting the top one.
void makeDeepBinary(const fs::path& file, int levels)
{
    plist_t top = plist_new_dict();
    plist_dict_set_item(top, "Name", plist_new_string("deep"));
    plist_t node = top;
    for (int level = 0; level < levels; ++level) {
        plist_t child = plist_new_dict();
        // The parent takes over the child here, so freeing the top frees the whole chain, while
        // the plain pointer stays good for hanging the next level on.
        plist_dict_set_item(node, "a", child);
        node = child;
    }
    writeBinary(top, file);
    plist_free(top);
}

// Both ways share the conversion to XML and differ only in how the text reaches the disk, so the
// gap between the two write benchmarks is the cost of durability.
void libplistWrite(plist_t tree, const fs::path& file, bool durable)
{
    char* xml = nullptr;
    uint32_t length = 0;
    plist_to_xml(tree, &xml, &length);
    if (durable) {
        platform::FileReplacement replacement(file);
        // The view does not own the text, so the XML buffer is freed only after the replacement is
        // done with it.
        replacement.write(std::string_view(xml, length));
        replacement.commit();
    } else if (std::FILE* out = std::fopen(file.c_str(), "wb")) {
        std::fwrite(xml, 1, length, out);
        std::fclose(out);
    }
    plist_to_xml_free(xml);
}

// --- Peak memory ---------------------------------------------------------------

long statusKB(const char* field)
{
    std::ifstream in("/proc/self/status");
    std::string line;
    // The colon makes the whole field name match, not just the start of a longer one. The number
    // is then read past the blanks and ends before the unit: "VmRSS:   1234 kB" gives 1234.
    const std::string prefix = std::string(field) + ":";
    while (std::getline(in, line)) {
        if (line.rfind(prefix, 0) == 0)
            return std::strtol(line.c_str() + prefix.size(), nullptr, 10);
    }
    return 0;
}

// On Linux, writing 5 to clear_refs sets the high-water mark (VmHWM) back to the present resident
// size. Without it, the peak of the preparation, such as loading the file before a write, would
// count as the operation's own.
void resetPeak()
{
    // The temporary stream closes at the end of this statement, so the reset has taken place
    // before the caller reads its base figure.
    std::ofstream("/proc/self/clear_refs") << "5";
}

// Runs in the child: prints the peak growth of the resident set in KB.
int measure(const std::string& operation, const std::string& implementation, const fs::path& file)
{
    // Write cases put their output here, so the input stays as it was for the benchmarks and
    // children that still read it.
    const fs::path out = file.string() + ".measure-out";
    long grown = 0;
    // Any other name means libplist, and any operation besides the two reads means a write. In
    // each case the order is the same: reset the peak, note the resident size, run the operation,
    // read the peak.
    if (implementation == "verevu") {
        if (operation == "read" || operation == "readbinary") {
            resetPeak();
            const long base = statusKB("VmRSS");
            plist p(file);
            grown = statusKB("VmHWM") - base;
            benchmark::DoNotOptimize(p.root->count());
        } else {
            fs::copy_file(file, out, fs::copy_options::overwrite_existing);
            // Loaded before the reset, so the figure covers what saving adds and not the loaded
            // data.
            plist p(out);
            resetPeak();
            const long base = statusKB("VmRSS");
            p.Save();
            grown = statusKB("VmHWM") - base;
        }
    } else if (operation == "readbinary") {
        resetPeak();
        const long base = statusKB("VmRSS");
        const std::string xml = libplistBinaryToXml(file);
        grown = statusKB("VmHWM") - base;
        benchmark::DoNotOptimize(xml.size());
    } else {
        if (operation == "read") {
            resetPeak();
            const long base = statusKB("VmRSS");
            plist_t tree = libplistRead(file);
            grown = statusKB("VmHWM") - base;
            plist_free(tree);
        } else {
            plist_t tree = libplistRead(file);
            resetPeak();
            const long base = statusKB("VmRSS");
            // Durable, to match what the store's Save is compared with; peakMB is asked for
            // libplist writes only in the durable benchmark.
            libplistWrite(tree, out, true);
            grown = statusKB("VmHWM") - base;
            plist_free(tree);
        }
    }
    std::error_code ec;
    // Read cases leave no such file, and the error code overload keeps that from throwing.
    fs::remove(out, ec);
    // The only thing the child prints: the parent takes its whole output as this number.
    std::printf("%ld\n", grown);
    return 0;
}

// The peak growth of one case, measured once in a child process.
double peakMB(const std::string& operation, const std::string& implementation, const fs::path& file)
{
    // The benchmark library may call a benchmark function several times while it settles the
    // number of iterations; the cache keeps that from starting a child each time.
    static std::map<std::string, double> cache;
    const std::string key = operation + implementation + file.string();
    if (auto it = cache.find(key); it != cache.end())
        return it->second;
    // This program again, with the case as arguments; its output is the figure.
    const std::string self = fs::canonical("/proc/self/exe").string();
    // Five arguments, the count main tests for. The strings have to outlive the spawn, because
    // argv holds pointers into them.
    std::vector<std::string> args = {self, "--measure", operation, implementation, file.string()};
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    // Stays -1 when no figure could be had, which sets a failed measurement apart from a growth of
    // 0.
    double mb = -1;
    int fds[2];
    if (::pipe(fds) != 0)
        return mb;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard output becomes the pipe's write end, and it closes the read end, which
    // only the parent uses.
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    pid_t pid = 0;
    const bool started = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    std::string output;
    char buffer[256];
    // Reading ends when no write end is open any more, that is, when the child exits; this is why
    // the parent closed its own write end first. The loop is skipped if the child did not start.
    for (ssize_t got; started && (got = ::read(fds[0], buffer, sizeof buffer)) > 0;)
        output.append(buffer, static_cast<std::size_t>(got));
    ::close(fds[0]);
    if (started) {
        // Waited for after the pipe is drained, so the child cannot be stuck on a full pipe while
        // the parent waits for it. Collecting it also keeps it from staying behind as a zombie.
        int status = 0;
        ::waitpid(pid, &status, 0);
        // The child reports KB: 20480 becomes 20 MB.
        if (!output.empty())
            mb = std::strtod(output.c_str(), nullptr) / 1024.0;
    }
    // A failed child is remembered as -1 too and is not tried again.
    cache[key] = mb;
    return mb;
}

// --- Benchmarks ------------------------------------------------------------------

void BM_Read_Verevu(benchmark::State& state)
{
    const fs::path& file = fileFor(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // The store is built and destroyed in each iteration, so releasing the data is timed, as
        // plist_free is in the libplist benchmark.
        plist p(file);
        benchmark::DoNotOptimize(p.root->count());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(fs::file_size(file)));
    // Asked for after the timed loop, so the child's run does not enter the times.
    state.counters["peak_MB"] = peakMB("read", "verevu", file);
}

void BM_Read_Libplist(benchmark::State& state)
{
    const fs::path& file = fileFor(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        plist_t tree = libplistRead(file);
        benchmark::DoNotOptimize(tree);
        plist_free(tree);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(fs::file_size(file)));
    state.counters["peak_MB"] = peakMB("read", "libplist", file);
}

void BM_Write_Verevu_Durable(benchmark::State& state)
{
    const fs::path& file = fileFor(static_cast<int>(state.range(0)));
    const fs::path out = files().dir / "out-verevu.xml";
    fs::copy_file(file, out, fs::copy_options::overwrite_existing);
    // Loaded once outside the loop, so the iterations time saving alone, and onto the copy rather
    // than the shared input.
    plist p(out);
    for (auto _ : state)
        p.Save();
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(fs::file_size(out)));
    state.counters["peak_MB"] = peakMB("write", "verevu", file);
}

void writeWithLibplist(benchmark::State& state, bool durable)
{
    const fs::path& file = fileFor(static_cast<int>(state.range(0)));
    const fs::path out = files().dir / "out-libplist.xml";
    plist_t tree = libplistRead(file);
    for (auto _ : state)
        libplistWrite(tree, out, durable);
    plist_free(tree);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(fs::file_size(out)));
    // The child measures libplist's write the durable way only, so the plain variant shows no peak
    // rather than one that belongs to the other.
    if (durable)
        state.counters["peak_MB"] = peakMB("write", "libplist", file);
}

void BM_Write_Libplist_Durable(benchmark::State& state)
{
    writeWithLibplist(state, true);
}

void BM_Write_Libplist_Plain(benchmark::State& state)
{
    writeWithLibplist(state, false);
}

// The argument's name spells out which number stands for which file. Real time is used because
// waiting for the disk does not show in CPU time.
void fileArgs(benchmark::internal::Benchmark* b)
{
    b->ArgName("results10MB_0_matches133KB_1")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
}

// Binary files: our store converts in process, refuses what is nested past
// its bound before converting, and writes the XML copy beside the file.
void BM_ReadBinary_Verevu(benchmark::State& state)
{
    const fs::path& file = binaryFileFor(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        plist p(file);
        benchmark::DoNotOptimize(p.root->count());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(fs::file_size(file)));
    state.counters["peak_MB"] = peakMB("readbinary", "verevu", file);
}

void BM_ReadBinary_Libplist(benchmark::State& state)
{
    // Each iteration covers reading the file, parsing it and producing the XML text, which is
    // discarded once its size is taken.
    const fs::path& file = binaryFileFor(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(libplistBinaryToXml(file).size());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(fs::file_size(file)));
    state.counters["peak_MB"] = peakMB("readbinary", "libplist", file);
}

void binaryFileArgs(benchmark::internal::Benchmark* b)
{
    b->ArgName("matchesBinary_0_deep5000_1")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
}

// Registration runs before main, when no file exists yet. That is why the functions look their
// paths up when they run and the arguments are plain numbers.
BENCHMARK(BM_Read_Verevu)->Apply(fileArgs);
BENCHMARK(BM_Read_Libplist)->Apply(fileArgs);
BENCHMARK(BM_Write_Verevu_Durable)->Apply(fileArgs);
BENCHMARK(BM_Write_Libplist_Durable)->Apply(fileArgs);
BENCHMARK(BM_Write_Libplist_Plain)->Apply(fileArgs);
BENCHMARK(BM_ReadBinary_Verevu)->Apply(binaryFileArgs);
BENCHMARK(BM_ReadBinary_Libplist)->Apply(binaryFileArgs);

// Both readers must see the same data, or the figures compare nothing.
void checkSameData(const fs::path& file, const char* top)
{
    // Compares the number of entries under one top-level key, not the values. A difference, or an
    // error in our store, is printed as MISMATCH and the run goes on.
    plist ours(file);
    plist_t theirs = libplistRead(file);
    plist_t node = theirs ? plist_dict_get_item(theirs, top) : nullptr;
    // The key may hold a dict or an array, which libplist counts with different functions. An
    // unreadable file or a missing key counts as 0.
    const uint32_t theirCount = !node ? 0
        : plist_get_node_type(node) == PLIST_DICT ? plist_dict_get_size(node)
                                                    : plist_array_get_size(node);
    const int ourCount = ours.root->child(top)->count();
    std::printf("%s: %ju bytes, %s has %d entries (libplist: %u)%s\n", file.filename().c_str(),
        static_cast<uintmax_t>(fs::file_size(file)), top, ourCount, theirCount,
        ourCount == static_cast<int>(theirCount) && !ours.error() ? "" : "  MISMATCH");
    plist_free(theirs);
}

} // namespace

int main(int argc, char** argv)
{
    // Tested before anything else: a measuring child must not generate files of its own, and
    // nothing but its figure may reach the output the parent reads.
    if (argc == 5 && std::string(argv[1]) == "--measure")
        return measure(argv[2], argv[3], argv[4]);

    // VEREVU_BENCH_PLIST_DIR keeps the generated files there (for profiling).
    const char* keep = std::getenv("VEREVU_BENCH_PLIST_DIR");
    // mkdtemp replaces the six X in place, so after the call this string is the name of the new
    // directory.
    std::string pattern = (fs::temp_directory_path() / "verevu-bench-plist-XXXXXX").string();
    if (keep)
        fs::create_directories(keep);
    else if (!::mkdtemp(pattern.data()))
        return 1;
    files().dir = keep ? fs::path(keep) : fs::path(pattern);
    files().results = files().dir / "results.xml";
    files().matches = files().dir / "matches.xml";
    makeResultsLike(files().results, 10u * 1024u * 1024u);
    makeMatchesLike(files().matches);
    // Converted from the XML file by libplist, so the XML file has to exist first, and both
    // formats hold the same data.
    files().matchesBinary = files().dir / "matches.plist";
    plist_t matches = libplistRead(files().matches);
    writeBinary(matches, files().matchesBinary);
    plist_free(matches);
    files().deepBinary = files().dir / "deep.plist";
    makeDeepBinary(files().deepBinary, 5000);
    checkSameData(files().results, "MatchesResults");
    checkSameData(files().matches, "TeamsPlayers");

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // A failure to delete the directory is ignored and does not change the exit code.
    std::error_code ec;
    if (!keep)
        fs::remove_all(files().dir, ec);
    return 0;
}
