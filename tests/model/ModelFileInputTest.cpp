#include "model/ModelFileInput.h"

#include <QtEndian>

#include <gtest/gtest.h>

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
