// Marker point names shared by import and export.
#include "model/exchange/ExchangeScene.h"
#include "model/exchange/ModelExchange.h"

#include "model/ModelMarkerBases.h"

namespace {
// The highest marker number whose texture number still names one of the game's pictures.
constexpr int kLastMarker = kExchangeLastPicture - kMarkerTextureBase;
} // namespace

bool exchangeMarkerNumber(const QString &name, int &number, QString &error)
{
    number = -1;
    const QLatin1String prefix(kExchangeMarkerPrefix);
    if (!name.startsWith(prefix))
        return true;
    // Tools add their own suffixes to names they copy (".001", "-mesh").
    QString digits;
    for (int i = prefix.size(); i < name.size() && name[i].isDigit(); ++i)
        digits += name[i];
    bool ok = false;
    const int value = digits.size() <= 3 ? digits.toInt(&ok) : -1;
    if (!ok || value < 0 || value > kLastMarker) {
        error = QStringLiteral("marker \"%1\" needs a number from 0 to %2").arg(name).arg(kLastMarker);
        return false;
    }
    number = value;
    return true;
}

QString exchangeMarkerName(int number, const std::vector<int> &motions)
{
    QString name = QLatin1String(kExchangeMarkerPrefix) + QString::number(number);
    for (size_t i = 0; i < motions.size(); ++i)
        name += (i == 0 ? u'@' : u',') + QString::number(motions[i]);
    return name;
}

std::vector<int> exchangeMarkerMotions(const QString &name)
{
    std::vector<int> motions;
    const qsizetype at = name.indexOf(u'@');
    if (at < 0)
        return motions;
    // Readers that make node names unique add to the end ("@0,5_1"): only leading digits count.
    for (const QString &part : name.mid(at + 1).split(u',')) {
        qsizetype n = 0;
        while (n < part.size() && n < 6 && part[n].isDigit())
            ++n;
        if (n > 0)
            motions.push_back(part.left(n).toInt());
    }
    return motions;
}
