#pragma once

#include <QByteArray>

namespace form {

class ClassDecl;

// A control of a form as one row of data: what sets it apart from its
// class's form defaults.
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

// The blob of a row declared as a control of the class: every declared
// property of the class, with the row's values, and for a visual control its
// name, geometry, locks, parent, page and tab index, over the class's form
// defaults. An unnamed row leaves out the name and the control-array index.
// A value that the class does not declare or cannot read throws
// std::logic_error.
QByteArray blobOfRow(const ClassDecl& cls, const ControlRow& row, bool named = true);

} // namespace form
