// The soak run's windowed battle (tools/soak.sh sets OV_SOAK_SECONDS; otherwise skipped): the real
// engine in its window plays skirmish after skirmish with real keys and mouse for that long,
// each a minute (OV_SOAK_ROUND_SECONDS) at most and left through the pause menu, while the script outside samples the
// process's memory and counts its log lines.
#include "GameDriver.h"
#include "support/RequireDisplay.h"

#include <QElapsedTimer>

namespace {

constexpr int kRoundSeconds = 60;

void hold(Game &g, Qt::Key k, int ms)
{
    QTest::keyPress(g.window, k);
    QTest::qWait(ms);
    QTest::keyRelease(g.window, k);
}

} // namespace

TEST(Soak, PlaysSkirmishesForTheGivenWallTime)
{
    const int seconds = qEnvironmentVariableIntValue("OV_SOAK_SECONDS");
    const int roundSeconds = qEnvironmentVariableIsSet("OV_SOAK_ROUND_SECONDS")
                                 ? std::max(5, qEnvironmentVariableIntValue("OV_SOAK_ROUND_SECONDS"))
                                 : kRoundSeconds;
    if (seconds <= 0)
        GTEST_SKIP() << "run by tools/soak.sh";
    REQUIRE_DISPLAY();
    Game g;
    ASSERT_TRUE(g.ready(g.refs.copyright.panel));
    g.click(g.refs.copyright.enter);
    QWindow *w = g.window->windowHandle();
    const QPoint middle(g.window->width() / 2, g.window->height() / 2);
    QElapsedTimer total;
    total.start();
    for (int round = 0; total.elapsed() < qint64(seconds) * 1000; ++round) {
        g.startSkirmish(QStringLiteral("duel"), 1 + round % 3);
        g.click(g.refs.selectpilotpanel.pilot[size_t(round % 2)]);
        ASSERT_TRUE(g.waitFor([&] { return g.world.battle.playerUnit >= 0; }));
        QElapsedTimer inRound;
        inRound.start();
        for (int step = 0; inRound.elapsed() < qint64(roundSeconds) * 1000 && total.elapsed() < qint64(seconds) * 1000;
             ++step) {
            hold(g, step % 4 == 3 ? Qt::Key_S : Qt::Key_W, 400);
            hold(g, step % 2 ? Qt::Key_A : Qt::Key_D, 150);
            const QPoint aim = middle + QPoint(60 * (step % 5 - 2), -150);
            QTest::mouseMove(w, aim);
            QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, aim);
            QTest::qWait(300);
            QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, aim);
            if (step % 7 == 0)
                g.key(Qt::Key_1);
            if (step % 11 == 0) {
                g.key(Qt::Key_F4);
                g.key(Qt::Key_F4);
            }
        }
        g.key(Qt::Key_Escape);
        if (!g.ready(g.refs.pausemenu.panel))
            g.key(Qt::Key_Escape);
        ASSERT_TRUE(g.ready(g.refs.pausemenu.panel));
        g.click(g.refs.pausemenu.exit);
        g.click(g.refs.pausemenu.exitconfirm);
        ASSERT_TRUE(g.waitFor([&] { return g.world.state == GameWorld::Menus; }));
    }
}
