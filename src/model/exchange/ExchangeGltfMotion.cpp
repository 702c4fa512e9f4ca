// Motions into a written glTF or GLB file as weight animations of its morph targets.
#include "model/exchange/ExchangeGltfMotion.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtEndian>

#include <algorithm>

namespace {

constexpr quint32 kGlbMagic = 0x46546C67;     // "glTF"
constexpr quint32 kGlbJsonChunk = 0x4E4F534A; // "JSON"
constexpr int kFloat = 5126;

// Four bytes a value, little-endian on whatever machine this runs, as glTF buffers require.
QByteArray floats(const std::vector<float> &values)
{
    QByteArray bytes(qsizetype(values.size() * 4), Qt::Uninitialized);
    for (size_t i = 0; i < values.size(); ++i)
        qToLittleEndian(values[i], bytes.data() + i * 4);
    return bytes;
}

// The animations into the document; their data goes into a buffer of its own, inline.
void addTracks(QJsonObject &root, const std::vector<GltfMorphTrack> &tracks)
{
    // These arrays are copies, so they are edited here and stored back into root at the end; a key
    // the document lacks starts as an empty array.
    QJsonArray buffers = root.value("buffers").toArray();
    QJsonArray views = root.value("bufferViews").toArray();
    QJsonArray accessors = root.value("accessors").toArray();
    QJsonArray animations = root.value("animations").toArray();
    const QJsonArray nodes = root.value("nodes").toArray();
    QByteArray data;
    // Appends one view and one accessor and returns the accessor's index. Offsets stay multiples
    // of four because only whole floats go in: 3 times fill bytes 0 to 11, and their weights for 2
    // targets start at 12 and take 24.
    auto accessor = [&](const std::vector<float> &values, bool bounds) {
        const qsizetype offset = data.size();
        data += floats(values);
        // buffers.size() is the index the new buffer gets when it is appended after the loop, so
        // nothing else may join that array before then.
        views.append(
            QJsonObject{{"buffer", buffers.size()}, {"byteOffset", offset}, {"byteLength", data.size() - offset}});
        QJsonObject a{{"bufferView", views.size() - 1},
                      {"componentType", kFloat},
                      {"count", qint64(values.size())},
                      {"type", "SCALAR"}};
        // glTF demands min and max on an animation's input times; the weights go without.
        if (bounds && !values.empty()) {
            a["min"] = QJsonArray{*std::min_element(values.begin(), values.end())};
            a["max"] = QJsonArray{*std::max_element(values.begin(), values.end())};
        }
        accessors.append(a);
        return accessors.size() - 1;
    };
    for (const GltfMorphTrack &track : tracks) {
        const qsizetype input = accessor(track.times, true);
        const qsizetype output = accessor(track.weights, false);
        QJsonArray channels;
        // Channels address nodes by index, so each name is looked up. The first node of that name
        // with a mesh is taken; a name without one adds no channel.
        for (const QString &name : track.nodes)
            for (qsizetype n = 0; n < nodes.size(); ++n) {
                const QJsonObject node = nodes[n].toObject();
                if (node.value("name").toString() == name && node.contains("mesh")) {
                    channels.append(
                        QJsonObject{{"sampler", 0}, {"target", QJsonObject{{"node", n}, {"path", "weights"}}}});
                    break;
                }
            }
        const QJsonArray samplers{QJsonObject{{"input", input}, {"output", output}, {"interpolation", "STEP"}}};
        animations.append(QJsonObject{{"name", track.motion}, {"channels", channels}, {"samplers", samplers}});
    }
    // Appended last so that existing buffer indices hold; in a GLB the first buffer, when it has
    // no uri, stands for the binary chunk.
    buffers.append(
        QJsonObject{{"byteLength", data.size()},
                    {"uri", QString::fromLatin1("data:application/octet-stream;base64," + data.toBase64())}});
    root["buffers"] = buffers;
    root["bufferViews"] = views;
    root["accessors"] = accessors;
    root["animations"] = animations;
}

QByteArray padded(QByteArray bytes, char with)
{
    while (bytes.size() % 4)
        bytes += with;
    return bytes;
}

} // namespace

// Reads the whole file, extends its JSON and writes it back under the same name. With no tracks
// the file is not touched, and each return of false sets error.
bool addGltfMorphTracks(const QString &file, bool binary, const std::vector<GltfMorphTrack> &tracks, QString &error)
{
    if (tracks.empty())
        return true;
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("cannot read back %1").arg(file);
        return false;
    }
    const QByteArray bytes = in.readAll();
    in.close();
    QByteArray json = bytes;
    QByteArray rest;
    if (binary) {
        // Header (magic, version, length), then the JSON chunk (length, type, data), then the rest.
        if (bytes.size() < 20 || qFromLittleEndian<quint32>(bytes.constData()) != kGlbMagic
            || qFromLittleEndian<quint32>(bytes.constData() + 16) != kGlbJsonChunk) {
            error = QStringLiteral("%1 is no GLB file").arg(file);
            return false;
        }
        const quint32 length = qFromLittleEndian<quint32>(bytes.constData() + 12);
        // Checked before it is used for cutting: a file of 100 bytes has room for at most 80 bytes
        // of JSON.
        if (length > quint32(bytes.size() - 20)) {
            error = QStringLiteral("%1 is no GLB file").arg(file);
            return false;
        }
        json = bytes.mid(20, length);
        // Kept byte for byte. Offsets into the binary chunk count from that chunk's own start, so
        // they stay right when the JSON grows.
        rest = bytes.mid(20 + length);
    }
    QJsonParseError parse;
    QJsonDocument document = QJsonDocument::fromJson(json.trimmed(), &parse);
    if (!document.isObject()) {
        error = QStringLiteral("%1: %2").arg(file, parse.errorString());
        return false;
    }
    QJsonObject root = document.object();
    addTracks(root, tracks);
    QByteArray out = QJsonDocument(root).toJson(QJsonDocument::Compact);
    if (binary) {
        // GLB chunks end on a four-byte boundary, and JSON is filled up with spaces: 101 bytes
        // become 104. The lengths below must be taken after this.
        out = padded(out, ' ');
        QByteArray glb(20, '\0');
        qToLittleEndian<quint32>(kGlbMagic, glb.data());
        qToLittleEndian<quint32>(2, glb.data() + 4);
        qToLittleEndian<quint32>(quint32(20 + out.size() + rest.size()), glb.data() + 8);
        qToLittleEndian<quint32>(quint32(out.size()), glb.data() + 12);
        qToLittleEndian<quint32>(kGlbJsonChunk, glb.data() + 16);
        out = glb + out + rest;
    }
    QFile o(file);
    if (!o.open(QIODevice::WriteOnly | QIODevice::Truncate) || o.write(out) != out.size()) {
        error = QStringLiteral("cannot write %1").arg(file);
        return false;
    }
    return true;
}
