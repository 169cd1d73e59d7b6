#pragma once

#include "mainwindow/FormControlRow.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <span>

class Window7;

// The main window's form as data: one row per control in creation order,
// and the table of event bindings in the form's order.
namespace window7form {

using ControlRow = form::ControlRow;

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

// Throws std::logic_error naming the first sound button (src/sound's table)
// that is no button of the window or lacks its open or action binding
// among the given ones (the form's, when the window is built).
void checkSoundButtons(const Window7& window, std::span<const Binding> bindings);

// The window's own declared values, in blob order.
QByteArray windowBlob();

// The blob of a row of the main window (form::blobOfRow through the row's
// declared class; the filter field's carries neither name nor index).
QByteArray blobOfRow(const ControlRow& row);

} // namespace window7form
