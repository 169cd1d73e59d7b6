#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <span>

class Window7;

// The main window's form as data: one row per control in creation order,
// and the table of event bindings in the form's order.
namespace window7form {

struct ControlRow {
    const char* cls;    // the declared class ("TAK_UI_Button"; "HTTPSocket" and "Timer" for the non-visual ones)
    const char* name;
    const char* parent; // "" for the window
    int page;           // TabPanelIndex: page of MainPagePanel plus one, 0 for none
    int left;
    int top;
    int width;
    int height;
    const char* locks;  // locked edges: L, T, R, B
    int tabIndex;
    int textSize;       // labels and text fields: pixels, 0 for the default
    const char* values; // "key=value;..." for what differs from the class's form defaults
};

struct Binding {
    const char* control;
    const char* event;
    void (*bind)(Window7& window);
};

std::span<const ControlRow> controls();
std::span<const Binding> bindings();
// The runs of rows each creation step makes: (first row, row count).
struct Step {
    int first;
    int count;
};
std::span<const Step> creationSteps();

// The window's own declared values, in blob order.
QByteArray windowBlob();

// The blob of a row: every declared property of its class, with the row's
// geometry, locks, parent, page and values over the class's form defaults.
QByteArray blobOfRow(const ControlRow& row);

} // namespace window7form
