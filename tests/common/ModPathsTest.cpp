/*
 * Checks how a mod or data folder name becomes a directory, and whether the mod's own directory or
 * the player's folders are then read and written. Each test that runs builds a Folders object
 * before calling the code under test; it makes a temporary tree, points the working directory and
 * the XDG variables into it, and puts them back when destroyed. That state belongs to the whole
 * process, so these tests cannot run side by side in threads. Expected paths starting with "./"
 * are relative to the tree's work directory.
 */
#include "common/ModPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// A scratch world: a working directory, the player's data and configuration folders and an
// installed share, with the XDG variables pointing at them for the test's length.
struct Folders {
    QTemporaryDir root;
    // These initialisers run before the constructor body, so the caller's directory and variables
    // are saved before either is changed.
    QString previous = QDir::currentPath();
    QByteArray oldData = qgetenv("XDG_DATA_HOME"), oldConfig = qgetenv("XDG_CONFIG_HOME");

    Folders()
    {
        for (const char *d : {"work", "data/orvane", "config", "prefix/bin", "prefix/share/orvane"})
            QDir().mkpath(path(d));
        qputenv("XDG_DATA_HOME", QFile::encodeName(path("data")));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(path("config")));
        QDir::setCurrent(path("work"));
    }
    ~Folders()
    {
        QDir::setCurrent(previous);
        restore("XDG_DATA_HOME", oldData);
        restore("XDG_CONFIG_HOME", oldConfig);
        // A test may have made this mod read-only, and the entries of such a directory cannot be
        // deleted. Without this the temporary tree, removed when root is destroyed after this
        // body, would stay on disk. If the mod was never made, the call just fails.
        chmod(QFile::encodeName(path("prefix/share/orvane/ov")).constData(), 0755);
    }
    static void restore(const char *name, const QByteArray &value)
    {
        // A variable that was unset is saved as a null array, and setting it to an empty value
        // would not bring back that state.
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    QString path(const QString &relative) const { return root.path() + u'/' + relative; }
    void make(const QString &relative) const { QDir().mkpath(path(relative)); }
    void write(const QString &relative, const QByteArray &bytes) const
    {
        QDir().mkpath(QFileInfo(path(relative)).path());
        QFile f(path(relative));
        // A failed ASSERT_TRUE returns from this helper only; the calling test is marked as failed
        // but carries on.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QStringList roots() const { return modSearchRoots(path("prefix/bin")); }
};

} // namespace

TEST(ModPaths, NamesAreFoundInTheWorkingDirectoryThenThePlayersThenTheInstalledOnes)
{
    Folders f;
    f.make("prefix/share/orvane/ov");
    f.make("prefix/share/orvane/both");
    f.make("data/orvane/both");
    f.make("data/orvane/my mod");
    f.make("work/here");
    // Lies just above the installed root prefix/share/orvane, so joining that root with
    // "../outside" would reach it. From work, "../outside" names nothing that exists, while
    // "../prefix/share/outside" does lead here.
    f.make("prefix/share/outside");
    struct Case {
        const char *name;
        QString found;
    };
    for (const Case &c : {
             Case{"here", "here"},                                       // as the game always did
             Case{"ov", f.path("prefix/share/orvane/ov")},               // installed
             Case{"both", f.path("data/orvane/both")},                   // the player's comes first
             Case{"my mod", f.path("data/orvane/my mod")},               // words stay one name
             Case{"missing", "missing"},                                 // nowhere: unchanged
             Case{"../outside", "../outside"},                           // no climbing out of the roots
             Case{"../prefix/share/outside", "../prefix/share/outside"}, // a path typed is taken
         }) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(findModDirectory(QString::fromUtf8(c.name), f.roots()), c.found);
    }
    // A directory the user named by its full path is taken as typed.
    EXPECT_EQ(findModDirectory(f.path("prefix/share/outside"), f.roots()), f.path("prefix/share/outside"));
    // The build tree keeps the mod beside the programs.
    f.make("prefix/bin/built");
    EXPECT_EQ(findModDirectory(QStringLiteral("built"), f.roots()), f.path("prefix/bin/built"));
}

TEST(ModPaths, DataFoldersAreTheWorkingDirectorysThenBesideThenInstalled)
{
    Folders f;
    const QString bin = f.path("prefix/bin");
    // With no such folder anywhere, the working directory's path is still the answer. The folders
    // are then made from the lowest priority up, so each new one must displace the result before
    // it.
    EXPECT_EQ(findDataDirectory(QStringLiteral("data"), bin), QStringLiteral("./data"));
    f.make("prefix/share/orvane/data");
    EXPECT_EQ(findDataDirectory(QStringLiteral("data"), bin), f.path("prefix/share/orvane/data"));
    f.make("prefix/bin/data");
    EXPECT_EQ(findDataDirectory(QStringLiteral("data"), bin), f.path("prefix/bin/data"));
    f.make("work/data");
    EXPECT_EQ(findDataDirectory(QStringLiteral("data"), bin), QStringLiteral("./data"));
}

TEST(ModPaths, AWritableModKeepsEverythingInside)
{
    Folders f;
    f.make("work/ov");
    const ModPaths paths(QStringLiteral("ov"));
    EXPECT_FALSE(paths.configOutsideMod());
    EXPECT_EQ(paths.configFile(), QStringLiteral("./ov/config.xml"));
    EXPECT_EQ(paths.readableConfigFile(), QStringLiteral("./ov/config.xml"));
    EXPECT_EQ(paths.writable(QStringLiteral("snapshot/a.png")), QStringLiteral("./ov/snapshot/a.png"));
    EXPECT_TRUE(QFileInfo(f.path("work/ov/snapshot")).isDir());
    // With a trailing slash the whole of "replay" is the directory to make, whereas for
    // "snapshot/a.png" it is only the part before the last slash.
    EXPECT_EQ(QFileInfo(paths.writable(QStringLiteral("replay/"))).path(), QStringLiteral("./ov/replay"));
    EXPECT_TRUE(QFileInfo(f.path("work/ov/replay")).isDir());
    // Nothing of the player's copy is made for a writable mod.
    EXPECT_FALSE(QFileInfo::exists(f.path("data/orvane/ov")));
    EXPECT_FALSE(QFileInfo::exists(f.path("config/orvane")));

    // A file the player keeps in the copy is read before the mod's.
    EXPECT_EQ(paths.readable(QStringLiteral("map/a.ovm")), QStringLiteral("./ov/map/a.ovm"));
    // The file appears after paths was built, and the next call must already find it, so the
    // choice cannot be fixed at construction.
    f.write("data/orvane/ov/map/a.ovm", "x");
    EXPECT_EQ(paths.readable(QStringLiteral("map/a.ovm")), f.path("data/orvane/ov/map/a.ovm"));
    EXPECT_EQ(paths.readableDirectories(QStringLiteral("map")),
              (QStringList{f.path("data/orvane/ov/map"), QStringLiteral("./ov/map")}));
}

TEST(ModPaths, AReadOnlyModSendsWritesToThePlayersCopy)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root ignores directory permissions";
    Folders f;
    f.write("prefix/share/orvane/ov/config.xml", "<configs><config mist=\"0\"/></configs>");
    const QString mod = f.path("prefix/share/orvane/ov");
    // The defaults have to be written before this: mode 0555 still lets the directory be listed
    // and entered, but no entry can be added to it.
    ASSERT_EQ(chmod(QFile::encodeName(mod).constData(), 0555), 0);
    const ModPaths paths(mod);
    EXPECT_EQ(paths.modName(), QStringLiteral("ov"));
    EXPECT_TRUE(paths.configOutsideMod());
    EXPECT_EQ(paths.configFile(), f.path("config/orvane/ov/config.xml"));
    // Until the player has settings of their own, the maker's defaults are read.
    EXPECT_EQ(paths.readableConfigFile(), mod + QStringLiteral("/config.xml"));
    f.write("config/orvane/ov/config.xml", "<configs/>");
    EXPECT_EQ(paths.readableConfigFile(), f.path("config/orvane/ov/config.xml"));

    EXPECT_EQ(paths.writable(QStringLiteral("snapshot/a.png")), f.path("data/orvane/ov/snapshot/a.png"));
    EXPECT_TRUE(QFileInfo(f.path("data/orvane/ov/snapshot")).isDir());
    EXPECT_FALSE(QFileInfo::exists(mod + QStringLiteral("/snapshot")));
    EXPECT_EQ(QFileInfo(paths.writable(QStringLiteral("map/"))).path(), f.path("data/orvane/ov/map"));
    // Nothing was left behind by the write probes.
    EXPECT_EQ(QDir(mod).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("config.xml")});
}

TEST(ModPaths, AModThatDoesNotExistFailsInItsOwnName)
{
    Folders f;
    const ModPaths paths(QStringLiteral("nowhere"));
    EXPECT_EQ(paths.configFile(), QStringLiteral("./nowhere/config.xml"));
    // For a mod that exists, this call makes the parent directory. For a missing one it must make
    // nothing, neither here nor in the player's data, or a mistyped name would leave an empty mod
    // behind.
    EXPECT_EQ(paths.writable(QStringLiteral("snapshot/a.png")), QStringLiteral("./nowhere/snapshot/a.png"));
    EXPECT_FALSE(QFileInfo::exists(f.path("work/nowhere")));
    EXPECT_FALSE(QFileInfo::exists(f.path("data/orvane/nowhere")));
}

TEST(ModPaths, RelativeXdgValuesAreIgnored)
{
    Folders f;
    // Folders has already saved both variables, so its destructor undoes these changes. One value
    // is relative and the other empty, and both must give the default under the home directory.
    qputenv("XDG_DATA_HOME", "relative/data");
    qputenv("XDG_CONFIG_HOME", "");
    EXPECT_EQ(xdgDataHome(), QDir::homePath() + QStringLiteral("/.local/share"));
    EXPECT_EQ(xdgConfigHome(), QDir::homePath() + QStringLiteral("/.config"));
}
