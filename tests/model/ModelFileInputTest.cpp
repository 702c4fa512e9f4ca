#include "model/ModelFileInput.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// Runs of every length up to several blocks of the fast path, from an unaligned start, swapped
// the fastest way and the portable way; the word after the run stays as it was.
TEST(ModelFileInput, SwapsEveryRunOfWordsBothWays)
{
    const int most = 70;
    std::vector<char> bytes(1 + 4 * most);
    for (int k = 0; k < most; ++k)
        qToBigEndian<quint32>(0x01020304u * quint32(k + 1) + quint32(k), bytes.data() + 1 + 4 * k);
    for (bool portable : {false, true}) {
        for (int count = 0; count < most; ++count) {
            SCOPED_TRACE(testing::Message() << "portable " << portable << ", count " << count);
            std::vector<quint32> words(most + 1, 0xdeadbeefu);
            ModelFileInput::swapWords(bytes.data() + 1, words.data(), count, portable);
            for (int k = 0; k < count; ++k)
                ASSERT_EQ(words[k], 0x01020304u * quint32(k + 1) + quint32(k)) << k;
            EXPECT_EQ(words[count], 0xdeadbeefu);
        }
    }
}

// Skipping within the window, past it (a file seeks) and past the end, from memory and from a
// file of several windows: the bytes after a skip are those at the position it reports.
TEST(ModelFileInput, SkipsToThePositionItReports)
{
    const qsizetype size = 5 * ModelFileInput::kMostAtOnce + 7;
    QByteArray bytes(size, '\0');
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char(i * 7 + i / 251);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bytes"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(bytes), size);
    }
    for (bool fromFile : {false, true}) {
        SCOPED_TRACE(fromFile ? "file" : "memory");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
        std::unique_ptr<ModelFileInput> in = fromFile ? std::make_unique<ModelFileInput>(file)
                                                      : std::make_unique<ModelFileInput>(bytes.constData(), size);
        const qint64 skips[] = {0, 10, 100, 3 * ModelFileInput::kMostAtOnce, ModelFileInput::kMostAtOnce / 2, 1};
        for (qint64 skip : skips) {
            const qint64 before = in->position();
            ASSERT_TRUE(in->skip(skip)) << skip;
            ASSERT_EQ(in->position(), before + skip);
            EXPECT_EQ(in->remaining(), size - in->position());
            const char *p = in->take(4);
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(QByteArray(p, 4), bytes.mid(before + skip, 4)) << skip;
        }
        EXPECT_FALSE(in->skip(in->remaining() + 1));
        EXPECT_EQ(in->remaining(), 0);
        EXPECT_EQ(in->take(1), nullptr);
    }
}
