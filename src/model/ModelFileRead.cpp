#include "model/ModelFile.h"

#include "common/ModelStream.h"

#include <QFile>

namespace {

// Reads the sections after the magic into the document. Every count is checked against the
// bytes left before its records are taken, and every number against the lists, so a fault
// stops the read before anything inconsistent enters the document.
class ModelReader {
public:
    ModelReader(ModelStreamReader &in, CMyModel &model, qint32 magic, ModelReadMode mode)
        : m_in(in), m_model(model), m_magic(magic), m_game(mode == ModelReadMode::Game),
          m_vertexBase(model.vertexCount()), m_surfaceBase(model.surfaceCount()), m_materialBase(model.materialCount())
    {}

    bool run();
    QString error;

private:
    bool fail(const QString &why)
    {
        error = why;
        return false;
    }
    bool count(const char *what, qint32 &n);
    bool vertexNumber(qint32 n, int &out) const { return inRange(n, m_vertices, m_vertexBase, out); }
    bool surfaceNumber(qint32 n, int &out) const { return inRange(n, m_surfaces, m_surfaceBase, out); }
    bool materialNumber(qint32 n, int &out) const
    {
        if (n == -1) {
            out = -1;
            return true;
        }
        return inRange(n, m_materials, m_materialBase, out);
    }
    static bool inRange(qint32 n, qint32 count, int base, int &out)
    {
        if (n < 0 || n >= count)
            return false;
        out = n + base;
        return true;
    }

    bool readVertices();
    bool readSurfaces();
    bool readGroups();
    bool readMaterials();
    bool readMotions();
    bool readFrame(CMyFrame &frame);

    ModelStreamReader &m_in;
    CMyModel &m_model;
    const qint32 m_magic;
    const bool m_game;
    const int m_vertexBase;
    const int m_surfaceBase;
    const int m_materialBase;
    qint32 m_vertices = 0, m_surfaces = 0, m_groups = 0, m_materials = 0, m_motions = 0;
};

bool ModelReader::count(const char *what, qint32 &n)
{
    if (!m_in.has(4))
        return fail(QStringLiteral("the file ends inside its counts"));
    n = m_in.int32();
    if (n < 0)
        return fail(QStringLiteral("negative %1 count %2").arg(QLatin1String(what)).arg(n));
    return true;
}

bool ModelReader::run()
{
    if (!count("vertex", m_vertices) || !count("surface", m_surfaces))
        return false;
    if (m_magic >= 4087 && !count("group", m_groups))
        return false;
    if (m_magic >= 4088 && !count("material", m_materials))
        return false;
    if (m_magic >= 4090 && !count("motion", m_motions))
        return false;
    return readVertices() && readSurfaces() && readGroups() && readMaterials() && readMotions();
}

bool ModelReader::readVertices()
{
    if (!m_in.has(qint64(m_vertices) * 12))
        return fail(QStringLiteral("%1 vertices do not fit in the file").arg(m_vertices));
    // Only now, with the count known to fit in the file, is room made for it.
    m_model.reserveVertices(m_vertices);
    const char *v = m_in.take(qint64(m_vertices) * 12);
    for (qint32 i = 0; i < m_vertices; ++i, v += 12)
        m_model.addVertex(ModelStreamReader::float32At(v), ModelStreamReader::float32At(v + 4),
                          ModelStreamReader::float32At(v + 8));
    return true;
}

bool ModelReader::readSurfaces()
{
    // The older layouts carry a colour word and a spare float per corner, which are dropped.
    const bool perCornerExtras = m_magic <= 4088;
    const bool hasMaterial = m_magic >= 4088;
    const bool hasColour = m_magic >= 4089;
    const bool hasVisible = m_magic >= 4090;
    const qint64 recordSize =
        16 + (hasMaterial ? 4 : 0) + (perCornerExtras ? 48 : 24) + (hasColour ? 16 : 0) + (hasVisible ? 4 : 0);
    if (!m_in.has(qint64(m_surfaces) * recordSize))
        return fail(QStringLiteral("%1 surfaces do not fit in the file").arg(m_surfaces));
    m_model.reserveSurfaces(m_surfaces);
    for (qint32 i = 0; i < m_surfaces; ++i) {
        int v[3];
        for (int c = 0; c < 3; ++c) {
            const qint32 n = m_in.int32();
            if (!vertexNumber(n, v[c]))
                return fail(QStringLiteral("surface %1 names vertex %2 of %3").arg(i).arg(n).arg(m_vertices));
        }
        CMySurfaceValues values;
        values.textureNumber = m_in.int32();
        if (hasMaterial) {
            const qint32 n = m_in.int32();
            if (!materialNumber(n, values.material))
                return fail(QStringLiteral("surface %1 names material %2 of %3").arg(i).arg(n).arg(m_materials));
        }
        for (int c = 0; c < 3; ++c) {
            values.uv[2 * c] = m_in.float32();
            values.uv[2 * c + 1] = m_in.float32();
            if (perCornerExtras) {
                m_in.int32();
                m_in.float32();
            }
        }
        if (hasColour) {
            values.colour.red = m_in.float32();
            values.colour.green = m_in.float32();
            values.colour.blue = m_in.float32();
            values.colour.alpha = m_in.float32();
        }
        if (hasVisible)
            values.visible = m_in.int32() != 0;
        m_model.addSurface(v[0], v[1], v[2], values);
    }
    return true;
}

bool ModelReader::readGroups()
{
    for (qint32 g = 0; g < m_groups; ++g) {
        auto group = std::make_unique<CMyGroup>();
        qint32 members = 0;
        if (!m_in.string(group->name) || !count("member", members))
            return fail(QStringLiteral("group %1 is cut short").arg(g));
        if (!m_in.has(qint64(members) * 4))
            return fail(QStringLiteral("group %1: %2 members do not fit in the file").arg(g).arg(members));
        group->members.reserve(members);
        for (qint32 i = 0; i < members; ++i) {
            const qint32 n = m_in.int32();
            int s = 0;
            if (!surfaceNumber(n, s))
                return fail(QStringLiteral("group %1 names surface %2 of %3").arg(g).arg(n).arg(m_surfaces));
            group->members.push_back(m_model.surfaces[s].get());
        }
        // The game only keeps what shades: the smoothing groups.
        if (!m_game || group->isSmoothing())
            m_model.groups.push_back(std::move(group));
    }
    return true;
}

bool ModelReader::readMaterials()
{
    for (qint32 m = 0; m < m_materials; ++m) {
        auto material = std::make_unique<CMyMaterial>();
        if (!m_in.string(material->name) || !m_in.has(17 * 4))
            return fail(QStringLiteral("material %1 is cut short").arg(m));
        for (CMyRgba *c : {&material->ambient, &material->diffuse, &material->specular, &material->emission}) {
            c->red = m_in.float32();
            c->green = m_in.float32();
            c->blue = m_in.float32();
            c->alpha = m_in.float32();
        }
        material->shininess = m_in.float32();
        if (m_game)
            material->name = QString();
        m_model.materials.push_back(std::move(material));
    }
    return true;
}

bool ModelReader::readMotions()
{
    for (qint32 m = 0; m < m_motions; ++m) {
        auto motion = std::make_unique<CMyMotion>();
        qint32 frames = 0;
        if (!m_in.string(motion->name) || !count("frame", frames) || !m_in.has(4))
            return fail(QStringLiteral("motion %1 is cut short").arg(m));
        motion->length = m_in.int32();
        // A frame record is at least its two counts and its position.
        if (!m_in.has(qint64(frames) * 12))
            return fail(QStringLiteral("motion %1: %2 frames do not fit in the file").arg(m).arg(frames));
        if (m_game)
            motion->name = QString();
        motion->frames.reserve(frames);
        for (qint32 f = 0; f < frames; ++f) {
            auto frame = std::make_unique<CMyFrame>();
            if (!readFrame(*frame))
                return fail(QStringLiteral("motion %1, frame %2: %3").arg(m).arg(f).arg(error));
            motion->frames.push_back(std::move(frame));
        }
        m_model.motions.push_back(std::move(motion));
    }
    return true;
}

bool ModelReader::readFrame(CMyFrame &frame)
{
    qint32 vertexKeys = 0, surfaceKeys = 0;
    if (!count("vertex key", vertexKeys) || !count("surface key", surfaceKeys))
        return false;
    if (!m_in.has(4))
        return fail(QStringLiteral("the file ends before the frame's position"));
    frame.position = m_in.int32();
    if (!m_in.has(qint64(vertexKeys) * 16 + qint64(surfaceKeys) * 40))
        return fail(QStringLiteral("%1 vertex keys and %2 surface keys do not fit in the file")
                        .arg(vertexKeys)
                        .arg(surfaceKeys));
    // Keys are the bulk of a file with motions: each is decoded in place from its record.
    // Keys are the bulk of a file with motions: each is decoded from its record straight into
    // its place, which the checked counts reserved. A frame that fails is dropped whole.
    const char *v = m_in.take(qint64(vertexKeys) * 16);
    frame.vertexKeys.reserve(size_t(vertexKeys));
    for (qint32 k = 0; k < vertexKeys; ++k, v += 16) {
        CMyVertexKey &key = frame.vertexKeys.emplace_back();
        key.x = ModelStreamReader::float32At(v);
        key.y = ModelStreamReader::float32At(v + 4);
        key.z = ModelStreamReader::float32At(v + 8);
        const qint32 n = ModelStreamReader::int32At(v + 12);
        if (!vertexNumber(n, key.vertexNumber))
            return fail(QStringLiteral("a vertex key names vertex %1 of %2").arg(n).arg(m_vertices));
    }
    const char *s = m_in.take(qint64(surfaceKeys) * 40);
    frame.surfaceKeys.reserve(size_t(surfaceKeys));
    for (qint32 k = 0; k < surfaceKeys; ++k, s += 40) {
        float uv[6];
        for (int i = 0; i < 6; ++i)
            uv[i] = ModelStreamReader::float32At(s + 4 * i);
        const qint32 material = ModelStreamReader::int32At(s + 28);
        const qint32 surface = ModelStreamReader::int32At(s + 32);
        int materialIndex = -1, surfaceIndex = 0;
        if (!materialNumber(material, materialIndex))
            return fail(QStringLiteral("a surface key names material %1 of %2").arg(material).arg(m_materials));
        if (!surfaceNumber(surface, surfaceIndex))
            return fail(QStringLiteral("a surface key names surface %1 of %2").arg(surface).arg(m_surfaces));
        frame.surfaceKeys.emplace_back(uv, ModelStreamReader::int32At(s + 24), materialIndex, surfaceIndex,
                                       ModelStreamReader::int32At(s + 36) != 0);
    }
    return true;
}

} // namespace

const char *modelFormatLabel(qint32 magic)
{
    static const char *const kLabels[] = {"VF6", "VF7", "VF8", "VF9", "VF10"};
    if (magic < kModelMagicOldest || magic > kModelMagicCurrent)
        return nullptr;
    return kLabels[magic - kModelMagicOldest];
}

ModelReadResult readModel(const QByteArray &bytes, CMyModel &model, ModelReadMode mode, bool reset)
{
    ModelReadResult result;
    ModelStreamReader in(bytes.constData(), bytes.size());
    if (!in.has(4)) {
        result.error = QStringLiteral("the file is too short to be a model file");
        return result;
    }
    result.magic = in.int32();
    if (mode == ModelReadMode::Game && result.magic != kModelMagicCurrent) {
        result.error =
            QStringLiteral("wrong file version %1 (the game reads only %2)").arg(result.magic).arg(kModelMagicCurrent);
        return result;
    }
    if (!modelFormatLabel(result.magic)) {
        result.error = QStringLiteral("not a model file (unknown version %1)").arg(result.magic);
        return result;
    }
    if (reset)
        model.emptyScene();
    const int firstSurface = model.surfaceCount();
    const int firstVertex = model.vertexCount();
    ModelReader reader(in, model, result.magic, mode);
    result.ok = reader.run();
    if (!result.ok) {
        result.error = QStringLiteral("invalid model file: ") + reader.error;
        // Surfaces are read before the materials they name; when the file stops in between,
        // those surfaces must not keep numbers of materials that never arrived.
        for (const auto &s : model.surfaces)
            if (s->material >= model.materialCount())
                s->material = -1;
    }
    model.refreshNormalsAfterAppend(firstSurface, firstVertex);
    return result;
}

bool readModelFileBytes(const QString &path, QByteArray &bytes, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("cannot open %1: %2").arg(path, file.errorString());
        return false;
    }
    bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

bool loadModelFile(const QString &path, CMyModel &model, ModelReadMode mode, QString *error)
{
    QByteArray bytes;
    if (!readModelFileBytes(path, bytes, error))
        return false;
    const ModelReadResult result = readModel(bytes, model, mode, true);
    if (!result.ok && error)
        *error = result.error;
    return result.ok;
}

bool loadGameModel(const QString &path, CMyModel &model, ModelMarkerTable &markers, QString *error)
{
    markers.clear();
    if (!loadModelFile(path, model, ModelReadMode::Game, error))
        return false;
    markers = deriveMarkerPoints(model);
    return true;
}
