/*
 * Writes one file of known bytes and reads it back with readFileInParts for several lengths,
 * checking the returned count, the bytes, the file position and the error state.
 */
#include "common/ParallelRead.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

// Large enough to be read in parts, and no whole number of pages, so that the parts end
// inside a page and the last one is short.
TEST(ParallelRead, AFileReadInPartsIsTheFileAsItStands)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.bin"));
    QByteArray bytes(qsizetype(9) << 20, Qt::Uninitialized);
    // The loop below overwrites these four bytes too; they serve to make the size 9437184 + 4 =
    // 9437188, four bytes past a 4096-byte page boundary.
    bytes.append("tail", 4);
    quint32 state = 7;
    // The low byte of state would repeat every 256 bytes and hide a part read from the wrong page,
    // so the top byte is used.
    for (char &c : bytes)
        c = char((state = state * 1664525u + 1013904223u) >> 24);
    {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        ASSERT_EQ(out.write(bytes), bytes.size());
    }
    const struct {
        const char *what;
        qint64 asked;
        qint64 expected;
    } cases[] = {
        {"the whole file", bytes.size(), bytes.size()},
        {"its first bytes", bytes.size() - 5000, bytes.size() - 5000},
        {"more than the file holds", bytes.size() + 10, bytes.size()},
        {"a small file", 1000, 1000},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QFile in(path);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        std::vector<char> into(size_t(c.asked), 0);
        ASSERT_EQ(readFileInParts(in, into.data(), c.asked), c.expected);
        EXPECT_EQ(QByteArray(into.data(), qsizetype(c.expected)), bytes.left(qsizetype(c.expected)));
        EXPECT_EQ(in.pos(), c.expected);
        EXPECT_EQ(in.error(), QFileDevice::NoError);
    }
}
