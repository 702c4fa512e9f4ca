#pragma once

#include <QString>

// The default mod that the normal build writes beside the programs.
inline QString builtMod()
{
    return qEnvironmentVariable("OV_BUILD_DIR") + QStringLiteral("/ov");
}
