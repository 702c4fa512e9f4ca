#include "tools/ovtool/Commands.h"

#include <cstdio>

int commandNotAvailable(const char *what)
{
    std::fprintf(stderr, "ovtool: '%s' is not available yet in this build.\n", what);
    return 1;
}
