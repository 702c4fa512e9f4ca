#pragma once

#include <QString>
#include <QStringList>

// Where a file of the mod lives, for readers that never write: "./" + mod + "/" + relative
// for a mod under the working directory (as the game has always opened them), the plain
// join for a mod found elsewhere (an installed one, or one a tool was given by full path).
QString modFilePath(const QString &modDirectory, const QString &relativePath);

// Finds the directory a mod name from the command line means. A directory of that name under
// the working directory (or any path the user typed that is a directory) is taken as it
// stands, so a game started in a folder with its mod keeps working as before. Otherwise a plain
// relative name (no absolute path, no "..") is looked up in each of `searchRoots` in turn; the
// first that holds it wins and is returned as a full path. A name found nowhere is returned
// unchanged, and every file opened in it then fails with its own message.
QString findModDirectory(const QString &name, const QStringList &searchRoots);

// The roots a mod name is looked up in, in order: the user's mods ($XDG_DATA_HOME/orvane,
// ~/.local/share/orvane by default), the installed ones (<programs>/../share/orvane) and the
// programs' own directory (the build tree keeps the default mod beside the programs).
QStringList modSearchRoots(const QString &programDirectory);

// A data folder of a program other than a mod (the model editor's "data"): the working
// directory's when it has one, else beside the programs, else the installed one. Returns the
// path to open, "./" + name when none exists (so the usual failures name the usual place).
QString findDataDirectory(const QString &name, const QString &programDirectory);

// The one rule for every file a program keeps for the player: settings, snapshots, maps from
// the map editor, replays. A mod the player may write keeps them inside it, as always; an
// installed, read-only mod never changes, and they go to the player's copy of the mod instead:
// $XDG_DATA_HOME/orvane/<mod>/ for files (~/.local/share/orvane/<mod>), and
// $XDG_CONFIG_HOME/orvane/<mod>/config.xml for the settings (~/.config/orvane/<mod>).
//
//     ModPaths paths(world.modDirectory);
//     const QString file = paths.writable(QStringLiteral("replay/") + name); // write here (atomically)
//     const QString open = paths.readable(QStringLiteral("replay/") + name); // read from here
//
// `relative` is a name below the mod ("snapshot/x.png", "map/new.ovm"); callers keep it safe
// (isSafeRelativeName) when it comes from outside.
class ModPaths {
public:
    explicit ModPaths(const QString &modDirectory);

    // The mod's own file, as readers open it (modFilePath).
    QString inMod(const QString &relative) const;
    // The player's copy of the mod: $XDG_DATA_HOME/orvane/<mod name>.
    QString userCopy() const;
    // The player's copy first, when the file exists there, then the mod's.
    QString readable(const QString &relative) const;
    // Where to write the file: the mod's when its directory takes a file (tried by writing one,
    // since permissions say nothing for root), otherwise the player's copy. The parent
    // directories of the returned path are made; a mod directory that does not exist at all
    // stays the answer, so writing there fails as it always did.
    QString writable(const QString &relative) const;
    // Both directories that may hold files under `relative` (a directory such as "map"): the
    // player's copy first when it differs from the mod, then the mod.
    QStringList readableDirectories(const QString &relative) const;

    // The settings file: read and written inside the mod while the mod takes files, otherwise
    // $XDG_CONFIG_HOME/orvane/<mod name>/config.xml.
    QString configFile() const;
    // The settings file to read: configFile(); for a read-only mod whose player has no saved
    // settings yet, the mod's own config.xml (its maker's defaults) when it has one.
    QString readableConfigFile() const;
    // True when the settings live outside the mod (so the game says where, once).
    bool configOutsideMod() const;

    // The name under which the player's copies are kept: the mod directory's own name.
    QString modName() const;

private:
    // Whether the directory holding `relative` inside the mod (the nearest one that exists)
    // takes a new file.
    bool modTakesFile(const QString &relative) const;

    QString modDirectory;
    QString dataHome;
    QString configHome;
};

// $XDG_DATA_HOME and $XDG_CONFIG_HOME with their defaults under the home directory; a value
// that is not an absolute path is ignored, as the XDG rules say.
QString xdgDataHome();
QString xdgConfigHome();
