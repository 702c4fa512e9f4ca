#include "model/ModelFile.h"

#include "model/ModelFileInput.h"
#include "model/ModelMarkerBases.h"

#include "common/WritePrefetch.h"

#include <QFile>

#if defined(Q_OS_UNIX)
#include <sys/stat.h>
#endif

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <optional>
#include <system_error>
#include <thread>

namespace {

float floatOf(quint32 word)
{
    float f;
    std::memcpy(&f, &word, sizeof f);
    return f;
}

// Where a second reader can take the same bytes: the data in memory, or else the file, opened
// once more.
struct ModelSource {
    const char *data = nullptr;
    qsizetype size = 0;
    QString path;
    const QFile *opened = nullptr; // the file as the first reader opened it

    // Whether `again` is the same file as the one opened first; a file replaced in between
    // (saved over, say) is not, and its bytes must not be mixed with the first one's.
    bool sameFile(const QFile &again) const
    {
#if defined(Q_OS_UNIX)
        struct stat a, b;
        return opened && ::fstat(opened->handle(), &a) == 0 && ::fstat(again.handle(), &b) == 0 && a.st_dev == b.st_dev
               && a.st_ino == b.st_ino;
#else
        return opened != nullptr;
#endif
    }
};

class MotionReadAhead;

// Reads the sections after the magic into the document. Every count is checked against the
// bytes left before its records are taken, and every number against the lists, so a fault
// stops the read before anything inconsistent enters the document.
class ModelReader {
public:
    // With `markerBases`, what each motion's base pose decides for the marker points is found
    // while its keys are decoded, one per motion read.
    ModelReader(ModelFileInput &in, CMyModel &model, qint32 magic, ModelReadMode mode,
                std::vector<ModelMarkerBase> *markerBases, const ModelSource *source)
        : m_in(in), m_model(model), m_markerBases(markerBases), m_motionsRead(&model.motions), m_source(source),
          m_magic(magic), m_game(mode == ModelReadMode::Game), m_vertexBase(model.vertexCount()),
          m_surfaceBase(model.surfaceCount()), m_materialBase(model.materialCount())
    {}
    // A reader of motions `first` to `last` (not included) alone, on its own input, with the
    // counts and numbering of `main`; it reads into its own lists and leaves the document alone.
    ModelReader(ModelFileInput &in, const ModelReader &main, qint32 first, qint32 last,
                std::vector<std::unique_ptr<CMyMotion>> &motions, std::vector<ModelMarkerBase> *markerBases,
                const std::atomic<bool> &stop)
        : m_in(in), m_model(main.m_model), m_markerBases(markerBases), m_motionsRead(&motions), m_stop(&stop),
          m_magic(main.m_magic), m_game(main.m_game), m_vertexBase(main.m_vertexBase),
          m_surfaceBase(main.m_surfaceBase), m_materialBase(main.m_materialBase), m_vertices(main.m_vertices),
          m_surfaces(main.m_surfaces), m_groups(main.m_groups), m_materials(main.m_materials),
          m_motions(main.m_motions), m_firstMotion(first), m_lastMotion(last)
    {}

    bool run();
    // Of a reader of motions alone: passes over the groups, the materials and the motions
    // before its first; false when they do not fit the data.
    bool skipToMotions();
    bool readMotions();
    bool stopped() const { return m_stop && m_stop->load(std::memory_order_relaxed); }
    // Whether the geometry was read whole and its normals computed.
    bool normalsDone = false;
    QString error;

    // A large file's motions, the bulk of it, are read on threads of their own while this one
    // reads the geometry; from this many bytes after the counts on.
    static constexpr qint64 kReadAheadFrom = qint64(1) << 20;

private:
    bool fail(const QString &why)
    {
        error = why;
        return false;
    }
    // Only a file that changed or failed while it was read ends before the bytes checked for.
    bool cutShort() { return fail(QStringLiteral("the file ends before its size")); }
    bool int32(qint32 &out)
    {
        const char *p = m_in.take(4);
        if (p)
            out = ModelFileInput::int32At(p);
        return p != nullptr;
    }
    bool count(const char *what, qint32 &n);
    bool string(QString &out);
    // Takes `count` records of `words` words, as many at a time as the input holds, and hands
    // each run to `decode(words in host order, number of its first record, records)`, which
    // returns false at a fault. The caller checked that they fit in the data.
    template <typename Decode>
    bool runs(qint32 count, int words, Decode &&decode);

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
    template <bool Material, bool CornerExtras, bool Colour, bool Visible>
    bool readSurfaceRecords();
    bool readGroups();
    bool readMaterials();
    bool readFrame(CMyFrame &frame, ModelMarkerBase *markerBase);
    std::unique_ptr<MotionReadAhead> startMotionReadAhead();
    bool finishMotions(MotionReadAhead &ahead);

    ModelFileInput &m_in;
    CMyModel &m_model;
    std::vector<ModelMarkerBase> *m_markerBases;
    std::vector<std::unique_ptr<CMyMotion>> *m_motionsRead;
    const ModelSource *m_source = nullptr;
    const std::atomic<bool> *m_stop = nullptr;
    const qint32 m_magic;
    const bool m_game;
    const int m_vertexBase;
    const int m_surfaceBase;
    const int m_materialBase;
    qint32 m_vertices = 0, m_surfaces = 0, m_groups = 0, m_materials = 0, m_motions = 0;
    qint32 m_firstMotion = 0, m_lastMotion = -1; // -1: to the last
};

// The motions of a large file, read on threads of their own (a share of the motions each)
// from inputs of their own over the same bytes, while the geometry before them is read. They
// join the document only once everything before them turned out valid, so the document and
// the first fault reported are those of a read from start to end.
class MotionReadAhead {
public:
    // One share of the motions and the thread that reads it.
    class Share {
    public:
        Share(const ModelReader &main, const ModelSource &source, qint64 groupsAt, qint32 first, qint32 last,
              bool markers, const std::atomic<bool> &stop)
            : m_thread([this, &main, &source, groupsAt, first, last, markers, &stop] {
                  run(main, source, groupsAt, first, last, markers, stop);
              })
        {}
        ~Share()
        {
            if (m_thread.joinable())
                m_thread.join();
        }
        Share(const Share &) = delete;
        Share &operator=(const Share &) = delete;

        void join() { m_thread.join(); }

        std::vector<std::unique_ptr<CMyMotion>> motions;
        std::vector<ModelMarkerBase> markerBases;
        bool ok = false;
        QString error;
        // Where the share's motions began and ended in the data; false when the thread could
        // not follow the data there (the file changed or failed).
        bool followed = false;
        qint64 startsAt = -1, endsAt = -1;

    private:
        void run(const ModelReader &main, const ModelSource &source, qint64 groupsAt, qint32 first, qint32 last,
                 bool markers, const std::atomic<bool> &stop)
        {
            try {
                QFile file;
                std::optional<ModelFileInput> in;
                if (source.data) {
                    in.emplace(source.data, source.size);
                } else {
                    file.setFileName(source.path);
                    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered) || file.isSequential()
                        || !source.sameFile(file))
                        return;
                    in.emplace(file);
                }
                ModelReader reader(*in, main, first, last, motions, markers ? &markerBases : nullptr, stop);
                if (!in->skip(groupsAt) || !reader.skipToMotions())
                    return;
                startsAt = in->position();
                ok = reader.readMotions();
                error = reader.error;
                endsAt = in->position();
                followed = file.error() == QFileDevice::NoError;
            } catch (...) {
                // Out of memory, say: the reader on the calling thread meets it again in its turn.
                followed = false;
            }
        }

        std::thread m_thread; // last, so that it starts with everything else made
    };

    MotionReadAhead(const ModelReader &main, const ModelSource &source, qint64 groupsAt, qint32 motions, bool markers)
    {
        const qint32 shares = std::min<qint32>(motions, kShares);
        try {
            for (qint32 k = 0; k < shares; ++k)
                m_shares.push_back(std::make_unique<Share>(main, source, groupsAt, motions * k / shares,
                                                           motions * (k + 1) / shares, markers, m_stop));
        } catch (...) {
            // The shares already started are not waited for to the end.
            m_stop = true;
            throw;
        }
    }
    ~MotionReadAhead()
    {
        m_stop = true;
        m_shares.clear();
    }
    MotionReadAhead(const MotionReadAhead &) = delete;
    MotionReadAhead &operator=(const MotionReadAhead &) = delete;

    // Waits for the threads. False when they could not follow the data from `motionsAt`, where
    // the geometry ended, one share after the other (the file changed or failed): the caller
    // then reads the motions itself.
    bool join(qint64 motionsAt)
    {
        for (auto &share : m_shares)
            share->join();
        qint64 at = motionsAt;
        for (const auto &share : m_shares) {
            if (!share->followed || share->startsAt != at)
                return false;
            // After a share that failed, the rest is not read.
            if (!share->ok)
                return true;
            at = share->endsAt;
        }
        return true;
    }
    const std::vector<std::unique_ptr<Share>> &shares() const { return m_shares; }

private:
    // Two shares: the second thread is what pays off on a busy machine too.
    static constexpr qint32 kShares = 2;
    std::atomic<bool> m_stop{false};
    std::vector<std::unique_ptr<Share>> m_shares;
};

std::unique_ptr<MotionReadAhead> ModelReader::startMotionReadAhead()
{
    if (!m_source || m_motions == 0 || m_magic < 4090)
        return nullptr;
    // The geometry has a size known from the counts (the surface records of this version
    // have 16 words); what follows it must be worth the threads.
    const qint64 geometry = qint64(m_vertices) * 12 + qint64(m_surfaces) * 16 * 4;
    if (!m_in.has(geometry) || m_in.remaining() - geometry < kReadAheadFrom)
        return nullptr;
    try {
        return std::make_unique<MotionReadAhead>(*this, *m_source, m_in.position() + geometry, m_motions,
                                                 m_markerBases != nullptr);
    } catch (const std::system_error &) {
        // No thread to be had (the shares started are joined): the motions are read in turn.
        return nullptr;
    }
}

bool ModelReader::finishMotions(MotionReadAhead &ahead)
{
    if (!ahead.join(m_in.position()))
        return readMotions();
    for (const auto &share : ahead.shares()) {
        for (auto &motion : share->motions)
            m_motionsRead->push_back(std::move(motion));
        if (m_markerBases)
            for (ModelMarkerBase &base : share->markerBases)
                m_markerBases->push_back(std::move(base));
        if (!share->ok)
            return fail(share->error);
    }
    return true;
}

bool ModelReader::skipToMotions()
{
    auto skipString = [this] {
        qint32 bytes = 0;
        return m_in.has(4) && int32(bytes) && (quint32(bytes) == 0xFFFFFFFFu || m_in.skip(quint32(bytes)));
    };
    auto word = [this](qint32 &out) { return m_in.has(4) && int32(out) && out >= 0; };
    for (qint32 g = 0; g < m_groups; ++g) {
        qint32 members = 0;
        if (!skipString() || !word(members) || !m_in.skip(qint64(members) * 4))
            return false;
    }
    for (qint32 m = 0; m < m_materials; ++m)
        if (!skipString() || !m_in.skip(17 * 4))
            return false;
    for (qint32 m = 0; m < m_firstMotion; ++m) {
        qint32 frames = 0, length = 0;
        if (!skipString() || !word(frames) || !m_in.has(4) || !int32(length))
            return false;
        // Every frame header takes 12 bytes, so a hostile frame count ends with the data.
        for (qint32 f = 0; f < frames; ++f) {
            qint32 vertexKeys = 0, surfaceKeys = 0, position = 0;
            if (stopped() || !word(vertexKeys) || !word(surfaceKeys) || !m_in.has(4) || !int32(position)
                || !m_in.skip(qint64(vertexKeys) * 16 + qint64(surfaceKeys) * 40))
                return false;
        }
    }
    return true;
}

bool ModelReader::count(const char *what, qint32 &n)
{
    if (!m_in.has(4) || !int32(n))
        return fail(QStringLiteral("the file ends inside its counts"));
    if (n < 0)
        return fail(QStringLiteral("negative %1 count %2").arg(QLatin1String(what)).arg(n));
    return true;
}

// A byte-length word and UTF-16 big-endian units; the length word 0xFFFFFFFF is a null string.
// False when the length word is missing, odd or longer than the rest of the data.
bool ModelReader::string(QString &out)
{
    qint32 word = 0;
    if (!m_in.has(4) || !int32(word))
        return false;
    const quint32 bytes = quint32(word);
    if (bytes == 0xFFFFFFFFu) {
        out = QString();
        return true;
    }
    if ((bytes & 1u) != 0 || !m_in.has(bytes))
        return false;
    out.resize(qsizetype(bytes / 2));
    QChar *unit = out.data();
    for (qsizetype left = qsizetype(bytes); left > 0;) {
        const qsizetype part = std::min(left, ModelFileInput::kMostAtOnce);
        const char *p = m_in.take(part);
        if (!p)
            return false;
        for (qsizetype i = 0; i < part; i += 2)
            *unit++ = QChar(qFromBigEndian<quint16>(p + i));
        left -= part;
    }
    return true;
}

template <typename Decode>
bool ModelReader::runs(qint32 count, int words, Decode &&decode)
{
    const qint64 bytes = qint64(words) * 4;
    for (qint32 first = 0; first < count;) {
        // Whole records that are at hand, else as many as one take may ask for.
        qint64 n = std::min<qint64>(m_in.buffered(), ModelFileInput::kMostAtOnce) / bytes;
        if (n == 0)
            n = ModelFileInput::kMostAtOnce / bytes;
        n = std::min<qint64>(n, count - first);
        const quint32 *w = m_in.takeWords(qsizetype(n * words));
        if (!w)
            return cutShort();
        if (!decode(w, first, qint32(n)))
            return false;
        first += qint32(n);
    }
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
    std::unique_ptr<MotionReadAhead> ahead = startMotionReadAhead();
    if (!readVertices() || !readSurfaces() || !readGroups() || !readMaterials())
        return false;
    // The normals need the geometry alone, so they are computed while the motions are read.
    m_model.refreshNormalsAfterAppend(m_surfaceBase, m_vertexBase);
    normalsDone = true;
    if (ahead)
        return finishMotions(*ahead);
    return readMotions();
}

bool ModelReader::readVertices()
{
    if (!m_in.has(qint64(m_vertices) * 12))
        return fail(QStringLiteral("%1 vertices do not fit in the file").arg(m_vertices));
    // Only now, with the count known to fit in the file, is room made for it.
    m_model.reserveVertices(m_vertices);
    return runs(m_vertices, 3, [this](const quint32 *w, qint32, qint32 n) {
        for (const quint32 *end = w + 3 * n; w != end; w += 3)
            m_model.addVertex(floatOf(w[0]), floatOf(w[1]), floatOf(w[2]));
        return true;
    });
}

// The surface records of the five versions differ in which fields they carry: the older ones
// have no material, no colour or no visible flag, and a colour word and a spare float per
// corner, which are dropped. Each layout is decoded with its own word numbers as constants.
template <bool Material, bool CornerExtras, bool Colour, bool Visible>
bool ModelReader::readSurfaceRecords()
{
    constexpr int uvAt = Material ? 5 : 4;
    constexpr int cornerWords = CornerExtras ? 4 : 2;
    constexpr int colourAt = uvAt + 3 * cornerWords;
    constexpr int visibleAt = colourAt + (Colour ? 4 : 0);
    constexpr int recordWords = visibleAt + (Visible ? 1 : 0);
    if (!m_in.has(qint64(m_surfaces) * recordWords * 4))
        return fail(QStringLiteral("%1 surfaces do not fit in the file").arg(m_surfaces));
    m_model.reserveSurfaces(m_surfaces);
    const quint32 vertices = quint32(m_vertices);
    return runs(m_surfaces, recordWords, [&](const quint32 *w, qint32 first, qint32 n) {
        for (qint32 i = first; i < first + n; ++i, w += recordWords) {
            for (int c = 0; c < 3; ++c) {
                if (w[c] >= vertices)
                    return fail(
                        QStringLiteral("surface %1 names vertex %2 of %3").arg(i).arg(qint32(w[c])).arg(m_vertices));
            }
            CMySurfaceValues values;
            values.textureNumber = qint32(w[3]);
            if (Material && !materialNumber(qint32(w[4]), values.material))
                return fail(
                    QStringLiteral("surface %1 names material %2 of %3").arg(i).arg(qint32(w[4])).arg(m_materials));
            for (int c = 0; c < 3; ++c) {
                values.uv[2 * c] = floatOf(w[uvAt + c * cornerWords]);
                values.uv[2 * c + 1] = floatOf(w[uvAt + c * cornerWords + 1]);
            }
            if (Colour)
                values.colour = CMyRgba{floatOf(w[colourAt]), floatOf(w[colourAt + 1]), floatOf(w[colourAt + 2]),
                                        floatOf(w[colourAt + 3])};
            if (Visible)
                values.visible = w[visibleAt] != 0;
            m_model.addSurface(int(w[0]) + m_vertexBase, int(w[1]) + m_vertexBase, int(w[2]) + m_vertexBase, values);
        }
        return true;
    });
}

bool ModelReader::readSurfaces()
{
    switch (m_magic) {
    case 4086:
    case 4087: return readSurfaceRecords<false, true, false, false>();
    case 4088: return readSurfaceRecords<true, true, false, false>();
    case 4089: return readSurfaceRecords<true, false, true, false>();
    default: return readSurfaceRecords<true, false, true, true>();
    }
}

bool ModelReader::readGroups()
{
    for (qint32 g = 0; g < m_groups; ++g) {
        auto group = std::make_unique<CMyGroup>();
        qint32 members = 0;
        if (!string(group->name) || !count("member", members))
            return fail(QStringLiteral("group %1 is cut short").arg(g));
        if (!m_in.has(qint64(members) * 4))
            return fail(QStringLiteral("group %1: %2 members do not fit in the file").arg(g).arg(members));
        group->members.reserve(members);
        const bool read = runs(members, 1, [&](const quint32 *w, qint32, qint32 n) {
            for (qint32 k = 0; k < n; ++k) {
                int s = 0;
                if (!surfaceNumber(qint32(w[k]), s))
                    return fail(
                        QStringLiteral("group %1 names surface %2 of %3").arg(g).arg(qint32(w[k])).arg(m_surfaces));
                group->members.push_back(m_model.surfaces[s].get());
            }
            return true;
        });
        if (!read)
            return false;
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
        const char *p = nullptr;
        if (!string(material->name) || !m_in.has(17 * 4) || !(p = m_in.take(17 * 4)))
            return fail(QStringLiteral("material %1 is cut short").arg(m));
        for (CMyRgba *c : {&material->ambient, &material->diffuse, &material->specular, &material->emission}) {
            c->red = ModelFileInput::float32At(p);
            c->green = ModelFileInput::float32At(p + 4);
            c->blue = ModelFileInput::float32At(p + 8);
            c->alpha = ModelFileInput::float32At(p + 12);
            p += 16;
        }
        material->shininess = ModelFileInput::float32At(p);
        if (m_game)
            material->name = QString();
        m_model.materials.push_back(std::move(material));
    }
    return true;
}

bool ModelReader::readMotions()
{
    const qint32 last = m_lastMotion < 0 ? m_motions : m_lastMotion;
    for (qint32 m = m_firstMotion; m < last; ++m) {
        auto motion = std::make_unique<CMyMotion>();
        qint32 frames = 0;
        if (!string(motion->name) || !count("frame", frames) || !m_in.has(4) || !int32(motion->length))
            return fail(QStringLiteral("motion %1 is cut short").arg(m));
        // A frame record is at least its two counts and its position.
        if (!m_in.has(qint64(frames) * 12))
            return fail(QStringLiteral("motion %1: %2 frames do not fit in the file").arg(m).arg(frames));
        if (m_game)
            motion->name = QString();
        motion->frames.reserve(frames);
        ModelMarkerBase *markerBase = m_markerBases ? &m_markerBases->emplace_back() : nullptr;
        for (qint32 f = 0; f < frames; ++f) {
            // A reader ahead stops as soon as what comes before the motions has failed.
            if (stopped())
                return fail(QStringLiteral("stopped"));
            auto frame = std::make_unique<CMyFrame>();
            if (!readFrame(*frame, f == 0 ? markerBase : nullptr))
                return fail(QStringLiteral("motion %1, frame %2: %3").arg(m).arg(f).arg(error));
            motion->frames.push_back(std::move(frame));
        }
        m_motionsRead->push_back(std::move(motion));
    }
    return true;
}

bool ModelReader::readFrame(CMyFrame &frame, ModelMarkerBase *markerBase)
{
    qint32 vertexKeys = 0, surfaceKeys = 0;
    if (!count("vertex key", vertexKeys) || !count("surface key", surfaceKeys))
        return false;
    if (!m_in.has(4) || !int32(frame.position))
        return fail(QStringLiteral("the file ends before the frame's position"));
    if (!m_in.has(qint64(vertexKeys) * 16 + qint64(surfaceKeys) * 40))
        return fail(QStringLiteral("%1 vertex keys and %2 surface keys do not fit in the file")
                        .arg(vertexKeys)
                        .arg(surfaceKeys));
    // Keys are the bulk of a file with motions: each is made once, from its record, with the
    // bounds at hand, into room reserved for the count (which fits in the data) rather than
    // made as a default first and written over. A frame that fails is dropped whole.
    const quint32 vertices = quint32(m_vertices), surfaces = quint32(m_surfaces), materials = quint32(m_materials);
    const int vertexBase = m_vertexBase, surfaceBase = m_surfaceBase, materialBase = m_materialBase;
    frame.vertexKeys.reserve(size_t(vertexKeys));
    const bool vertexKeysRead = runs(vertexKeys, 4, [&](const quint32 *w, qint32 first, qint32 n) {
        for (qint32 k = first; k < first + n; ++k, w += 4) {
            if (w[3] >= vertices)
                return fail(QStringLiteral("a vertex key names vertex %1 of %2").arg(qint32(w[3])).arg(m_vertices));
            prefetchForWrite(frame.vertexKeys.data() + k);
            const CMyVertexKey &key = frame.vertexKeys.emplace_back(
                CMyVertexKey{floatOf(w[0]), floatOf(w[1]), floatOf(w[2]), int(w[3]) + vertexBase});
            if (markerBase)
                markerBase->addVertexKey(key, size_t(k));
        }
        return true;
    });
    if (!vertexKeysRead)
        return false;
    frame.surfaceKeys.reserve(size_t(surfaceKeys));
    const int surfaceCount = m_surfaceBase + m_surfaces;
    return runs(surfaceKeys, 10, [&](const quint32 *w, qint32 first, qint32 n) {
        for (qint32 k = first; k < first + n; ++k, w += 10) {
            const quint32 material = w[7], surface = w[8];
            if (material >= materials && material != quint32(-1))
                return fail(
                    QStringLiteral("a surface key names material %1 of %2").arg(qint32(material)).arg(m_materials));
            if (surface >= surfaces)
                return fail(
                    QStringLiteral("a surface key names surface %1 of %2").arg(qint32(surface)).arg(m_surfaces));
            prefetchForWrite(frame.surfaceKeys.data() + k);
            float uv[6];
            std::memcpy(uv, w, sizeof uv);
            const CMySurfaceKey &key = frame.surfaceKeys.emplace_back(
                uv, qint32(w[6]), material == quint32(-1) ? -1 : int(material) + materialBase,
                int(surface) + surfaceBase, w[9] != 0);
            if (markerBase)
                markerBase->addSurfaceKey(key, size_t(k), surfaceCount);
        }
        return true;
    });
}

// The version check, then the sections; what the document holds afterwards is as readModel
// describes.
ModelReadResult readModelFrom(ModelFileInput &in, CMyModel &model, ModelReadMode mode, bool reset,
                              std::vector<ModelMarkerBase> *markerBases, const ModelSource &source)
{
    ModelReadResult result;
    const char *magic = in.has(4) ? in.take(4) : nullptr;
    if (!magic) {
        result.error = QStringLiteral("the file is too short to be a model file");
        return result;
    }
    result.magic = ModelFileInput::int32At(magic);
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
    ModelReader reader(in, model, result.magic, mode, markerBases, &source);
    result.ok = reader.run();
    if (!result.ok) {
        result.error = QStringLiteral("invalid model file: ") + reader.error;
        // Surfaces are read before the materials they name; when the file stops in between,
        // those surfaces must not keep numbers of materials that never arrived.
        for (const auto &s : model.surfaces)
            if (s->material >= model.materialCount())
                s->material = -1;
    }
    if (!reader.normalsDone)
        model.refreshNormalsAfterAppend(firstSurface, firstVertex);
    return result;
}

ModelReadResult readModelFileWith(const QString &path, CMyModel &model, ModelReadMode mode, bool reset,
                                  std::vector<ModelMarkerBase> *markerBases)
{
    QFile file(path);
    ModelReadResult result;
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        result.error = QStringLiteral("cannot open %1: %2").arg(path, file.errorString());
        return result;
    }
    // A pipe or a device has no size to bound the counts by, so it is read whole first.
    if (file.isSequential()) {
        const QByteArray bytes = file.readAll();
        if (file.error() != QFileDevice::NoError) {
            result.error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
            return result;
        }
        ModelFileInput in(bytes.constData(), bytes.size());
        return readModelFrom(in, model, mode, reset, markerBases,
                             ModelSource{bytes.constData(), bytes.size(), {}, nullptr});
    }
    ModelFileInput in(file);
    result = readModelFrom(in, model, mode, reset, markerBases, ModelSource{nullptr, 0, path, &file});
    // A file that shrank while it was read has failed as one cut short; one the system could
    // not read says so.
    if (file.error() != QFileDevice::NoError) {
        result.ok = false;
        result.error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
    }
    return result;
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
    ModelFileInput in(bytes.constData(), bytes.size());
    return readModelFrom(in, model, mode, reset, nullptr, ModelSource{bytes.constData(), bytes.size(), {}, nullptr});
}

ModelReadResult readModelFile(const QString &path, CMyModel &model, ModelReadMode mode, bool reset)
{
    return readModelFileWith(path, model, mode, reset, nullptr);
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
    const ModelReadResult result = readModelFile(path, model, mode, true);
    if (!result.ok && error)
        *error = result.error;
    return result.ok;
}

ModelReadResult readGameModelFile(const QString &path, CMyModel &model, ModelMarkerTable &markers)
{
    markers.clear();
    std::vector<ModelMarkerBase> bases;
    const ModelReadResult result = readModelFileWith(path, model, ModelReadMode::Game, true, &bases);
    if (result.ok)
        markers = markerPointsFrom(model, bases);
    return result;
}

bool loadGameModel(const QString &path, CMyModel &model, ModelMarkerTable &markers, QString *error)
{
    const ModelReadResult result = readGameModelFile(path, model, markers);
    if (!result.ok && error)
        *error = result.error;
    return result.ok;
}
