// The leak check's list of known leaks in every fuzzer: the test suites'
// own (cmake/LeakSuppressions.txt), each leak named by the function of the
// system library that makes the block, never by the library, so that a
// leak of the program's own code made through such a library is reported.
// Matching a function needs the whole stack of the allocation: a fuzzer
// that reaches those libraries records it (fast_unwind_on_malloc=0 in its
// own options); with the quick walk, which stops at the first library
// built without frame pointers, such a leak is reported, never hidden.
//
// VEREVU_FUZZ_GMIME_LEAKS (the mail link's fuzzer) adds the one leak that
// no function can name. GMime 3.2, reading addresses strictly as the mail
// module asks, loses two blocks of its own (129 bytes: a string of 128 and
// one of 1) on some malformed lists: a ">" right after a word ("a>"), a ","
// within an address in angle brackets ("<a@b,c>"), an address right before
// one in angle brackets ("a@b<c@d>"). They are made in its static
// functions, which carry no names, behind internet_address_list_parse,
// which calls them last and so leaves no frame. This fuzzer hands the
// program every such list, so it leaves out what GMime's module makes:
// there, a leak of the program's own made through GMime goes unreported,
// which the suites do not leave out (tests/sanitizer/LeakThroughGMime.cpp).
extern "C" const char* __lsan_default_suppressions()
{
    return
#include "sanitizer/LeakSuppressions.inc"
#ifdef VEREVU_FUZZ_GMIME_LEAKS
        "leak:libgmime-3.0.so\n"
#endif
        ;
}
