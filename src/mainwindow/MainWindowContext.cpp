/*
 * Holds one process-wide pointer to the plugged-in context; plugIn replaces it without taking
 * ownership, and current throws while it is null.
 */
#include "mainwindow/MainWindowContext.h"

#include <stdexcept>

namespace {
MainWindowContext* g_context = nullptr;
} // namespace

MainWindowContext& MainWindowContext::current()
{
    if (!g_context)
        throw std::logic_error("the main windows have no context: the application has not started");
    return *g_context;
}

bool MainWindowContext::exists()
{
    return g_context != nullptr;
}

void MainWindowContext::plugIn(MainWindowContext* context)
{
    g_context = context;
}
