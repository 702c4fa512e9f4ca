// An imported model onto disk: its texture folder and its model file, both or neither.
#include "model/exchange/ModelExchange.h"

#include "common/AtomicFile.h"
#include "model/ModelFile.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUuid>

namespace {

// For "ship-texture" this gives something like "ship-texture.old-1a2b3c4d"; the random digits keep
// it from clashing with a folder set aside earlier.
QString asideName(const QString &folder)
{
    return folder + QStringLiteral(".old-") + QUuid::createUuid().toString(QUuid::Id128).left(8);
}

} // namespace

bool writeImportedModel(const QString &mdrPath, CMyModel &model, const ExchangeImport &imported, QString &error)
{
    const QFileInfo target(mdrPath);
    const QString folder = textureFolderOf(target.absoluteFilePath());
    QString aside;
    bool swapped = false;
    // Without pictures this block is skipped: a texture folder already there stays as it is, and a
    // failed save has nothing to undo.
    if (!imported.pictures.empty()) {
        // Made in the target's own directory, as ".ship-texture-" plus six random characters, so
        // the later rename need not cross file systems. Returning early deletes it with its
        // contents.
        QTemporaryDir fresh(target.absolutePath() + QStringLiteral("/.") + QFileInfo(folder).fileName()
                            + QStringLiteral("-XXXXXX"));
        if (!fresh.isValid()) {
            error = QStringLiteral("%1: cannot write beside it").arg(mdrPath);
            return false;
        }
        for (const ExchangePicture &picture : imported.pictures)
            if (!writeFileAtomically(fresh.filePath(QString::number(picture.number) + QStringLiteral(".png")),
                                     picture.png)) {
                error = QStringLiteral("%1: cannot write its pictures").arg(mdrPath);
                return false;
            }
        // A rename does not replace a folder that has files in it, so the old one has to move away
        // first.
        if (QFileInfo::exists(folder)) {
            aside = asideName(folder);
            if (!QDir().rename(folder, aside)) {
                error = QStringLiteral("%1: cannot replace its texture folder").arg(mdrPath);
                return false;
            }
        }
        if (!QDir().rename(fresh.path(), folder)) {
            if (!aside.isEmpty())
                QDir().rename(aside, folder);
            error = QStringLiteral("%1: cannot write its texture folder").arg(mdrPath);
            return false;
        }
        // The folder now belongs to the model under its final name, no longer to the temporary
        // object.
        fresh.setAutoRemove(false);
        swapped = true;
    }
    QString saveError;
    if (!saveModelFile(mdrPath, model, &saveError)) {
        // An empty `aside` here means there was no earlier folder, so removing the new one is the
        // whole undo.
        if (swapped) {
            QDir(folder).removeRecursively();
            if (!aside.isEmpty())
                QDir().rename(aside, folder);
        }
        error = saveError.isEmpty() ? QStringLiteral("%1: cannot write the file").arg(mdrPath) : saveError;
        return false;
    }
    // Only now can the old folder go: until the save succeeds it is the way back.
    if (!aside.isEmpty())
        QDir(aside).removeRecursively();
    return true;
}

bool importModelFile(const QString &source, const QString &mdrPath, const ExchangeImportOptions &options,
                     QString &error)
{
    CMyModel model;
    ExchangeImport imported;
    return importScene(source, options, model, imported, error) && writeImportedModel(mdrPath, model, imported, error);
}
