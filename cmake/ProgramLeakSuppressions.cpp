// What the leak check of the AddressSanitizer build (VEREVU_SANITIZE) leaves
// out in the program itself; the tests name their own in
// tests/support/TestEnvironment.cpp.
//
// Qt's Wayland platform (Qt 6.4) binds the compositor's globals (the
// compositor, its shared memory, the outputs' manager, ...) and never
// destroys them: they are left behind when it ends its connection as the
// program ends, on every run on a Wayland compositor. The recorded stacks of
// those blocks stop in libwayland-client, which has no frame pointers, so
// the suppression names that library. The program destroys its own objects
// of the protocol before Qt ends the connection (src/platform/windows/
// WaylandCompositor.cpp), so nothing of its own hides behind it.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libwayland-client\n";
}

// The count of what was left out is not written on standard error, which
// carries the program's own lines.
extern "C" const char* __lsan_default_options()
{
    return "print_suppressions=0";
}
