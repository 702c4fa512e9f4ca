/*
 * Checks how AttributeRepository turns plug.xml and bullet.xml into plug and bullet records. Each
 * test writes an XML file into a temporary mod, builds a repository on its path with a recording
 * log, calls readPlugs or readBullets and then looks the records up by index. The XML must be in
 * place before the read call, and so must iconLoader where a test uses one, because icons are
 * resolved while the bullets are read.
 */
#include "ModFixture.h"

#include "data/AttributeRepository.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// A bullet element with a negative id is left out of both lists, so the same index in bullets and
// changeplugs belongs to the same element. Here id -1 with changeplug 9 disappears as a whole,
// giving {3, 5} and {-1, 7}; that -1 is for bullet 3, which names no changeplug. The muzzles
// between the bullets are counted apart and keep their own order, 0 to 3.
TEST(PlugDefinitions, BulletListsKeepOnlyRealBulletsInParallel)
{
    TempMod mod;
    mod.write("plug.xml", R"(<plugs>
        <plug name="gun" model="4" cyclemuzzle="1" maxbulletcount="30">
          <muzzle x="1"/><bullet id="3"/><muzzle y="2"/><bullet id="-1" changeplug="9"/>
          <muzzle z="3"/><bullet id="5" changeplug="7"/><muzzle a="45" b="-10" sx="1" sy="2" sz="3"/>
        </plug>
        <plug/>
    </plugs>)");
    RecordingLog log;
    AttributeRepository repo(log, mod.path());
    ASSERT_TRUE(repo.readPlugs());
    EXPECT_TRUE(log.lines.contains("<font color=white>装载插件属性</font>"));
    ASSERT_EQ(repo.plugCount(), 2);
    const PlugDefinition &p = *repo.plug(0);
    EXPECT_EQ(p.name, "gun");
    EXPECT_EQ(p.model, 4u);
    EXPECT_TRUE(p.cyclemuzzle);
    EXPECT_EQ(p.maxbulletcount, 30u);
    EXPECT_EQ(p.bullets, (std::vector<int>{3, 5}));
    EXPECT_EQ(p.changeplugs, (std::vector<int>{-1, 7}));
    ASSERT_EQ(p.muzzleCount, 4);
    EXPECT_FLOAT_EQ(p.muzzles[0]->x, 1.0f);
    EXPECT_FLOAT_EQ(p.muzzles[1]->y, 2.0f);
    EXPECT_FLOAT_EQ(p.muzzles[3]->a, 45.0f);
    EXPECT_FLOAT_EQ(p.muzzles[3]->b, -10.0f);
    EXPECT_FLOAT_EQ(p.muzzles[3]->sz, 3.0f);

    const PlugDefinition &empty = *repo.plug(1);
    EXPECT_EQ(empty.id, 1);
    EXPECT_EQ(empty.model, 0u);
    EXPECT_FLOAT_EQ(empty.radius, 2.0f);
    EXPECT_FLOAT_EQ(empty.turnrate, 0.1f);
    EXPECT_TRUE(empty.bullets.empty());
    EXPECT_EQ(empty.muzzleCount, 0);
}

TEST(BulletDefinitions, JitterIsAnIntegerAndTheOddSpellingIsRead)
{
    TempMod mod;
    mod.write("bullet.xml", R"(<bullets>
        <b jittera="2.5" jitterb="3" accerlation="0.25" acceleration="9"/>
        <b jittera="3" jitterb="-4"/>
        <b/>
    </bullets>)");
    RecordingLog log;
    AttributeRepository repo(log, mod.path());
    ASSERT_TRUE(repo.readBullets());
    ASSERT_EQ(repo.bulletCount(), 3);
    EXPECT_EQ(repo.bullet(0)->jittera, 0);
    EXPECT_EQ(repo.bullet(0)->jitterb, 3);
    EXPECT_FLOAT_EQ(repo.bullet(0)->accerlation, 0.25f);
    EXPECT_EQ(repo.bullet(1)->jittera, 3);
    EXPECT_EQ(repo.bullet(1)->jitterb, -4);
    const BulletDefinition &d = *repo.bullet(2);
    EXPECT_EQ(d.jittera, 0);
    EXPECT_FLOAT_EQ(d.accerlation, 0.0f);
    EXPECT_FLOAT_EQ(d.guidedistance, 5.0f);
    EXPECT_TRUE(d.fakebingo);
    EXPECT_TRUE(d.slowturn);
    EXPECT_EQ(d.skill, -1);
    EXPECT_EQ(d.iconFile, "");
    EXPECT_EQ(d.icon, 0u);
}

// A name with a leading .. or an absolute path gets icon 0 without a call to the loader. A plain
// name is passed on even if no such picture exists, so it is the loader that answers 0 for
// missing.png.
TEST(BulletDefinitions, IconsGoThroughTheLoaderOnlyWhenNamedAndSafe)
{
    TempMod mod;
    mod.write("interface/shell.png", "not really a picture");
    mod.write("bullet.xml", R"(<bullets>
        <b icon="shell.png"/><b icon="missing.png"/><b icon="../unit.xml"/><b icon="/etc/passwd"/><b/>
    </bullets>)");
    RecordingLog log;
    AttributeRepository repo(log, mod.path());
    // Keeps the paths in call order; the exact comparison at the end shows two calls for five
    // bullets, both with the path completed under interface/.
    QStringList asked;
    repo.iconLoader = [&](const QString &path) -> unsigned {
        asked << path;
        return QFile::exists(path) ? 42u : 0u;
    };
    ASSERT_TRUE(repo.readBullets());
    ASSERT_EQ(repo.bulletCount(), 5);
    EXPECT_EQ(repo.bullet(0)->icon, 42u);
    EXPECT_EQ(repo.bullet(0)->iconFile, "shell.png");
    EXPECT_EQ(repo.bullet(1)->icon, 0u); // missing picture: icon 0, the bullet still loads
    EXPECT_EQ(repo.bullet(1)->iconFile, "missing.png");
    EXPECT_EQ(repo.bullet(2)->icon, 0u);
    EXPECT_EQ(repo.bullet(3)->icon, 0u);
    EXPECT_EQ(asked, (QStringList{mod.file("interface/shell.png"), mod.file("interface/missing.png")}));
}

// With iconLoader unset, even an existing picture gives icon 0, the read still succeeds and the
// file name is kept.
TEST(BulletDefinitions, WithoutALoaderEveryIconIsZero)
{
    TempMod mod;
    mod.write("interface/shell.png", "x");
    mod.write("bullet.xml", R"(<bullets><b icon="shell.png"/></bullets>)");
    RecordingLog log;
    AttributeRepository repo(log, mod.path());
    ASSERT_TRUE(repo.readBullets());
    EXPECT_EQ(repo.bullet(0)->icon, 0u);
    EXPECT_EQ(repo.bullet(0)->iconFile, "shell.png");
}

} // namespace
