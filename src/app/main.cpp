/*
 * Passes the arguments on and returns the result as exit status.
 */
#include "app/CommandLine.h"

int main(int argc, char *argv[])
{
    return pastiva::CommandLine::run(argc, argv);
}
