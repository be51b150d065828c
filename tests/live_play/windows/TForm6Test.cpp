// Text edit and play: typed text laid out with the installed fonts, previewed as the operator
// types and moves the sliders, and handed to Picture edit by OK.
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <functional>
#include <set>
#include <utility>
#include <vector>

#include "core/render/PointListDrawing.h"
#include "core/settings/OutputSettings.h"
#include "live_play/windows/TForm4.h"
#include "live_play/windows/TForm6.h"
#include "output/play/ColorModes.h"
#include "output/play/DeviceTargets.h"
#include "output/play/OwnerPlay.h"
#include "output/play/PlayController.h"
#include "output/play/PlayState.h"
#include "output/quick/QuickEffects.h"
#include "output/text/FreeTypeGlyphSource.h"
#include "output/windows/MainWindow.h"
#include "output/windows/TForm13.h"
#include "picture_editor/commands/EditorTools.h"
#include "picture_editor/windows/TForm1.h"
#include "support/NeutralOutput.h"
#include "support/AppFixture.h"
#include "support/SimulatedDevices.h"

using namespace vantoro;

namespace {

bool AllBlack(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) != 0) return false;
    return true;
}

size_t PointCount(const std::vector<TDrawObject>& objects) {
    size_t total = 0;
    for (const TDrawObject& object : objects) total += object.size();
    return total;
}

struct Extent {
    int32_t MinX = INT32_MAX, MaxX = INT32_MIN, MinY = INT32_MAX, MaxY = INT32_MIN;
};

Extent ExtentOf(const TDrawObject& object) {
    Extent e;
    for (const TPointRecord& p : object) {
        e.MinX = std::min(e.MinX, p.X);
        e.MaxX = std::max(e.MaxX, p.X);
        e.MinY = std::min(e.MinY, p.Y);
        e.MaxY = std::max(e.MaxY, p.Y);
    }
    return e;
}

// Replaces the memo's text as the operator does: select everything and type over it.
void TypeText(TForm6* form, const QString& text) {
    form->suiMemo1->selectAll();
    form->suiMemo1->textCursor().removeSelectedText();
    form->suiMemo1->insertPlainText(text);
}

// The Song-style face and DejaVu must be there for layouts with real glyphs.
bool FontsInstalled(QString& why) {
    const auto song = GlyphSourceFor(TextFont{"宋体", -11, 134});
    if (song->FamilyName().find("UMing") == std::string::npos) {
        why = "fonts-arphic-uming is not found by fontconfig: " + QString::fromStdString(song->Message());
        return false;
    }
    const auto latin = GlyphSourceFor(TextFont{"DejaVu Sans", -11, 0});
    if (latin->FamilyName().find("DejaVu") == std::string::npos) {
        why = "fonts-dejavu-core is not found by fontconfig";
        return false;
    }
    return true;
}

using Bytes = std::vector<std::uint8_t>;

constexpr int kPatience = 20000;

// Quick play's preview timer runs the text branch while a text play is shown.
QMetaObject::Connection FollowTextPreview() {
    return QObject::connect(Form4->Timer2, &QTimer::timeout, Form4, [] { Form4->PreviewTextPlay(); });
}

#define REQUIRE_FONTS()                                    \
    do {                                                   \
        QString why;                                       \
        if (!FontsInstalled(why)) QSKIP(qPrintable(why));  \
    } while (false)

}  // namespace

class TForm6Test : public QObject {
    Q_OBJECT
private slots:
    void typingWithAutoPreviewRedrawsThePreview();
    void thePreviewDrawsEveryCharacterThatReachesIt();
    void slidersChangeTheLayout_data();
    void slidersChangeTheLayout();
    void largeSizeLaysTheTextOutUnscaled();
    void okHandsPictureEditTheCharactersSelected();
    void okWithBlankTextAddsNothing();
    void cancelHandsNothing();
    void escapeIsCancelAndEnterIsOk();
    void aFontWithoutGlyphsIsToldAndGivesNoOutline_data();
    void aFontWithoutGlyphsIsToldAndGivesNoOutline();
    void colourPanelsSetTheTextColourMode();
    void playPutsTheTextOnTheLasers_data();
    void playPutsTheTextOnTheLasers();
    void togglesSetThePlayFlags_data();
    void togglesSetThePlayFlags();
    void settingWindowPlayRepeatsTheTextPlayUntilStop();
    void previewLeavesTheTextOnceAnotherPlayBegins();
    void aHeldTextFrameIsDrawnOnce();
    void everyWindowShowsTheTextFrameDrawnLast();
};

void TForm6Test::typingWithAutoPreviewRedrawsThePreview() {
    REQUIRE_FONTS();
    test::AppFixture app;
    TForm6* form = Form6;
    form->show();
    QVERIFY(form->suiCheckBox1->isChecked());

    // Every change of the text lays it out again and shows the picture and its point count.
    TypeText(form, "AB");
    QCOMPARE(form->CharOutlines.size(), size_t{2});
    QVERIFY(!form->CharOutlines[0].empty() && !form->CharOutlines[1].empty());
    QCOMPARE(form->Label6->text(), QString::number(PointCount(form->CharOutlines)));
    QVERIFY(!AllBlack(form->PreviewBitmap));
    QCOMPARE(form->Image1->pixmap().toImage().convertToFormat(QImage::Format_RGB32),
             form->PreviewBitmap.convertToFormat(QImage::Format_RGB32));
    QTest::keyClicks(form->suiMemo1, "C");
    QCOMPARE(form->CharOutlines.size(), size_t{3});
    QCOMPARE(form->Label6->text(), QString::number(PointCount(form->CharOutlines)));

    // Chinese text is laid out by its GBK characters: two characters, two outlines.
    TypeText(form, QString::fromUtf8("中文"));
    QCOMPARE(form->CharOutlines.size(), size_t{2});
    QVERIFY(!form->CharOutlines[0].empty() && !form->CharOutlines[1].empty());
    QVERIFY(form->CharOutlines[0] != form->CharOutlines[1]);

    // Without Auto preview typing leaves the preview; ticking it again redraws at once.
    const QString count = form->Label6->text();
    form->suiCheckBox1->click();
    QTest::keyClicks(form->suiMemo1, "xyz");
    QCOMPARE(form->CharOutlines.size(), size_t{2});
    QCOMPARE(form->Label6->text(), count);
    form->suiCheckBox1->click();
    QCOMPARE(form->CharOutlines.size(), size_t{5});
    QCOMPARE(form->Label6->text(), QString::number(PointCount(form->CharOutlines)));

    // Blank text: black preview, count 0.
    TypeText(form, "  \n ");
    QVERIFY(form->CharOutlines.empty());
    QCOMPARE(form->Label6->text(), QString("0"));
    QVERIFY(AllBlack(form->PreviewBitmap));
    QVERIFY(app.Dialogs().Messages().isEmpty());
}

// Many lines, most of them below the picture, some across its bottom and right edges: the
// preview is the picture of every character laid out, and counts them all.
void TForm6Test::thePreviewDrawsEveryCharacterThatReachesIt() {
    REQUIRE_FONTS();
    test::AppFixture app;
    OutputSettings.TextLargeSize = 1;
    TForm6* form = Form6;
    Form1->BlankColorIndex = 3;  // blanked moves drawn too
    form->FontDialog1.Font = TextFont{"DejaVu Sans", -64, 0};
    form->suiTrackBar3->setSliderPosition(5);  // rows 51 apart: the fifth runs across the bottom
    form->show();
    QStringList lines;
    for (int r = 0; r < 40; ++r) lines << QString("SGW%1j").arg(r);
    TypeText(form, lines.join('\n'));
    QTest::keyClicks(form->suiMemo1, "Q");  // the last line changes, the others are kept

    QImage expected(256, 256, QImage::Format_RGB32);
    expected.fill(Qt::black);
    for (TDrawObject character : form->CharOutlines) DrawPointList(expected, character, 3, 1);
    QVERIFY(!AllBlack(expected));
    QCOMPARE(form->PreviewBitmap, expected);
    QCOMPARE(form->Label6->text(), QString::number(PointCount(form->CharOutlines)));
    QCOMPARE(form->CharOutlines.size(), size_t{10 * 5 + 30 * 6 + 1});  // "SGWnj", "SGWnnj", "Q"

    // A line typed above moves every row below it: still the same picture as drawn whole.
    form->suiMemo1->moveCursor(QTextCursor::Start);
    QTest::keyClick(form->suiMemo1, Qt::Key_Return);
    expected.fill(Qt::black);
    for (TDrawObject character : form->CharOutlines) DrawPointList(expected, character, 3, 1);
    QCOMPARE(form->PreviewBitmap, expected);
    QCOMPARE(form->Label6->text(), QString::number(PointCount(form->CharOutlines)));
    Form1->BlankColorIndex = 0;
}

void TForm6Test::slidersChangeTheLayout_data() {
    QTest::addColumn<QString>("slider");
    QTest::addColumn<int>("position");
    // How character `index` of the new layout compares with the same character before.
    QTest::addColumn<int>("index");
    QTest::addColumn<std::function<bool(const TDrawObject&, const TDrawObject&)>>("changed");
    using Check = std::function<bool(const TDrawObject&, const TDrawObject&)>;
    // Same points, moved by (dx, dy).
    const auto movedBy = [](int dx, int dy) -> Check {
        return [dx, dy](const TDrawObject& before, const TDrawObject& after) {
            if (before.size() != after.size() || before.empty()) return false;
            for (size_t i = 0; i < before.size(); ++i)
                if (after[i].X != before[i].X + dx || after[i].Y != before[i].Y + dy) return false;
            return true;
        };
    };
    // Character pitch 256 div 4 = 64 becomes 256 div 8 = 32; line pitch likewise.
    QTest::newRow("width interval") << "suiTrackBar2" << 8 << 1 << movedBy(-32, 0);
    QTest::newRow("height interval") << "suiTrackBar3" << 8 << 2 << movedBy(0, -64);  // row 2
    QTest::newRow("character width") << "TrackBar2" << 8 << 0 << Check([](const TDrawObject& b, const TDrawObject& a) {
        const Extent eb = ExtentOf(b), ea = ExtentOf(a);
        return ea.MaxX - ea.MinX < eb.MaxX - eb.MinX;
    });
    QTest::newRow("character height") << "suiTrackBar1" << 8 << 0 << Check([](const TDrawObject& b, const TDrawObject& a) {
        const Extent eb = ExtentOf(b), ea = ExtentOf(a);
        return ea.MaxY - ea.MinY < eb.MaxY - eb.MinY;
    });
    QTest::newRow("coarse") << "TrackBar1" << 40 << 0 << Check([](const TDrawObject& b, const TDrawObject& a) {
        return !a.empty() && a.size() < b.size();
    });
    QTest::newRow("fine") << "TrackBar1" << 0 << 0 << Check([](const TDrawObject& b, const TDrawObject& a) {
        return a.size() > b.size();
    });
}

void TForm6Test::slidersChangeTheLayout() {
    QFETCH(QString, slider);
    QFETCH(int, position);
    QFETCH(int, index);
    using Check = std::function<bool(const TDrawObject&, const TDrawObject&)>;
    QFETCH(Check, changed);
    REQUIRE_FONTS();
    test::AppFixture app;
    OutputSettings.TextLargeSize = 1;  // large glyphs show the factors clearly
    TForm6* form = Form6;
    form->FontDialog1.Font = TextFont{"DejaVu Sans", -64, 0};
    TypeText(form, "SG\n\nS");
    const std::vector<TDrawObject> before = form->CharOutlines;
    QCOMPARE(before.size(), size_t{3});

    auto* bar = form->findChild<QSlider*>(slider);
    QVERIFY(bar);
    bar->setSliderPosition(position);  // as the operator drags it
    QCOMPARE(form->CharOutlines.size(), size_t{3});
    QCOMPARE(form->Label6->text(), QString::number(PointCount(form->CharOutlines)));
    QVERIFY2(changed(before[static_cast<size_t>(index)], form->CharOutlines[static_cast<size_t>(index)]),
             qPrintable(slider));
}

void TForm6Test::largeSizeLaysTheTextOutUnscaled() {
    REQUIRE_FONTS();
    test::AppFixture app;
    OutputSettings.TextLargeSize = 0;
    TForm6* form = Form6;
    form->FormCreate();
    QVERIFY(!form->suiCheckBox2->isChecked());
    TypeText(form, "H");
    const Extent small = ExtentOf(form->CharOutlines.at(0));

    // Large size: the same glyph, 12 times as wide and 9 times as high (within truncation).
    form->suiCheckBox2->click();
    QCOMPARE(OutputSettings.TextLargeSize.load(), 1);
    const Extent large = ExtentOf(form->CharOutlines.at(0));
    const int smallWidth = small.MaxX - small.MinX, largeWidth = large.MaxX - large.MinX;
    const int smallHeight = small.MaxY - small.MinY, largeHeight = large.MaxY - large.MinY;
    QVERIFY2(smallWidth > 0 && std::abs(largeWidth - 12 * smallWidth) <= 12,
             qPrintable(QString("%1 %2").arg(smallWidth).arg(largeWidth)));
    QVERIFY2(smallHeight > 0 && std::abs(largeHeight - 9 * smallHeight) <= 9,
             qPrintable(QString("%1 %2").arg(smallHeight).arg(largeHeight)));
    QCOMPARE(form->Label6->text(), QString::number(PointCount(form->CharOutlines)));

    form->suiCheckBox2->click();
    QCOMPARE(OutputSettings.TextLargeSize.load(), 0);
    const Extent again = ExtentOf(form->CharOutlines.at(0));
    QCOMPARE(again.MaxX - again.MinX, smallWidth);
}

void TForm6Test::okHandsPictureEditTheCharactersSelected() {
    REQUIRE_FONTS();
    test::AppFixture app;
    OutputSettings.TextLargeSize = 0;
    TForm6* form = Form6;
    TForm1* editor = Form1;
    form->FormCreate();

    // Picture edit holds one selected object of its own.
    editor->Drawing = {TDrawObject{{10, 10, 2, 4, kStateSelected, 1}, {20, 20, 2, 4, kStateSelected, 0}}};
    editor->Selection = {{0, 0}, {0, 1}};
    editor->RecordUndoStep();
    const size_t steps = editor->UndoSteps.size();
    editor->CurrentColor = 7;
    editor->Tool = 1;
    editor->RedrawPending = false;

    // "A" and "B" lie on the canvas; "C", six rows down, lies beyond 530 once doubled.
    form->show();
    TypeText(form, "AB\n\n\n\n\nC");
    const std::vector<TDrawObject> laidOut = form->CharOutlines;
    QCOMPARE(laidOut.size(), size_t{3});
    QVERIFY(ExtentOf(laidOut[2]).MinY * 2 > 530);
    for (size_t i = 0; i < 2; ++i) QVERIFY(std::max(ExtentOf(laidOut[i]).MaxX, ExtentOf(laidOut[i]).MaxY) * 2 <= 530);
    form->BitBtn3->click();

    QVERIFY(form->isHidden());
    QVERIFY(form->CharOutlines.empty());
    QCOMPARE(editor->Drawing.size(), size_t{3});
    // The old selection is released; the characters come in doubled, coloured and selected.
    QCOMPARE(editor->Drawing[0][0].State, kStateNormal);
    QCOMPARE(editor->Drawing[0][1].State, kStateNormal);
    TSelection expected;
    for (size_t i = 0; i < 2; ++i) {
        const TDrawObject& added = editor->Drawing[i + 1];
        QCOMPARE(added.size(), laidOut[i].size());
        for (size_t j = 0; j < added.size(); ++j) {
            QCOMPARE(added[j].X, laidOut[i][j].X * 2);
            QCOMPARE(added[j].Y, laidOut[i][j].Y * 2);
            QCOMPARE(added[j].Kind, laidOut[i][j].Kind);
            QCOMPARE(added[j].Blank, laidOut[i][j].Blank);
            QCOMPARE(int(added[j].Color), 7);
            QCOMPARE(added[j].State, kStateSelected);
            expected.push_back({static_cast<int32_t>(i + 1), static_cast<int32_t>(j)});
        }
    }
    QCOMPARE(editor->Selection, expected);
    // One undo step, holding the added characters.
    QCOMPARE(editor->UndoSteps.size(), steps + 1);
    QCOMPARE(editor->UndoIndex, static_cast<int32_t>(steps));
    QCOMPARE(editor->UndoSteps.back().size(), size_t{3});
    QCOMPARE(editor->Tool, EditorTool::SelectObjects);
    QCOMPARE(editor->Label1->text(), QString("Select object"));
    QVERIFY(editor->RedrawPending);
}

void TForm6Test::okWithBlankTextAddsNothing() {
    test::AppFixture app;
    TForm6* form = Form6;
    TForm1* editor = Form1;
    editor->Tool = 1;
    const size_t steps = editor->UndoSteps.size();
    form->show();
    TypeText(form, "   ");
    form->BitBtn3->click();
    QVERIFY(form->isHidden());
    QVERIFY(editor->Drawing.empty());
    QCOMPARE(editor->UndoSteps.size(), steps);
    QCOMPARE(editor->Tool, EditorTool::SelectObjects);
    QCOMPARE(editor->Label1->text(), QString("Select object"));
}

void TForm6Test::cancelHandsNothing() {
    REQUIRE_FONTS();
    test::AppFixture app;
    TForm6* form = Form6;
    TForm1* editor = Form1;
    editor->Tool = 1;
    editor->RedrawPending = false;
    const size_t steps = editor->UndoSteps.size();
    form->show();
    TypeText(form, "AB");
    QCOMPARE(form->CharOutlines.size(), size_t{2});
    form->BitBtn4->click();
    QVERIFY(form->isHidden());
    QVERIFY(editor->Drawing.empty());
    QVERIFY(editor->Selection.empty());
    QCOMPARE(editor->UndoSteps.size(), steps);
    QCOMPARE(editor->Tool, 1);
    QVERIFY(editor->RedrawPending);
}

// The keys of a dialog: Escape is Cancel, Enter that no control takes is OK; the memo keeps
// Enter for its new lines.
void TForm6Test::escapeIsCancelAndEnterIsOk() {
    REQUIRE_FONTS();
    test::AppFixture app;
    TForm6* form = Form6;
    TForm1* editor = Form1;
    editor->Tool = 1;
    editor->RedrawPending = false;
    form->show();
    TypeText(form, "AB");
    QTest::keyClick(form->suiMemo1, Qt::Key_Return);
    QVERIFY(form->isVisible());
    QCOMPARE(form->suiMemo1->toPlainText(), QString("AB\n"));

    QTest::keyClick(form->suiMemo1, Qt::Key_Escape);
    QVERIFY(form->isHidden());
    QVERIFY(editor->Drawing.empty());
    QCOMPARE(editor->Tool, 1);
    QVERIFY(editor->RedrawPending);

    form->show();
    QTest::keyClick(form->TrackBar1, Qt::Key_Return);
    QVERIFY(form->isHidden());
    QCOMPARE(editor->Drawing.size(), size_t{2});
    QCOMPARE(editor->Tool, EditorTool::SelectObjects);

    // On a button of its own, Enter presses that button.
    form->show();
    QTest::keyClick(form->BitBtn4, Qt::Key_Enter, Qt::KeypadModifier);
    QVERIFY(form->isHidden());
    QCOMPARE(editor->Drawing.size(), size_t{2});
}

void TForm6Test::aFontWithoutGlyphsIsToldAndGivesNoOutline_data() {
    QTest::addColumn<bool>("unreadableFile");
    QTest::newRow("no font found") << false;
    QTest::newRow("font file that cannot be read") << true;
}

void TForm6Test::aFontWithoutGlyphsIsToldAndGivesNoOutline() {
    QFETCH(bool, unreadableFile);
    test::AppFixture app;
    TForm6* form = Form6;
    TForm1* editor = Form1;
    QTemporaryDir folder;
    const std::string bad = (folder.path() + "/broken.ttf").toStdString();
    {
        QFile file(QString::fromStdString(bad));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("this is no font at all");
    }
    std::string message;
    form->GlyphSources = [&](const TextFont& font) {
        auto source = unreadableFile ? std::make_shared<FreeTypeGlyphSource>(bad, 0, font.Height)
                                     : std::make_shared<FreeTypeGlyphSource>(font, FontFolders{{folder.path().toStdString()}});
        message = source->Message();
        return source;
    };
    const size_t steps = editor->UndoSteps.size();

    // The preview that follows typing tells why once, and shows nothing.
    form->show();
    TypeText(form, "AB");
    QVERIFY(!message.empty());
    QCOMPARE(app.Dialogs().Messages(), QStringList{QString::fromStdString(message)});
    QVERIFY(form->CharOutlines.empty());
    QCOMPARE(form->Label6->text(), QString("0"));
    QVERIFY(AllBlack(form->PreviewBitmap));
    QTest::keyClicks(form->suiMemo1, "CD");
    QCOMPARE(app.Dialogs().Messages().size(), 1);

    // Choosing a font tells at once when it gives no glyphs.
    app.Dialogs().AnswerFont(QFont("Nowhere Sans"));
    form->BitBtn1->click();
    QCOMPARE(form->FontDialog1.Font.Name, std::string("Nowhere Sans"));
    QCOMPARE(app.Dialogs().Messages().size(), 2);

    // OK adds nothing and records no step.
    form->BitBtn3->click();
    QVERIFY(form->isHidden());
    QVERIFY(editor->Drawing.empty());
    QCOMPARE(editor->UndoSteps.size(), steps);
    form->GlyphSources = GlyphSourceFor;
}

void TForm6Test::colourPanelsSetTheTextColourMode() {
    test::AppFixture app;
    TForm6* form = Form6;
    form->show();
    const int32_t modes[] = {0, 1, 2, 3, 4, 5, 6, 7, 257, 258, 259, 260};
    for (int panel = 11; panel >= 0; --panel) {
        QuickColorMode = -1;
        QTest::mouseClick(form->Panels[static_cast<size_t>(panel)], Qt::LeftButton);
        QCOMPARE(QuickColorMode.load(), modes[panel]);
    }
}

void TForm6Test::playPutsTheTextOnTheLasers_data() {
    QTest::addColumn<bool>("roll");
    QTest::addColumn<bool>("controller");
    QTest::addColumn<QString>("starting");
    QTest::newRow("scroll") << false << true << "Text starting";
    QTest::newRow("vertical roll") << true << true << "text starting";
    QTest::newRow("scroll, no controller") << false << false << "Text starting";
    QTest::newRow("vertical roll, no controller") << true << false << "text starting";
}

void TForm6Test::playPutsTheTextOnTheLasers() {
    QFETCH(bool, roll);
    QFETCH(bool, controller);
    QFETCH(QString, starting);
    REQUIRE_FONTS();
    test::SimulatedDevices devices;
    devices.AddController(0);
    test::AppFixture app;
    Form15->Timer1->stop();  // no device scan of its own during the test
    test::UseNeutralOutput(controller ? "ezusb-0" : "");
    TForm6* form = Form6;
    form->show();
    TypeText(form, "Il");
    form->CheckBox1->setChecked(roll);
    const QMetaObject::Connection preview = FollowTextPreview();
    // Some preview showed the text and counted its points (the roll ends with it gone).
    bool drawn = false;
    bool counted = false;
    const QMetaObject::Connection look = QObject::connect(Form4->Timer2, &QTimer::timeout, Form4, [&] {
        drawn = drawn || !AllBlack(form->Image2->pixmap().toImage());
        counted = counted || form->Label40->text().toInt() > 0;
    });

    // The text plays again and again (Loop) until a preview has shown it, then to its end.
    form->ToolButton5->setChecked(true);
    form->ToolButton1->click();
    QCOMPARE(Form4->Label18->text(), starting);
    QCOMPARE(PlayKind.load(), 4);
    QCOMPARE(Form13->SettingsOwner, PlayOwner::TextPlay);
    QVERIFY(Players().FrameTicksRunning());
    QVERIFY(Form4->Timer2->isActive());
    QCOMPARE(Form4->Timer2->interval(), 100);
    QTRY_VERIFY_WITH_TIMEOUT(drawn && counted, kPatience);
    form->ToolButton5->click();  // Loop off: this pass is the last
    QCOMPARE(LoopPlay.load(), uint8_t(0));

    // The text plays to its end; the preview then shows the end and stops the timers.
    QTRY_COMPARE_WITH_TIMEOUT(Form4->Label18->text(), QString("Text over"), kPatience);
    QVERIFY(!Players().Running());
    QVERIFY(!Players().FrameTicksRunning());
    QVERIFY(!Form4->Timer2->isActive());
    QObject::disconnect(preview);
    QObject::disconnect(look);

    // The picture of the last frame drawn and its point count.
    QVERIFY(drawn);
    QVERIFY(counted);
    QCOMPARE(form->Image2->pixmap().toImage().convertToFormat(QImage::Format_RGB32),
             Form4->TextBitmap.convertToFormat(QImage::Format_RGB32));
    QCOMPARE(form->Label40->text(), QString::number(QuickFramePointTotal.load()));
    QCOMPARE(Form4->Label50->text(), form->Label40->text());
    QCOMPARE(Form13->Label46->text(), form->Label40->text());
    QVERIFY(Form13->Label50->text().isEmpty());
    QVERIFY(Form4->Label126->text().isEmpty());

    const std::vector<Bytes> writes = devices.Writes(0);
    if (!controller) {
        QVERIFY(writes.empty());
    } else {
        QVERIFY(writes.size() > 3);
        QCOMPARE(writes[0], (Bytes{7, 30}));
        // Only the roll sends the depths, right after the header.
        const Bytes depths{100, 100, 100, 100};
        QCOMPARE(writes[1] == depths, roll);
        QCOMPARE(std::count(writes.begin(), writes.end(), depths), roll ? 1 : 0);
        QVERIFY(std::any_of(writes.begin() + 2, writes.end(), [](const Bytes& w) { return w.size() >= 8; }));
    }
    SetMasterDeviceName("");
}

void TForm6Test::togglesSetThePlayFlags_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<void*>("flag");
    QTest::newRow("Loop") << "ToolButton5" << static_cast<void*>(&LoopPlay);
    QTest::newRow("Invert") << "ToolButton9" << static_cast<void*>(&InvertX);
    QTest::newRow("vert") << "ToolButton3" << static_cast<void*>(&InvertY);
    QTest::newRow("Pause") << "ToolButton10" << static_cast<void*>(&PausePlay);
}

void TForm6Test::togglesSetThePlayFlags() {
    QFETCH(QString, button);
    QFETCH(void*, flag);
    auto& value = *static_cast<std::atomic<uint8_t>*>(flag);
    test::AppFixture app;
    TForm6* form = Form6;
    form->show();
    auto* toggle = form->findChild<QToolButton*>(button);
    QVERIFY(toggle && toggle->isCheckable());
    value.store(0);
    toggle->click();
    QCOMPARE(int(value.load()), 1);
    toggle->click();
    QCOMPARE(int(value.load()), 0);
    // Play takes the button's state as well, whatever the flag says.
    toggle->setChecked(true);
    form->CheckBox1->setChecked(false);
    TypeText(form, "");
    form->ToolButton1->click();
    QCOMPARE(int(value.load()), 1);
    form->ToolButton8->click();
    QVERIFY(QTest::qWaitFor([] { return !Players().Running(); }, kPatience));
    toggle->setChecked(false);
    value.store(0);
}

void TForm6Test::settingWindowPlayRepeatsTheTextPlayUntilStop() {
    REQUIRE_FONTS();
    test::SimulatedDevices devices;
    devices.AddController(0);
    test::AppFixture app;
    Form15->Timer1->stop();
    test::UseNeutralOutput();
    TForm6* form = Form6;
    form->show();
    TypeText(form, "A");
    form->ToolButton5->setChecked(true);  // Loop: the text plays until stopped
    form->ToolButton1->click();
    QVERIFY(QTest::qWaitFor([&] { return devices.Writes(0).size() > 2; }, kPatience));
    const PlayGeneration first = Players().Generation();

    // The Setting window's Play repeats the text play with its own toggles: no Loop now.
    Form13->ToolButton5->setChecked(false);
    Form13->ToolButton9->setChecked(true);
    Form13->ToolButton1->click();
    QVERIFY(Players().Generation() > first);
    QCOMPARE(PlayKind.load(), 4);
    QVERIFY(!form->ToolButton5->isChecked());
    QVERIFY(form->ToolButton9->isChecked());
    QCOMPARE(int(InvertX.load()), 1);
    QVERIFY(QTest::qWaitFor([&] { return !Players().Running(); }, kPatience));
    const std::vector<Bytes> writes = devices.Writes(0);
    QCOMPARE(std::count(writes.begin(), writes.end(), Bytes{7, 30}), 2);  // one header per play

    // Loop again, then Stop ends it.
    form->ToolButton5->click();
    form->ToolButton1->click();
    QVERIFY(Players().Running());
    QTest::qWait(300);
    QVERIFY(Players().Running());
    form->ToolButton8->click();
    QVERIFY(QTest::qWaitFor([] { return !Players().Running(); }, kPatience));
    form->ToolButton9->setChecked(false);
    InvertX.store(0);
    LoopPlay.store(0);
    SetMasterDeviceName("");
}

void TForm6Test::previewLeavesTheTextOnceAnotherPlayBegins() {
    REQUIRE_FONTS();
    test::AppFixture app;
    Form15->Timer1->stop();
    SetMasterDeviceName("");
    TForm6* form = Form6;
    form->show();
    TypeText(form, "A");
    form->ToolButton5->setChecked(true);
    form->ToolButton1->click();
    QVERIFY(QTest::qWaitFor([] { return PreviewDirtyRaised(); }, kPatience));
    Form4->PreviewTextPlay();
    QVERIFY(Form4->Timer2->isActive() || Form4->PreviewWait->Waiting());  // it follows the play
    const QImage shown = form->Image2->pixmap().toImage();

    // Another window's play takes over; its worker raises the flags the text play raised.
    const std::optional<PlayTicket> ticket = Players().BeginPlay();
    QVERIFY(ticket);
    mythread& worker = Players().CreatePlayThread(*ticket);
    worker.PlayJob = 0;  // a play of its own, not the text
    QVERIFY(Players().Resume(worker));
    QVERIFY(QTest::qWaitFor([] { return !Players().Running(); }, kPatience));
    PlayActive.store(1);
    RaisePreviewDirty();
    Form4->TextBitmap.fill(Qt::white);
    Form4->PreviewTextPlay();
    QCOMPARE(Form4->Label18->text(), QString("Text over"));
    QVERIFY(!Form4->Timer2->isActive());
    QVERIFY(!Form4->PreviewWait->Waiting());
    QCOMPARE(form->Image2->pixmap().toImage(), shown);  // not drawn over
    QVERIFY(PreviewDirtyRaised());                      // the other play's frame is not taken
    PlayActive.store(0);
    ClearPreviewDirty();
    form->ToolButton5->setChecked(false);
    LoopPlay.store(0);
}

// The text player holds each step for its stay time, sending the same frame again and again:
// the preview is woken for the step once, draws it once, and nothing wakes it until the next
// step, which reaches it in turn.
void TForm6Test::aHeldTextFrameIsDrawnOnce() {
    REQUIRE_FONTS();
    test::AppFixture app;
    Form15->Timer1->stop();
    SetMasterDeviceName("");
    TForm6* form = Form6;
    form->show();
    TypeText(form, "A");
    form->TrackBar4->setSliderPosition(100);  // each step held for 100 ticks: a second
    form->TrackBar4Change();
    form->ToolButton5->setChecked(true);
    form->ToolButton1->click();
    QVERIFY(QTest::qWaitFor([&] { return !AllBlack(form->Image2->pixmap().toImage()); }, kPatience));
    const qint64 shown = form->Image2->pixmap().cacheKey();
    int runs = 0;
    const QMetaObject::Connection counting = QObject::connect(Form4->Timer2, &QTimer::timeout, [&] { ++runs; });
    QTest::qWait(150);
    QObject::disconnect(counting);
    QVERIFY(Players().Running());
    QCOMPARE(runs, 0);
    QCOMPARE(form->Image2->pixmap().cacheKey(), shown);
    QVERIFY(QTest::qWaitFor([&] { return form->Image2->pixmap().cacheKey() != shown; }, kPatience));
    form->ToolButton8->click();
    QVERIFY(QTest::qWaitFor([] { return !Players().Running(); }, kPatience));
    form->ToolButton5->setChecked(false);
    LoopPlay.store(0);
}

// The Text window and the Setting window show the picture of the text frame drawn last, frame
// after frame; a picture taken from a window earlier keeps its pixels.
void TForm6Test::everyWindowShowsTheTextFrameDrawnLast() {
    REQUIRE_FONTS();
    test::AppFixture app;
    Form15->Timer1->stop();
    SetMasterDeviceName("");
    TForm6* form = Form6;
    form->show();
    TypeText(form, "Il");
    form->ToolButton5->setChecked(true);
    form->ToolButton1->click();
    std::set<qint64> frames;
    std::vector<std::pair<QImage, QImage>> taken;  // a window's picture as shared, and its pixels then
    bool same = true;
    QVERIFY(QTest::qWaitFor(
        [&] {
            const QImage text = form->Image2->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
            const QImage setting = Form13->Image2->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
            const QImage drawn = Form4->TextBitmap.convertToFormat(QImage::Format_RGB32);
            if (text.isNull()) return false;  // no frame shown yet
            same = same && text == drawn && setting == drawn;
            if (!AllBlack(text) && frames.insert(form->Image2->pixmap().cacheKey()).second)
                taken.emplace_back(Form13->PreviewBitmap, Form13->PreviewBitmap.copy());
            return !same || frames.size() >= 6;
        },
        kPatience));
    QVERIFY(same);
    for (const auto& [shared, pixels] : taken) QCOMPARE(shared, pixels);
    form->ToolButton8->click();
    QVERIFY(QTest::qWaitFor([] { return !Players().Running(); }, kPatience));
    form->ToolButton5->setChecked(false);
    LoopPlay.store(0);
}

QTEST_MAIN(TForm6Test)
#include "TForm6Test.moc"
