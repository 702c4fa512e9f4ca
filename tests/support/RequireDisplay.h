#pragma once

#include <QtGlobal>

#include <gtest/gtest.h>

// The guard of every test that needs an X display, before its window or frame is made.
#define REQUIRE_DISPLAY()                                                                                              \
    do {                                                                                                               \
        if (qEnvironmentVariableIsEmpty("DISPLAY"))                                                                    \
            GTEST_SKIP() << "needs an X display";                                                                      \
    } while (0)
