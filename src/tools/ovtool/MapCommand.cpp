#include "tools/ovtool/Commands.h"

int mapCommand(const QStringList &)
{
    return commandNotAvailable("map");
}
