// The editor's File menu commands for models of other tools: the same import and export as
// `ovtool model import` and `ovtool model export`.
#include "app/modrel/FrmMain.h"

#include "model/ModelFile.h"
#include "model/exchange/ModelExchange.h"

#include <QFileInfo>

void FrmMain::fileImportModelAction_activated()
{
    const QString caption = QStringLiteral("导入其他格式");
    const QString source = askOpenName(caption, exchangeImportFilter());
    if (source.isEmpty())
        return;
    // The game reads a model and its pictures from files only, so the import is written as a
    // model file (and its texture folder) and then opened.
    const QString target = askSaveName(caption, QStringLiteral("Modrel model (*.mdr)"));
    if (target.isEmpty())
        return;
    QString error;
    if (!importModelFile(source, target, ExchangeImportOptions(), error)) {
        tell(caption, error);
        return;
    }
    if (!load(target, true)) {
        tell(caption, QStringLiteral("打开失败：") + target);
        return;
    }
    removeQuickSave();
    exchangeModelPath = target;
}

void FrmMain::fileExportModelAction_activated()
{
    const QString caption = QStringLiteral("导出成其他格式");
    const QString target = askSaveName(caption, exchangeExportFilter());
    if (target.isEmpty())
        return;
    QString error;
    const QString pictures = exchangeModelPath.isEmpty() ? QString() : textureFolderOf(exchangeModelPath);
    // A copy goes out, so that the document stays in the pose the user left it in.
    CMyModel copy;
    readModel(modelFileBytes(document), copy, ModelReadMode::Editor, true);
    if (!exportModel(copy, pictures, target, error))
        tell(caption, error);
}
