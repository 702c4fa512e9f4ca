#pragma once

#include <QByteArray>
#include <QString>

// Replaces a file in one step: the data goes to a temporary file beside it, which is
// renamed over the target only when everything was written. A failure leaves the old file.
bool writeFileAtomically(const QString &path, const QByteArray &data);
