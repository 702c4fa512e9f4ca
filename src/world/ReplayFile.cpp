// The replay file: a fixed header (magic, version, the mod's identity) and a zlib body. Both
// sides of the format go through one field walk, so the writer and the reader cannot drift
// apart; the reader bounds every count by the bytes that are left and checks every range
// after the walk.
#include "world/ReplayFile.h"

#include <QFile>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <type_traits>

namespace {

// Eight bytes with no terminating zero, so the code uses sizeof(kMagic) for the copy, the
// comparison and the header size.
constexpr char kMagic[8] = {'O', 'V', 'R', 'E', 'P', 'L', 'A', 'Y'};
// A day of battle is about six million ticks; longer is damage, not a battle.
constexpr std::int64_t kMaxTicks = 10'000'000;
// The limit on the uncompressed body, 536,870,912 bytes. readReplay holds the declared size
// against it before it unpacks anything.
constexpr qsizetype kMaxBody = qsizetype(1) << 29;
constexpr int kMaxPanels = 128;
constexpr int kMaxWidgets = 128;
constexpr int kMaxLines = 4096;
// Counted in UTF-8 bytes, not in characters.
constexpr int kMaxText = 1 << 16;
constexpr int kMaxKeys = 257;
constexpr int kMaxCoordinate = 1 << 20;

// The writing half of the pair that the walks below take as `io`. It has the same members as
// Reader, so one template serves both directions; that is also why its methods take non-const
// references although they leave the values alone.
class Writer {
public:
    static constexpr bool kReading = false;
    QByteArray bytes;
    template <typename T>
    requires std::is_arithmetic_v<T>
    void field(T &v)
    {
        if constexpr (std::is_same_v<T, bool>) {
            const char c = v ? 1 : 0;
            bytes.append(c);
        } else if constexpr (std::is_floating_point_v<T>) {
            using Bits = std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>;
            // A float travels as the integer with the same bits, so it comes back exactly and
            // shares the byte order below: 1.0f is 0x3f800000 and is stored as 00 00 80 3f.
            Bits b = std::bit_cast<Bits>(v);
            field(b);
        } else {
            // Least significant byte first whatever the machine's own order, so a 32-bit 258
            // becomes 02 01 00 00. The unsigned cast lets negative values go the same way: -2
            // becomes fe ff ff ff.
            for (size_t i = 0; i < sizeof(T); ++i)
                bytes.append(char((std::make_unsigned_t<T>(v) >> (8 * i)) & 0xff));
        }
    }
    // Counts take 32 bits in the file. The second parameter only matters to Reader, which uses it
    // to bound the count.
    bool count(qsizetype &n, qsizetype)
    {
        std::uint32_t c = std::uint32_t(n);
        field(c);
        return true;
    }
    void text(QString &s)
    {
        // The length in front is that of the UTF-8 form, which can differ from s.size(): one
        // Chinese character such as 停 is one QChar but three bytes.
        const QByteArray utf8 = s.toUtf8();
        qsizetype n = utf8.size();
        count(n, 1);
        bytes.append(utf8);
    }
    bool ok() const { return true; }
};

// The reading half. A failure sticks: once m_failed is set, integer reads give 0 and consume
// nothing, so a walk can run on without testing each field and the caller asks ok() once at the
// end. It does not own the bytes; they must outlive it.
class Reader {
public:
    static constexpr bool kReading = true;
    Reader(const char *data, qsizetype size) : m_data(data), m_left(size) {}
    template <typename T>
    requires std::is_arithmetic_v<T>
    void field(T &v)
    {
        if constexpr (std::is_same_v<T, bool>) {
            std::uint8_t c = 0;
            field(c);
            // Writer stores 0 or 1 for a bool, so another value means the bytes are damaged or out
            // of step with the walk.
            if (c > 1)
                m_failed = true;
            v = c == 1;
        } else if constexpr (std::is_floating_point_v<T>) {
            using Bits = std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>;
            Bits b = 0;
            field(b);
            v = std::bit_cast<T>(b);
            // The game never records an infinity or a NaN; one would reach integer conversions.
            if (!std::isfinite(v))
                m_failed = true;
        } else {
            // The guard for numbers: floats, bools and counts come through here too, so none of
            // them is read past the end of the buffer.
            if (m_failed || m_left < qsizetype(sizeof(T))) {
                m_failed = true;
                v = 0;
                return;
            }
            std::make_unsigned_t<T> u = 0;
            for (size_t i = 0; i < sizeof(T); ++i)
                u |= std::make_unsigned_t<T>(std::uint8_t(m_data[i])) << (8 * i);
            v = T(u);
            m_data += sizeof(T);
            m_left -= qsizetype(sizeof(T));
        }
    }
    // A count of records of at least `least` bytes each: never more than the bytes left hold.
    bool count(qsizetype &n, qsizetype least)
    {
        std::uint32_t c = 0;
        field(c);
        // Dividing the bytes left avoids the overflow that multiplying the count could cause. With
        // 100 bytes left and records of at least 11, a count of 9 passes and 10 fails before a
        // container is sized by it.
        if (m_failed || qsizetype(c) > m_left / std::max<qsizetype>(least, 1)) {
            m_failed = true;
            n = 0;
            return false;
        }
        n = qsizetype(c);
        return true;
    }
    void text(QString &s)
    {
        qsizetype n = 0;
        // count() has already made sure that n bytes are left, so fromUtf8 stays inside the
        // buffer; kMaxText is a further limit on a single string.
        if (!count(n, 1) || n > kMaxText) {
            m_failed = true;
            return;
        }
        s = QString::fromUtf8(m_data, n);
        m_data += n;
        m_left -= n;
    }
    bool ok() const { return !m_failed; }
    bool atEnd() const { return m_left == 0; }
    // For walks that meet a value with no meaning in the format, such as an unknown answer
    // channel.
    void fail() { m_failed = true; }

private:
    const char *m_data;
    qsizetype m_left;
    bool m_failed = false;
};

// No count is stored, because the array's size is part of its type. Changing that size changes the
// file format.
template <class IO, typename T, size_t N>
void fields(IO &io, std::array<T, N> &values)
{
    for (T &v : values)
        io.field(v);
}

// A count, then the items. `least` must not exceed the smallest size a record can have in the
// file, or Reader would refuse valid lists; a smaller value only loosens the bound.
template <class IO, typename T, typename Each>
void list(IO &io, std::vector<T> &items, qsizetype least, Each each)
{
    qsizetype n = qsizetype(items.size());
    if (!io.count(n, least))
        return;
    // The items start from their defaults, so whatever a walk leaves out, such as the events of a
    // quiet tick, is empty rather than left over.
    if constexpr (IO::kReading)
        items.assign(size_t(n), T{});
    for (T &item : items) {
        // Stops at the first failure instead of running through the rest of a long list with
        // zeros.
        if (!io.ok())
            return;
        each(item);
    }
}

// In these walks the order of the calls is the file format. Adding, removing or reordering a field
// makes existing replays decode wrongly, so such a change needs a new Replay::kVersion, which
// readReplay compares before it reads the body.
template <class IO>
void walk(IO &io, ReplayMatrices &m)
{
    io.field(m.known);
    fields(io, m.modelView);
    fields(io, m.projection);
    fields(io, m.viewport);
}

template <class IO>
void walk(IO &io, ReplayMeasure &m)
{
    io.field(m.measured);
    walk(io, m.matrices);
    io.field(m.cursorDepth);
    io.field(m.pixelRatio);
    io.field(m.screenWidth);
    io.field(m.screenHeight);
}

template <class IO>
void walk(IO &io, ReplayWidgetState &w)
{
    io.text(w.name);
    for (float *v : {&w.x, &w.y, &w.z, &w.w, &w.h, &w.captionHeight, &w.value, &w.maxvalue})
        io.field(*v);
    for (bool *v : {&w.enabled, &w.highlight, &w.visible, &w.pressed, &w.clicked, &w.changed, &w.checked})
        io.field(*v);
    io.text(w.caption);
    for (int *v : {&w.currentline, &w.linecount, &w.startline, &w.lineperscreen, &w.drawunit, &w.drawmodel})
        io.field(*v);
    // Done by hand because list() takes a std::vector. The least size is 4, since even an empty
    // string stores its four-byte length.
    qsizetype n = w.lines.size();
    if (!io.count(n, 4) || n > kMaxLines) {
        if constexpr (IO::kReading)
            io.fail();
        return;
    }
    if constexpr (IO::kReading) {
        w.lines.clear();
        for (qsizetype i = 0; i < n && io.ok(); ++i) {
            QString s;
            io.text(s);
            w.lines.append(s);
        }
    } else {
        for (QString &s : w.lines)
            io.text(s);
    }
}

template <class IO>
void walk(IO &io, ReplayInterfaceState &s)
{
    // A panel or widget takes far more than 4 bytes; 4 is just the length of its name, a low but
    // valid bound.
    list(io, s.panels, 4, [&](ReplayPanelState &p) {
        io.text(p.name);
        for (float *v : {&p.x, &p.y, &p.z, &p.rotX, &p.rotY, &p.rotZ, &p.width, &p.height})
            io.field(*v);
        io.field(p.interactive);
        io.field(p.visible);
        io.text(p.caption);
        list(io, p.widgets, 4, [&](ReplayWidgetState &w) { walk(io, w); });
    });
    for (int *v : {&s.capturedPanel, &s.capturedWidget, &s.hidingPanel, &s.showingPanel, &s.cursorIndex})
        io.field(*v);
    walk(io, s.measure);
    io.field(s.cursorAtCentre);
    io.field(s.blending);
}

template <class IO>
void walk(IO &io, ReplayWorldState &s)
{
    for (bool *v : {&s.advancedControls, &s.displaySwitch, &s.markerOverlay, &s.playerControl, &s.cockpit,
                    &s.lockWarning, &s.revealAll, &s.scriptLock, &s.sortiePending, &s.chosenMapScripted})
        io.field(*v);
    for (int *v :
         {&s.aimAssist, &s.buildSelection, &s.menuTransition, &s.configReturnPanel, &s.sortieCountdown,
          &s.commandedUnit, &s.savedCameraMode, &s.savedTarget, &s.savedState, &s.chosenMapTeamRows, &s.cameraMode,
          &s.animation, &s.animationLeaving, &s.animationArriving, &s.leavingMotion, &s.arrivingMotion})
        io.field(*v);
    fields(io, s.camera);
}

template <class IO>
void walk(IO &io, ReplayInputState &s)
{
    list(io, s.keys, 11, [&](ReplayKey &k) {
        io.field(k.key);
        io.field(k.timer);
        io.field(k.toggle);
        io.field(k.released);
        io.field(k.releaseDue);
    });
    for (int *v : {&s.pressX, &s.pressY, &s.x, &s.y})
        io.field(*v);
    // The number of buttons is fixed, so unlike the keys they have no count in front.
    for (ReplayButton &b : s.buttons) {
        io.field(b.everPressed);
        io.field(b.timer);
        io.field(b.toggle);
        io.field(b.released);
        io.field(b.releaseDue);
    }
}

// The channel is written first and selects the payload, so just the part that belongs to it is
// stored. When reading, the other members keep their defaults.
template <class IO>
void walk(IO &io, ReplayAnswer &a)
{
    io.field(a.channel);
    switch (a.channel) {
    case ReplayAnswer::WindowSize: fields(io, a.size); break;
    case ReplayAnswer::SceneMatrices: walk(io, a.measure.matrices); break;
    case ReplayAnswer::CameraInput: fields(io, a.camera); break;
    case ReplayAnswer::Measure: walk(io, a.measure); break;
    case ReplayAnswer::ConsoleVisible: io.field(a.flag); break;
    // The payload's length depends on the channel, so after an unknown one the reader could not
    // find where the next record begins.
    default:
        if constexpr (IO::kReading)
            io.fail();
    }
}

// Ticks are by far the longest list, so a tick without events or answers shrinks to one byte.
// Example: 10 ms, last flag set, events but no answers gives 0x0a | 0x10 | 0x20 = 0x3a. The length
// has four bits, so it must lie in 0 … 15.
template <class IO>
void walk(IO &io, ReplayTick &t)
{
    // The step's length and its last flag in one byte, and whether events and answers follow.
    std::uint8_t head =
        std::uint8_t(t.elapsed) | (t.last ? 0x10 : 0) | (t.events.empty() ? 0 : 0x20) | (t.answers.empty() ? 0 : 0x40);
    io.field(head);
    if constexpr (IO::kReading) {
        // The writer leaves the top bit clear, so a set one marks damage.
        if (head & 0x80)
            io.fail();
        t.elapsed = head & 0x0f;
        t.last = (head & 0x10) != 0;
    }
    // The bits in `head` decide in both directions: the writer set them from its lists, the reader
    // got them from the file. An empty list therefore costs no count.
    if (head & 0x20)
        list(io, t.events, 9, [&](ReplayEvent &e) {
            io.field(e.kind);
            io.field(e.a);
            io.field(e.b);
        });
    if (head & 0x40)
        list(io, t.answers, 2, [&](ReplayAnswer &a) { walk(io, a); });
}

// The whole compressed body in file order. The header's hashes, seed and random state are not part
// of it; writeReplay and readReplay handle those themselves.
template <class IO>
void walkBody(IO &io, Replay &r)
{
    io.text(r.mapPath);
    io.field(r.kind);
    walk(io, r.worldBefore);
    walk(io, r.interfaceBefore);
    walk(io, r.worldAfter);
    walk(io, r.interfaceAfter);
    walk(io, r.input);
    list(io, r.radii, 8, [&](std::pair<int, float> &p) {
        io.field(p.first);
        io.field(p.second);
    });
    // Three ints of four bytes make the 12; the pair lists around it add up in the same way to 8
    // and 16.
    list(io, r.frameCounts, 12, [&](std::array<int, 3> &f) { fields(io, f); });
    list(io, r.hashes, 16, [&](std::pair<std::int64_t, std::uint64_t> &h) {
        io.field(h.first);
        io.field(h.second);
    });
    // The least size is 1 because a quiet tick is only its head byte.
    list(io, r.ticks, 1, [&](ReplayTick &t) { walk(io, t); });
}

// Both ends are included. An empty range such as 0 … -1 refuses any value, which checkInterface
// relies on for a panel without widgets.
bool inRange(int v, int low, int high)
{
    return v >= low && v <= high;
}

// Needs a completed walk. It stops at the first problem and describes it in `error`; the panel
// limit is tested first.
bool checkInterface(const ReplayInterfaceState &s, QString &error)
{
    const int panels = int(s.panels.size());
    if (panels > kMaxPanels) {
        error = QStringLiteral("too many panels");
        return false;
    }
    for (const ReplayPanelState &p : s.panels) {
        if (p.widgets.size() > size_t(kMaxWidgets)) {
            error = QStringLiteral("too many widgets in panel ") + p.name;
            return false;
        }
        for (const ReplayWidgetState &w : p.widgets) {
            const int lines = int(w.lines.size());
            // With 5 lines, linecount and startline may be 0 … 5 and currentline -1 … 4. With no
            // lines, the max() still lets currentline be 0 as well as -1.
            if (!inRange(w.linecount, 0, lines) || !inRange(w.currentline, -1, std::max(0, lines - 1))
                || !inRange(w.startline, 0, lines) || !inRange(w.lineperscreen, 0, kMaxLines)
                || !inRange(w.drawunit, -1, 511) || w.drawmodel < -1) {
                error = QStringLiteral("widget %1 of panel %2 has a line or unit out of range").arg(w.name, p.name);
                return false;
            }
        }
    }
    // -1 stands for no panel; with 3 panels, -1 … 2 pass.
    const auto panelIndex = [&](int i) { return inRange(i, -1, panels - 1); };
    // The order matters: capturedPanel is checked before it indexes s.panels. A captured widget
    // must exist in that panel, and without a captured panel it must be exactly -1.
    if (!panelIndex(s.capturedPanel) || !panelIndex(s.hidingPanel) || !panelIndex(s.showingPanel)
        || (s.capturedPanel >= 0
            && !inRange(s.capturedWidget, 0, int(s.panels[size_t(s.capturedPanel)].widgets.size()) - 1))
        || (s.capturedPanel < 0 && s.capturedWidget != -1) || !inRange(s.cursorIndex, -1, 2)) {
        error = QStringLiteral("the interface names a panel or widget that it does not have");
        return false;
    }
    return true;
}

bool checkWorld(const ReplayWorldState &s, int panels, QString &error)
{
    // For `animation`, 0 … 13 mirrors MenuAnimation, where 0 is none and kLast is 13. These are
    // literals, so a new animation has to raise the bound here too, or replays recorded during it
    // are refused.
    if (!inRange(s.aimAssist, 0, 2) || !inRange(s.buildSelection, -1, 1 << 16) || !inRange(s.menuTransition, 0, 13)
        || !inRange(s.configReturnPanel, -1, panels - 1) || !inRange(s.commandedUnit, -1, 511)
        || !inRange(s.savedTarget, -1, 511) || !inRange(s.savedState, 0, 3) || !inRange(s.savedCameraMode, 0, 3)
        || !inRange(s.cameraMode, 0, 3) || !inRange(s.chosenMapTeamRows, 0, 4) || !inRange(s.animation, 0, 13)
        || !inRange(s.animationLeaving, -1, panels - 1) || !inRange(s.animationArriving, -1, panels - 1)
        || !inRange(s.leavingMotion, 0, 64) || !inRange(s.arrivingMotion, 0, 64)) {
        error = QStringLiteral("the world's fields are out of range");
        return false;
    }
    return true;
}

bool checkInput(const ReplayInputState &s, QString &error)
{
    bool ok = s.keys.size() <= size_t(kMaxKeys);
    for (const ReplayKey &k : s.keys)
        ok = ok && inRange(k.timer, 0, 5200);
    for (const ReplayButton &b : s.buttons)
        ok = ok && inRange(b.timer, 0, 400);
    for (int v : {s.pressX, s.pressY, s.x, s.y})
        ok = ok && inRange(v, -kMaxCoordinate, kMaxCoordinate);
    if (!ok)
        error = QStringLiteral("the input managers' state is out of range");
    return ok;
}

bool checkTicks(const Replay &r, QString &error)
{
    if (std::int64_t(r.ticks.size()) > kMaxTicks) {
        error = QStringLiteral("too many ticks");
        return false;
    }
    for (size_t i = 0; i < r.ticks.size(); ++i) {
        const ReplayTick &t = r.ticks[i];
        // The head byte can carry up to 15, so the step limit is still checked here.
        bool ok = inRange(t.elapsed, 0, Replay::kMaxStepMilliseconds);
        for (const ReplayEvent &e : t.events) {
            switch (e.kind) {
            case ReplayEvent::KeyPress:
            case ReplayEvent::KeyRelease: break;
            case ReplayEvent::ButtonPress:
            case ReplayEvent::ButtonRelease: ok = ok && inRange(e.a, 0, 2); break;
            case ReplayEvent::MouseMove:
                ok = ok && inRange(e.a, -kMaxCoordinate, kMaxCoordinate)
                     && inRange(e.b, -kMaxCoordinate, kMaxCoordinate);
                break;
            default: ok = false;
            }
        }
        for (const ReplayAnswer &a : t.answers)
            if (a.channel == ReplayAnswer::WindowSize)
                ok = ok && inRange(a.size[0], 0, kMaxCoordinate) && inRange(a.size[1], 0, kMaxCoordinate);
        if (!ok) {
            error = QStringLiteral("tick %1 holds an event or answer out of range").arg(i + 1);
            return false;
        }
    }
    // The tick count itself is allowed: with 100 ticks recorded, 0 and 100 pass and 101 does not.
    for (const auto &[tick, hash] : r.hashes)
        if (tick < 0 || tick > std::int64_t(r.ticks.size())) {
            error = QStringLiteral("a recorded hash names tick %1, beyond the recording").arg(tick);
            return false;
        }
    for (const auto &f : r.frameCounts)
        if (f[0] < 0 || f[1] < 0 || f[2] < 1) {
            error = QStringLiteral("a model's frame count is out of range");
            return false;
        }
    return true;
}

// One FNV-1a round per byte: xor first, then multiply, with overflow wrapping modulo 2^64. The
// cast to std::uint8_t keeps a negative char from spreading its sign over the upper bits, so the
// digest is the same where char is signed and where it is not.
void mix(std::uint64_t &h, const QByteArray &bytes)
{
    for (char c : bytes) {
        h ^= std::uint8_t(c);
        h *= 0x100000001b3ull;
    }
}

// Name, length and bytes, so that moving bytes from one file to the next changes the digest too.
void mixFile(std::uint64_t &h, const QString &path, const QString &name)
{
    QFile f(path);
    // A file that cannot be opened counts as empty, so a map without one of its files still gets a
    // digest.
    const QByteArray bytes = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    mix(h, name.toUtf8());
    mix(h, QByteArray::number(bytes.size()));
    mix(h, bytes);
}

} // namespace

// The header stays uncompressed so that readReplay can judge the magic and version without
// unpacking. Its values are copied to locals because field() takes a non-const reference.
QByteArray writeReplay(const Replay &replay)
{
    Writer head;
    head.bytes.append(kMagic, sizeof(kMagic));
    std::uint32_t version = Replay::kVersion;
    std::uint64_t defs = replay.definitionsHash, map = replay.mapHash, random = replay.randomState;
    std::uint32_t seed = replay.seed;
    head.field(version);
    head.field(defs);
    head.field(map);
    head.field(seed);
    head.field(random);
    Writer body;
    // The cast is sound because the walks assign to the replay only under IO::kReading, which is
    // false for Writer.
    walkBody(body, const_cast<Replay &>(replay));
    // qCompress puts the uncompressed size in front of the stream as four bytes, the most
    // significant first; readReplay picks it up from there.
    return head.bytes + qCompress(body.bytes);
}

// Clears `replay`, then goes from the header to the body to the range checks. On false, `error`
// says why and `replay` may be partly filled, so the caller must not play it.
bool readReplay(const QByteArray &bytes, Replay &replay, QString &error)
{
    replay = Replay{};
    // 8 + 4 + 8 + 8 + 4 + 8 = 40 bytes, in the order writeReplay stores them. The 4 more asked for
    // below are qCompress's size, so packed[0] to packed[3] exist.
    constexpr qsizetype kHead = sizeof(kMagic) + 4 + 8 + 8 + 4 + 8;
    if (bytes.size() < kHead + 4 || std::memcmp(bytes.constData(), kMagic, sizeof(kMagic)) != 0) {
        error = QStringLiteral("not a replay file");
        return false;
    }
    Reader head(bytes.constData() + sizeof(kMagic), kHead - qsizetype(sizeof(kMagic)));
    std::uint32_t version = 0;
    head.field(version);
    // Tested before the remaining fields are read, as their layout is only known for this version.
    if (version != Replay::kVersion) {
        error =
            QStringLiteral("replay format version %1; this build plays version %2").arg(version).arg(Replay::kVersion);
        return false;
    }
    head.field(replay.definitionsHash);
    head.field(replay.mapHash);
    head.field(replay.seed);
    head.field(replay.randomState);
    // qUncompress trusts the size in front of the stream: it is checked before anything is allocated.
    const QByteArray packed = bytes.mid(kHead);
    // Most significant byte first, unlike the numbers Writer stores: 00 01 00 00 is 65,536. Each
    // char goes through std::uint8_t so that a negative one does not fill the upper bits.
    const std::uint32_t declared =
        (std::uint32_t(std::uint8_t(packed[0])) << 24) | (std::uint32_t(std::uint8_t(packed[1])) << 16)
        | (std::uint32_t(std::uint8_t(packed[2])) << 8) | std::uint32_t(std::uint8_t(packed[3]));
    if (declared == 0 || qsizetype(declared) > kMaxBody) {
        error = QStringLiteral("the replay's body is damaged");
        return false;
    }
    const QByteArray body = qUncompress(packed);
    // qUncompress returns an empty array on failure. As `declared` is not 0 here, this comparison
    // catches that as well as a wrong size.
    if (body.size() != qsizetype(declared)) {
        error = QStringLiteral("the replay's body is damaged");
        return false;
    }
    Reader io(body.constData(), body.size());
    walkBody(io, replay);
    // ok() catches a body that ends early or holds bad values; atEnd() catches bytes left over
    // after the walk.
    if (!io.ok() || !io.atEnd()) {
        error = QStringLiteral("the replay is truncated or damaged");
        return false;
    }
    if (!replayMapPathValid(replay.mapPath) || !inRange(replay.kind, 0, 1)) {
        error = QStringLiteral("the replay names a map outside the mod's map folder");
        return false;
    }
    for (const ReplayInterfaceState *s : {&replay.interfaceBefore, &replay.interfaceAfter})
        if (!checkInterface(*s, error))
            return false;
    // Both world states are checked against the panels of interfaceAfter, whose number
    // checkInterface has just limited.
    for (const ReplayWorldState *s : {&replay.worldBefore, &replay.worldAfter})
        if (!checkWorld(*s, int(replay.interfaceAfter.panels.size()), error))
            return false;
    return checkInput(replay.input, error) && checkTicks(replay, error);
}

// The order of the names is part of the digest, so reordering or extending the list changes the
// result for unchanged files. readReplay loads the recorded value but does not compare it.
std::uint64_t definitionsHash(const QString &modPath)
{
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (const char *name : {"unit.xml", "plug.xml", "bullet.xml", "skill.xml", "pilot.xml", "race.xml", "geffect.xml",
                             "model.xml", "skill.lua"})
        mixFile(h, modPath + QLatin1Char('/') + QLatin1String(name), QLatin1String(name));
    return h;
}

// `base` is the map's path without its suffix. Only the suffix is mixed in as the name, so the
// same map in another directory gives the same digest.
std::uint64_t mapFilesHash(const QString &base)
{
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (const char *suffix : {".ovm", ".xml", ".lua"})
        mixFile(h, base + QLatin1String(suffix), QLatin1String(suffix));
    return h;
}

// Accepts a file directly in map/: "map/a.ovm" passes, "map/sub/a.ovm" does not. The comparison is
// case-sensitive.
bool replayMapPathValid(const QString &mapPath)
{
    static const QString kPrefix = QStringLiteral("map/");
    if (!mapPath.startsWith(kPrefix) || !mapPath.endsWith(QLatin1String(".ovm")))
        return false;
    const QString name = mapPath.mid(kPrefix.size());
    // More than 4 characters means at least one in front of ".ovm". Both slashes are refused
    // because a backslash also separates directories on Windows, and a zero character because it
    // can end the name early in system calls.
    return name.size() > 4 && !name.contains(u'/') && !name.contains(u'\\') && !name.startsWith(u'.')
           && !name.contains(QChar(0));
}
