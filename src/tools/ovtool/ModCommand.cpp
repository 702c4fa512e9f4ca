#include "tools/ovtool/Commands.h"

int modCommand(const QStringList &)
{
    return commandNotAvailable("mod");
}
