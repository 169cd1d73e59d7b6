#pragma once

// The window benchmark's figures: the samples of each interaction, their
// rows (one per interaction, measured process and configuration) written as
// tab-separated lines, and the tables printed from the rows of several runs,
// the program beside its bare-window peer; and so the memory a long session
// left behind, per kind of step.
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

namespace windowbench {

struct Sample {
    double cpuMs = 0;    // CPU time of all the process's threads
    double screenMs = -1; // input to the frame on the screen (none: -1)
    long paints = -1;    // paint events (not counted: -1)
};

struct Row {
    std::string configuration; // "X server (Xvfb + openbox), 1280x900, 2x"
    std::string subject;       // "program" or "bare window"
    std::string interaction;
    std::string unit;          // what one sample is: "", "per step", "per second"
    int count = 0;
    double cpuMedian = 0, cpuMax = 0;
    double screenMedian = -1, screenMax = -1;
    double paintsMedian = -1;
};

class Results {
public:
    void add(const std::string& interaction, const Sample& sample, const std::string& unit = "");
    std::vector<Row> rows(const std::string& configuration, const std::string& subject) const;

private:
    std::vector<std::string> m_order;
    std::map<std::string, std::vector<Sample>> m_samples;
    std::map<std::string, std::string> m_units;
};

void writeRows(std::ostream& out, const std::vector<Row>& rows);
std::vector<Row> readRows(std::istream& in);
// One table per configuration, in the order the rows came.
void printTables(std::ostream& out, const std::vector<Row>& rows);

// What a long session of one kind of step left in memory, after a warm-up:
// the growth of malloc's bytes in use and of the resident set, per step.
struct GrowthRow {
    std::string configuration;
    std::string subject;
    std::string kind; // "page switch", ..., or "mixed session"
    int steps = 0;
    double inUsePerStep = 0;    // bytes
    double residentPerStep = 0; // bytes
};

// Written among the rows above (each line tagged "growth"), which readRows
// passes over.
void writeGrowthRows(std::ostream& out, const std::vector<GrowthRow>& rows);
std::vector<GrowthRow> readGrowthRows(std::istream& in);
// One table per configuration, the program beside its peer.
void printGrowthTables(std::ostream& out, const std::vector<GrowthRow>& rows);

} // namespace windowbench
