/*
 * Starts the program; the result of App::run becomes the exit code.
 */
#include "app/App.h"

int main(int argc, char** argv)
{
    return App::run(argc, argv);
}
