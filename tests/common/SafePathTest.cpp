/*
 * Checks that a chosen path may be absolute, needs a name before its extension in either letter
 * case, and may not contain "..".
 */
#include "common/SafePath.h"

#include <gtest/gtest.h>

TEST(SafePath, ChosenFilesNeedANameWithTheirExtensionAndNoWayUp)
{
    struct Case {
        const char *path;
        bool safe;
    };
    for (const Case &c :
         {Case{"/home/maker/ov/map/mine.ovm", true}, Case{"./ov/map/mine.OVM", true}, Case{"mine.ovm", true},
          Case{"/home/maker/ov/map/.ovm", false}, Case{"/home/maker/ov/map/mine.png", false},
          Case{"/home/maker/../etc/mine.ovm", false}, Case{"", false}, Case{"ovm", false}}) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(isSafeChosenFile(QString::fromUtf8(c.path), QStringLiteral(".ovm")), c.safe);
    }
    // Joined from pieces because a C string, as in the table above, would end at the null
    // character.
    EXPECT_FALSE(isSafeChosenFile(QStringLiteral("a") + QChar(0) + QStringLiteral("b.ovm"), QStringLiteral(".ovm")));
}
