#pragma once

#include <QStringList>
#include <gtest/gtest.h>

// True when `expected` appears in `lines` in this order (other lines may come between).
inline ::testing::AssertionResult inOrder(const QStringList &lines, const QStringList &expected)
{
    int at = 0;
    for (const QString &line : lines)
        if (at < expected.size() && line == expected[at])
            ++at;
    if (at == expected.size())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "missing or out of order: " << expected[at].toStdString() << "\nlog:\n"
                                         << lines.join('\n').toStdString();
}
