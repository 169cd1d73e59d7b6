#pragma once

// The window benchmark's figures: the samples of each interaction, their
// rows (one per interaction, measured process and configuration) written as
// tab-separated lines, and the tables printed from the rows of several runs,
// the program beside its bare-window peer.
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

} // namespace windowbench
