/*
 * Turns the benchmark's samples into rows and tables. Results gathers samples by interaction and
 * reduces them to medians and maxima, which pass as tab-separated lines through the write and read
 * functions to the two table printers. Measurement rows and growth rows can share one stream:
 * their readers tell them apart by the tag and the number of fields, so a writer and its reader
 * must change together. In measurement rows a negative figure means "not measured", from the
 * sample to the blank or dash in the table.
 */
#include "Report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <istream>
#include <ostream>
#include <sstream>

namespace windowbench {
namespace {

// The first field of a growth line. It shares its place with a measurement row's configuration, so
// no configuration may have this name: readRows would skip its rows.
constexpr const char* kGrowthTag = "growth";

// Takes its own copy because sorting reorders it. Four values 4, 1, 3, 2 sort to 1, 2, 3, 4;
// middle is 2, so the result is (2 + 3) / 2 = 2.5. With three values the middle one is returned as
// it is.
double median(std::vector<double> values)
{
    // With no values middle - 1 would wrap around, and -1 is also the mark that number and pair
    // take for "not measured".
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

double maximum(const std::vector<double>& values)
{
    return values.empty() ? -1 : *std::max_element(values.begin(), values.end());
}

// Any negative value becomes a plain "-1", so the mark reads back exactly. Others keep three
// decimals: 16.6789 is written as 16.679.
std::string number(double value)
{
    if (value < 0)
        return "-1";
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", value);
    return text;
}

// Milliseconds as a reader takes them in: two digits that matter.
std::string shown(double value)
{
    if (value < 0)
        return "";
    char text[32];
    // The decimals shrink as the value grows: 0.256 gives 0.26, 16.68 gives 16.7 and 123.4 gives
    // 123.
    if (value < 1)
        std::snprintf(text, sizeof text, "%.2f", value);
    else if (value < 100)
        std::snprintf(text, sizeof text, "%.1f", value);
    else
        std::snprintf(text, sizeof text, "%.0f", value);
    return text;
}

// Bytes a step, as a reader compares them: whole bytes, thousands apart.
std::string bytes(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", value);
    std::string digits = text;
    // The sign is not a digit, so it must not count towards a group of three; otherwise -123 would
    // become "-,123".
    const std::size_t first = digits[0] == '-' ? 1 : 0;
    // Commas go in from the right, so the positions still to come on the left do not shift. For
    // 1234567, at is 7 and a comma goes in at 4, then at is 4 and one goes in at 1, giving
    // 1,234,567.
    for (std::size_t at = digits.size(); at > first + 3; at -= 3)
        digits.insert(at - 3, 1, ',');
    return digits;
}

// A growth, which may be negative, as a field of a row.
std::string bytesField(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

// An empty field between two tabs is kept, which a row with an empty unit needs to reach its full
// count. An empty field after the last tab is dropped, but the rows written here end in a number.
std::vector<std::string> tabFields(const std::string& line)
{
    std::vector<std::string> fields;
    std::istringstream split(line);
    for (std::string field; std::getline(split, field, '\t');)
        fields.push_back(field);
    return fields;
}

// Only the median is tested for the mark, since median and maximum of the same values are both -1
// when there are none.
std::string pair(double median, double max)
{
    if (median < 0)
        return "—";
    return shown(median) + " / " + shown(max);
}

} // namespace

void Results::add(const std::string& interaction, const Sample& sample, const std::string& unit)
{
    // The order of first appearance is kept apart because the map sorts by name. The unit given
    // with an interaction's first sample stays; later ones are ignored.
    if (!m_samples.count(interaction)) {
        m_order.push_back(interaction);
        m_units[interaction] = unit;
    }
    m_samples[interaction].push_back(sample);
}

std::vector<Row> Results::rows(const std::string& configuration, const std::string& subject) const
{
    std::vector<Row> rows;
    for (const std::string& interaction : m_order) {
        const std::vector<Sample>& samples = m_samples.at(interaction);
        std::vector<double> cpu, screen, paints;
        for (const Sample& sample : samples) {
            cpu.push_back(sample.cpuMs);
            // Samples without a frame or a paint count are left out, so their -1 does not pull the
            // median down. The row's count still covers them: 20 samples, 5 of them without a
            // frame, give a count of 20 and a screen median over 15.
            if (sample.screenMs >= 0)
                screen.push_back(sample.screenMs);
            if (sample.paints >= 0)
                paints.push_back(double(sample.paints));
        }
        Row row;
        row.configuration = configuration;
        row.subject = subject;
        row.interaction = interaction;
        row.unit = m_units.at(interaction);
        row.count = int(samples.size());
        row.cpuMedian = median(cpu);
        row.cpuMax = maximum(cpu);
        row.screenMedian = median(screen);
        row.screenMax = maximum(screen);
        row.paintsMedian = median(paints);
        rows.push_back(row);
    }
    return rows;
}

void writeRows(std::ostream& out, const std::vector<Row>& rows)
{
    // Ten fields in the order readRows takes them. Nothing is escaped, so the texts must hold no
    // tab or line break.
    for (const Row& row : rows) {
        out << row.configuration << '\t' << row.subject << '\t' << row.interaction << '\t' << row.unit << '\t'
            << row.count << '\t' << number(row.cpuMedian) << '\t' << number(row.cpuMax) << '\t'
            << number(row.screenMedian) << '\t' << number(row.screenMax) << '\t' << number(row.paintsMedian)
            << '\n';
    }
}

std::vector<Row> readRows(std::istream& in)
{
    std::vector<Row> rows;
    std::string line;
    while (std::getline(in, line)) {
        const std::vector<std::string> fields = tabFields(line);
        // Other lines are passed over, so a file may mix kinds of rows. A line with ten fields
        // must have numbers from the fifth on, as stoi and stod throw on text that is not a
        // number.
        if (fields.size() != 10 || fields[0] == kGrowthTag)
            continue;
        Row row;
        row.configuration = fields[0];
        row.subject = fields[1];
        row.interaction = fields[2];
        row.unit = fields[3];
        row.count = std::stoi(fields[4]);
        row.cpuMedian = std::stod(fields[5]);
        row.cpuMax = std::stod(fields[6]);
        row.screenMedian = std::stod(fields[7]);
        row.screenMax = std::stod(fields[8]);
        row.paintsMedian = std::stod(fields[9]);
        rows.push_back(row);
    }
    return rows;
}

void printTables(std::ostream& out, const std::vector<Row>& rows)
{
    // A vector searched in turn, not a set, keeps the configurations in the order the rows came.
    std::vector<std::string> configurations;
    for (const Row& row : rows) {
        if (std::find(configurations.begin(), configurations.end(), row.configuration) == configurations.end())
            configurations.push_back(row.configuration);
    }
    for (const std::string& configuration : configurations) {
        std::vector<std::string> interactions;
        std::map<std::pair<std::string, std::string>, const Row*> byKey;
        for (const Row& row : rows) {
            if (row.configuration != configuration)
                continue;
            if (std::find(interactions.begin(), interactions.end(), row.interaction) == interactions.end())
                interactions.push_back(row.interaction);
            // Points into the caller's rows, which stay unchanged while the tables print. If
            // several runs hold the same interaction and subject, the last row wins.
            byKey[{row.interaction, row.subject}] = &row;
        }
        out << "\n" << configuration << " (ms, median / max; a frame is 16.7 ms)\n\n";
        out << "| interaction | program CPU | program on screen | paints | bare window CPU | bare window on screen |\n";
        out << "|---|---|---|---|---|---|\n";
        for (const std::string& interaction : interactions) {
            const Row* program = byKey.count({interaction, "program"}) ? byKey[{interaction, "program"}] : nullptr;
            const Row* bare = byKey.count({interaction, "bare window"}) ? byKey[{interaction, "bare window"}] : nullptr;
            // The unit comes from whichever row exists. Rows must carry one of the two subjects
            // looked up here, spelled exactly so, for any to point at a row.
            const Row* any = program ? program : bare;
            out << "| " << interaction << (any->unit.empty() ? "" : ", " + any->unit) << " | ";
            out << (program ? pair(program->cpuMedian, program->cpuMax) : "") << " | ";
            out << (program ? pair(program->screenMedian, program->screenMax) : "") << " | ";
            // Paints are whole events, so a median between two counts is rounded, halves upwards:
            // 2.5 prints as 3.
            out << (program && program->paintsMedian >= 0 ? std::to_string(std::lround(program->paintsMedian)) : "")
                << " | ";
            out << (bare ? pair(bare->cpuMedian, bare->cpuMax) : "") << " | ";
            out << (bare ? pair(bare->screenMedian, bare->screenMax) : "") << " |\n";
        }
    }
}

void writeGrowthRows(std::ostream& out, const std::vector<GrowthRow>& rows)
{
    for (const GrowthRow& row : rows) {
        // The tag and six fields. The two growths go through bytesField, not number, because a
        // negative growth is a real figure here and must not turn into -1.
        out << kGrowthTag << '\t' << row.configuration << '\t' << row.subject << '\t' << row.kind << '\t'
            << row.steps << '\t' << bytesField(row.inUsePerStep) << '\t' << bytesField(row.residentPerStep) << '\n';
    }
}

std::vector<GrowthRow> readGrowthRows(std::istream& in)
{
    std::vector<GrowthRow> rows;
    std::string line;
    while (std::getline(in, line)) {
        const std::vector<std::string> fields = tabFields(line);
        // Both tests matter: the tag names the kind of line, and the count ensures that fields 1
        // to 6 exist.
        if (fields.size() != 7 || fields[0] != kGrowthTag)
            continue;
        GrowthRow row;
        row.configuration = fields[1];
        row.subject = fields[2];
        row.kind = fields[3];
        row.steps = std::stoi(fields[4]);
        row.inUsePerStep = std::stod(fields[5]);
        row.residentPerStep = std::stod(fields[6]);
        rows.push_back(row);
    }
    return rows;
}

void printGrowthTables(std::ostream& out, const std::vector<GrowthRow>& rows)
{
    std::vector<std::string> configurations;
    for (const GrowthRow& row : rows) {
        if (std::find(configurations.begin(), configurations.end(), row.configuration) == configurations.end())
            configurations.push_back(row.configuration);
    }
    for (const std::string& configuration : configurations) {
        std::vector<std::string> kinds;
        std::map<std::pair<std::string, std::string>, const GrowthRow*> byKey;
        for (const GrowthRow& row : rows) {
            if (row.configuration != configuration)
                continue;
            if (std::find(kinds.begin(), kinds.end(), row.kind) == kinds.end())
                kinds.push_back(row.kind);
            byKey[{row.kind, row.subject}] = &row;
        }
        out << "\n" << configuration << " (memory left per step after the warm-up, bytes)\n\n";
        out << "| step | steps | program in use | program resident | bare window in use | bare window resident |\n";
        out << "|---|---|---|---|---|---|\n";
        for (const std::string& kind : kinds) {
            // Uses find rather than the map's brackets, which would add a null entry for a subject
            // that has no row.
            const auto of = [&](const char* subject) -> const GrowthRow* {
                const auto found = byKey.find({kind, subject});
                return found == byKey.end() ? nullptr : found->second;
            };
            const GrowthRow* program = of("program");
            const GrowthRow* bare = of("bare window");
            const GrowthRow* any = program ? program : bare;
            // One column serves both subjects, so the program's number of steps is shown when it
            // has a row, even if the bare window's differs.
            out << "| " << kind << " | " << any->steps << " | ";
            // A cell is blank only when the row is absent; zero and negative growths print as
            // numbers.
            out << (program ? bytes(program->inUsePerStep) : "") << " | ";
            out << (program ? bytes(program->residentPerStep) : "") << " | ";
            out << (bare ? bytes(bare->inUsePerStep) : "") << " | ";
            out << (bare ? bytes(bare->residentPerStep) : "") << " |\n";
        }
    }
}

} // namespace windowbench
