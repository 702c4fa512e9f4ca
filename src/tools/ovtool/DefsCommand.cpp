#include "tools/ovtool/Commands.h"

int defsCommand(const QStringList &)
{
    return commandNotAvailable("defs");
}
