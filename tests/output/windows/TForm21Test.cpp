// The Play window: never shown, its toolbar works when called, and its Play repeats nothing.
#include <QTest>
#include <array>
#include <memory>

#include "output/windows/TForm13.h"
#include "live_play/windows/TForm29.h"
#include "live_play/windows/TForm4.h"
#include "live_play/windows/TForm6.h"
#include "output/play/MusicPlayer.h"
#include "output/play/OwnerPlay.h"
#include "output/play/PlayController.h"
#include "output/play/PlayState.h"
#include "output/windows/TForm21.h"
#include "platform/Process.h"
#include "platform/gui/Silently.h"
#include "support/AppFixture.h"
#include "support/PlayToggleButtons.h"

using namespace vantoro;
using vantoro::test::AppFixture;
using namespace vantoro::test;

namespace {


// kOpposite negates each of these four values, so a single flag or button is enough to tell
// whether the toolbar's state was copied.
constexpr PlayToggles kToolbar{false, true, true, false};
constexpr PlayToggles kOpposite{true, false, false, true};

}  // namespace

// The application is built anew for each test function and data row, so window state does not
// carry over from one to the next.
class TForm21Test : public QObject {
    Q_OBJECT

    std::unique_ptr<AppFixture> app;
    std::array<int, PlayOwner::Count> runs{};

    // Every owner has a Play that counts its runs; the flags, the Play window's toolbar and
    // the other windows' buttons start in opposite states.
    void PrepareRelay() {
        runs = {};
        // The lambda takes o by value, so each one counts in its own slot of runs, and it holds
        // this, which is why cleanup replaces it with an empty function.
        for (int32_t o = 0; o < PlayOwner::Count; ++o) SetOwnerPlay(o, [this, o] { ++runs[size_t(o)]; });
        SetButtons(OwnButtons(21), kToolbar);
        for (int w : {4, 6, 29}) SetButtons(OwnButtons(w), kOpposite);
        // The flags are assigned after the buttons, so they hold kOpposite whatever setting the
        // buttons did to them.
        LoopPlay = kOpposite.Loop;
        InvertX = kOpposite.Invert;
        InvertY = kOpposite.Vert;
        PausePlay = kOpposite.Pause;
    }

private slots:
    void init() { app = std::make_unique<AppFixture>(); }

    void cleanup() {
        // This comes before the fixture goes, so that no Play registered by PrepareRelay stays
        // behind for the next test.
        for (int32_t o = 0; o < PlayOwner::Count; ++o) SetOwnerPlay(o, {});
        app.reset();
    }

    void isCreatedWithoutOwnerAndNeverShown() {
        QVERIFY(Form21);
        QVERIFY(!Form21->isVisible());
        QCOMPARE(Form21->PlayOwner, -1);
        QCOMPARE(Form21->Image1->pixmap().toImage().pixelColor(128, 128), QColor(Qt::black));
        QCOMPARE(Form21->Label1->text(), QString("0"));
        QVERIFY(Form21->Label3->text().isEmpty());
        for (QToolButton* b : {Form21->ToolButton1, Form21->ToolButton5, Form21->ToolButton8, Form21->ToolButton9,
                               Form21->ToolButton3, Form21->ToolButton10, Form21->ToolButton2})
            QVERIFY2(!b->icon().isNull(), qPrintable(b->objectName()));
    }

    // Whatever window played last, the Play window's Play runs nothing and changes nothing.
    void playDoesNothingWhateverPlayedBefore_data() {
        QTest::addColumn<int>("settingsOwner");
        // The rows begin at -1, the value for no owner, and end at the last owner, Count - 1.
        for (int owner = -1; owner < PlayOwner::Count; ++owner)
            QTest::addRow("Setting window's owner %d", owner) << owner;
    }
    void playDoesNothingWhateverPlayedBefore() {
        QFETCH(int, settingsOwner);
        PrepareRelay();
        // Only the Setting window's owner changes here; Form21->PlayOwner keeps the -1 it is
        // created with, so the click finds no owner to play.
        Form13->SettingsOwner = settingsOwner;
        Form21->ToolButton1->click();
        // The extra parentheses keep the comma between the template arguments from splitting the
        // macro's argument.
        QCOMPARE(runs, (std::array<int, PlayOwner::Count>{}));
        QVERIFY(FlagsShow(kOpposite));
        for (int w : {4, 6, 29}) QVERIFY(ButtonsShow(OwnButtons(w), kOpposite));
    }

    // The relay behind the Play window's Play covers the owners up to Text edit and play, with
    // this window's toolbar as the source of the flags; Quick play II has no entry.
    void playRelayCoversTheOwnersUpToTextPlay_data() {
        // A played of -1 means that no owner runs, and a window of 0 means that none of windows 4,
        // 6 and 29 takes over the toolbar's state. Show Edit combines a run with window 0: its
        // Play runs and the flags change, but those three windows' buttons stay as they were.
        QTest::addColumn<int>("owner");
        QTest::addColumn<int>("played");
        QTest::addColumn<int>("window");
        QTest::newRow("Quick play") << 0 << 0 << 4;
        QTest::newRow("Show Edit") << 3 << 3 << 0;
        QTest::newRow("Text edit and play") << 4 << 4 << 6;
        QTest::newRow("Quick play II has no entry") << 5 << -1 << 0;
    }
    void playRelayCoversTheOwnersUpToTextPlay() {
        QFETCH(int, owner);
        QFETCH(int, played);
        QFETCH(int, window);
        PrepareRelay();
        // The test sets the owner by hand, since the window starts with -1 and would relay
        // nothing.
        Form21->PlayOwner = owner;
        Form21->ToolButton1->click();
        // For Quick play II played is -1, which equals no o, so every count has to be 0.
        for (int32_t o = 0; o < PlayOwner::Count; ++o) QCOMPARE(runs[size_t(o)], o == played ? 1 : 0);
        QVERIFY(FlagsShow(played < 0 ? kOpposite : kToolbar));
        for (int w : {4, 6, 29}) QVERIFY(ButtonsShow(OwnButtons(w), w == window ? kToolbar : kOpposite));
    }

    void toggleButtonsSetTheirFlags() { CompareToggleFlags(OwnButtons(21)); }

    void loopAlsoSetsQuickPlaysLoopButton() {
        // The first click checks both loop buttons and the second clears them, so Form4's button
        // is seen to follow in both directions.
        Form21->ToolButton5->click();
        QVERIFY(Form4->ToolButton5->isChecked());
        QCOMPARE(LoopPlay.load(), uint8_t{1});
        Form21->ToolButton5->click();
        QVERIFY(!Form4->ToolButton5->isChecked());
    }

    void stopRequestsTheEndAndEndsTheMusic() {
        // Cleared first, so that a 1 left from an earlier play cannot satisfy the check below.
        StopPlay = 0;
        const std::optional<PlayTicket> ticket = Players().BeginPlay();
        QVERIFY(ticket);
        // A sleep of 30 seconds plays the part of the music program: it would outlast the test by
        // itself, so its end is the work of the click.
        MusicProcess = StartProcess("/bin/sleep", {"30"}, "");
        QVERIFY(MusicProcess != 0);
        // The handle is copied because the click sets MusicProcess to 0, and the last check still
        // needs to ask about the old process.
        const ProcessHandle music = MusicProcess;
        Form21->ToolButton8->click();
        QCOMPARE(StopPlay.load(), uint8_t{1});
        QVERIFY(!Players().TicketCurrent(*ticket));
        QCOMPARE(MusicProcess, ProcessHandle{0});
        QVERIFY(!ProcessRunning(music));
    }

    void playSettingShowsTheSettingWindow() {
        QVERIFY(!Form13->isVisible());
        // click() works on a button whose window is hidden, so Form21 need not be shown for its
        // toolbar to act.
        Form21->ToolButton2->click();
        QVERIFY(Form13->isVisible());
        QVERIFY(!Form21->isVisible());
    }
};

QTEST_MAIN(TForm21Test)
#include "TForm21Test.moc"
