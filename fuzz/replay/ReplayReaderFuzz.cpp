// Feeds arbitrary bytes to the replay reader. What it accepts is within every range the
// player relies on, and writing it again gives a file that reads back to the same bytes.
#include "fuzz/FuzzSupport.h"
#include "world/ReplayFile.h"

#include <cstdint>

namespace {

void check(bool condition, const char *what)
{
    fuzzCheck("replay_fuzz", condition, what);
}

Replay sample(int ticks, bool withInterface)
{
    Replay r;
    r.definitionsHash = 0x1234;
    r.mapHash = 0x5678;
    r.seed = 42;
    r.randomState = 0xfeedbeef;
    r.mapPath = QStringLiteral("map/duel.ovm");
    if (withInterface) {
        ReplayPanelState p;
        p.name = QStringLiteral("hud");
        ReplayWidgetState w;
        w.name = QStringLiteral("list");
        w.lines = {QStringLiteral("a"), QStringLiteral("b")};
        w.linecount = 2;
        w.currentline = 1;
        p.widgets.push_back(w);
        r.interfaceBefore.panels.push_back(p);
        r.interfaceAfter = r.interfaceBefore;
        r.interfaceAfter.capturedPanel = 0;
        r.interfaceAfter.capturedWidget = 0;
    }
    r.input.keys.push_back({87, 3, true, false, false});
    r.radii.push_back({3, 2.5f});
    r.frameCounts.push_back({3, 0, 12});
    for (int i = 0; i < ticks; ++i) {
        ReplayTick t;
        t.elapsed = i % 15;
        t.last = i % 2 == 0;
        if (i % 3 == 0)
            t.events.push_back({ReplayEvent::MouseMove, 10 * i, 5});
        if (i % 4 == 1) {
            ReplayAnswer a;
            a.channel = ReplayAnswer::Channel(1 + i % 5);
            a.size = {640, 480};
            a.measure.matrices.known = true;
            t.answers.push_back(a);
        }
        r.ticks.push_back(t);
    }
    r.hashes.push_back({0, 99});
    return r;
}

// The fixed part in front of the compressed body: magic, version and the identity.
constexpr qsizetype kHeader = 40;

// Mutations of a compressed body almost never get past its checksum: an input that begins with
// 'B' is a plain body, compressed here behind a valid header, so that the body's reader is fuzzed.
QByteArray asFile(const QByteArray &input)
{
    if (!input.startsWith('B'))
        return input;
    return writeReplay(Replay{}).left(kHeader) + qCompress(input.mid(1));
}

QByteArray plainBody(const Replay &r)
{
    return QByteArray("B") + qUncompress(writeReplay(r).mid(kHeader));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, size_t size)
{
    static const bool seeded = [] {
        writeSeedsWhenAsked({{QStringLiteral("empty.ovr"), writeReplay(sample(0, false))},
                             {QStringLiteral("ticks.ovr"), writeReplay(sample(40, true))},
                             {QStringLiteral("body.bin"), plainBody(sample(12, true))}});
        return true;
    }();
    (void)seeded;
    Replay replay;
    QString error;
    if (!readReplay(asFile(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size))), replay, error)) {
        check(!error.isEmpty(), "a refusal without a reason");
        return 0;
    }
    check(replayMapPathValid(replay.mapPath), "a map outside the map folder");
    for (const ReplayTick &t : replay.ticks)
        check(t.elapsed >= 0 && t.elapsed <= Replay::kMaxStepMilliseconds, "a step out of range");
    const QByteArray again = writeReplay(replay);
    Replay second;
    check(readReplay(again, second, error), "a written replay does not read back");
    check(writeReplay(second) == again, "a replay changes when read back");
    return 0;
}
