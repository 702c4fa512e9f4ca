#include "tools/ovtool/Commands.h"

int modelCommand(const QStringList &)
{
    return commandNotAvailable("model");
}
