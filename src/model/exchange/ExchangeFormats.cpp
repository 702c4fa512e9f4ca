// The file dialogs' format lists, from what Assimp itself reads and writes.
#include "model/exchange/ModelExchange.h"

#include <assimp/Exporter.hpp>
#include <assimp/Importer.hpp>

#include <string>

// Builds the filter strings a Qt file dialog takes by asking a fresh Assimp importer or exporter
// what it supports, so the lists follow the linked library.
QString exchangeImportFilter()
{
    Assimp::Importer importer;
    std::string list;
    importer.GetExtensionList(list);
    QString patterns = QString::fromStdString(list);
    // Assimp parts its patterns with semicolons, Qt with spaces: "*.obj;*.stl" becomes "*.obj
    // *.stl".
    patterns.replace(u';', u' ');
    return QStringLiteral("3-D models (%1);;All files (*)").arg(patterns);
}

QString exchangeExportFilter()
{
    const QStringList ours = exchangeExportExtensions();
    Assimp::Exporter exporter;
    QStringList filters;
    for (const QString &extension : ours)
        for (size_t i = 0; i < exporter.GetExportFormatCount(); ++i) {
            const aiExportFormatDesc *desc = exporter.GetExportFormatDescription(i);
            if (desc && QString::fromUtf8(desc->fileExtension) == extension) {
                filters << QStringLiteral("%1 (*.%2)").arg(QString::fromUtf8(desc->description), extension);
                // Several formats can share an extension; the first one listed gives the
                // description.
                break;
            }
        }
    return filters.join(QStringLiteral(";;"));
}
