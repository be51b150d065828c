#include "live_play/windows/TForm6.h"

#include <QFont>
#include <QKeyEvent>
#include <QPixmap>
#include <QPointer>
#include <optional>
#include <QSignalBlocker>

#include "core/render/PointListDrawing.h"
#include "core/settings/OutputSettings.h"
#include "live_play/windows/TForm4.h"
#include "output/play/ColorModes.h"
#include "output/play/MusicPlayer.h"
#include "output/play/OwnerPlay.h"
#include "output/play/PlayController.h"
#include "output/play/PlayJobs.h"
#include "output/play/PlayState.h"
#include "output/text/TextPlayers.h"
#include "output/text/TextPreparation.h"
#include "output/windows/ColorPanels.h"
#include "output/windows/TForm13.h"
#include "output/windows/MainWindow.h"
#include "output/windows/WindowRegistry.h"
#include "output/text/TextPlayState.h"
#include "platform/gui/Dialogs.h"
#include "platform/gui/ErrorBoundary.h"
#include "platform/gui/Text8.h"

// The pictures of the window live in a resource of the static windows library, which must
// be registered by name (Q_INIT_RESOURCE is called outside any namespace).
static void InitTForm6Resources() { Q_INIT_RESOURCE(TForm6); }

namespace vantoro {

TForm6* Form6 = nullptr;

TForm6::TForm6(QWidget* parent) : QWidget(parent) {
    InitTForm6Resources();
    setupUi(this);
    setFixedSize(size());
    Panels = {Panel1, Panel2, Panel3,  Panel4,  Panel5,  Panel6,
              Panel7, Panel8, Panel9, Panel10, Panel11, Panel12};

    ConnectCommands();

    RegisterTextPlayers();
    SetOwnerPlay(PlayOwner::TextPlay, [window = QPointer<TForm6>(this)] {
        if (window) window->ToolButton1Click();
    });
}

TForm6::~TForm6() {
    SetOwnerPlay(PlayOwner::TextPlay, {});
    UnregisterTextPlayers();
}

void TForm6::ConnectCommands() {
    const std::pair<QSlider*, void (TForm6::*)()> sliders[] = {
        {TrackBar1, &TForm6::suitempTrackBar1Change}, {TrackBar2, &TForm6::suitempTrackBar2Change},
        {suiTrackBar1, &TForm6::suiTrackBar1Change},  {suiTrackBar2, &TForm6::suiTrackBar2Change},
        {suiTrackBar3, &TForm6::suiTrackBar3Change},  {TrackBar3, &TForm6::TrackBar3Change},
        {TrackBar4, &TForm6::TrackBar4Change},        {TrackBar5, &TForm6::TrackBar5Change}};
    for (const auto& [slider, handler] : sliders)
        connect(slider, &QSlider::actionTriggered, this, [this, handler = handler] { (this->*handler)(); });
    connect(suiCheckBox2, &QCheckBox::clicked, this, [this] { suiCheckBox2Click(); });
    connect(BitBtn1, &QPushButton::clicked, this, Guarded(this, &TForm6::suitempBitBtn1Click));
    connect(BitBtn2, &QPushButton::clicked, this, Guarded(this, &TForm6::suitempBitBtn2Click));
    connect(BitBtn3, &QPushButton::clicked, this, Guarded(this, &TForm6::suitempBitBtn3Click));
    connect(BitBtn4, &QPushButton::clicked, this, Guarded(this, &TForm6::suitempBitBtn4Click));
    connect(suiCheckBox1, &QCheckBox::clicked, this, Guarded(this, &TForm6::suiCheckBox1Click));
    connect(suiMemo1, &QPlainTextEdit::textChanged, this, Guarded(this, &TForm6::suiMemo1Change));
    connect(ToolButton2, &QToolButton::clicked, this, [this] { ToolButton2Click(); });
    connect(ToolButton1, &QToolButton::clicked, this, Guarded(this, &TForm6::ToolButton1Click));
    connect(ToolButton8, &QToolButton::clicked, this, Guarded(this, &TForm6::ToolButton8Click));
    connect(ToolButton5, &QToolButton::clicked, this, Guarded(this, &TForm6::ToolButton5Click));
    connect(ToolButton9, &QToolButton::clicked, this, Guarded(this, &TForm6::ToolButton9Click));
    connect(ToolButton3, &QToolButton::clicked, this, Guarded(this, &TForm6::ToolButton3Click));
    connect(ToolButton10, &QToolButton::clicked, this, Guarded(this, &TForm6::ToolButton10Click));
    // The colour mode of the text players, shared with Quick play; the panels stay flat.
    ConnectColorPanels(Panels, [](int32_t mode) { QuickColorMode = mode; });
}

void TForm6::FormCreate() {
    // The outline font: a Song-style face for Chinese and Latin text alike.
    FontDialog1.Font.Name = "宋体";
    PreviewBitmap = QImage(256, 256, QImage::Format_RGB32);
    PreviewBitmap.fill(Qt::black);
    Image1->setPixmap(QPixmap::fromImage(PreviewBitmap));
    CharOutlines.clear();
    CharWidthFactor = TrackBar2->value();
    CharHeightFactor = suiTrackBar1->value();
    WidthIntervalFactor = suiTrackBar2->value();
    HeightIntervalFactor = suiTrackBar3->value();
    FineFactor = TrackBar1->value();
    const QSignalBlocker block(suiCheckBox2);
    suiCheckBox2->setChecked(OutputSettings.TextLargeSize != 0);
}

// ---- Layout factors: each keeps its position in a field and shows it ----

void TForm6::suitempTrackBar1Change() {
    FineFactor = TrackBar1->sliderPosition();
    Label4->setText(QString::number(FineFactor));
    PreviewIfAuto();
}

void TForm6::suitempTrackBar2Change() {
    const int position = TrackBar2->sliderPosition();
    Label10->setText(QString::number(position));
    Label7->setText(QString::number(256 / position));
    CharWidthFactor = position;
    PreviewIfAuto();
    TextWidthFactor = CharWidthFactor;
}

void TForm6::suiTrackBar1Change() {
    const int position = suiTrackBar1->sliderPosition();
    Label9->setText(QString::number(position));
    Label18->setText(QString::number(256 / position));
    CharHeightFactor = position;
    PreviewIfAuto();
    TextHeightFactor = CharHeightFactor;
}

void TForm6::suiTrackBar2Change() {
    WidthIntervalFactor = suiTrackBar2->sliderPosition();
    Label19->setText(QString::number(WidthIntervalFactor));
    PreviewIfAuto();
}

void TForm6::suiTrackBar3Change() {
    HeightIntervalFactor = suiTrackBar3->sliderPosition();
    Label25->setText(QString::number(HeightIntervalFactor));
    PreviewIfAuto();
}

void TForm6::suiCheckBox2Click() {
    OutputSettings.TextLargeSize = suiCheckBox2->isChecked() ? 1 : 0;
    PreviewIfAuto();
}

// ---- Text, font and preview ----

namespace {

// Picture edit, which gives the colours of the layout and takes the text on OK.
TextObjectsReceiver* PictureEdit() { return WindowSeam<TextObjectsReceiver>(WindowId::PictureEdit); }

// The font dialog's font as a Qt font, and back (heights in pixels: negative, the em).
QFont QtFontOf(const TextFont& font) {
    QFont qt(QString::fromStdString(font.Name));
    if (font.Height != 0) qt.setPixelSize(font.Height < 0 ? -font.Height : font.Height);
    return qt;
}

TextFont TextFontOf(const QFont& qt, const TextFont& previous) {
    TextFont font = previous;
    font.Name = qt.family().toStdString();
    if (qt.pixelSize() > 0)
        font.Height = -qt.pixelSize();
    else if (qt.pointSizeF() > 0)
        font.Height = -qRound(qt.pointSizeF() * 96.0 / 72.0);
    return font;
}

std::string FontKey(const TextFont& font) { return font.Name + "\n" + std::to_string(font.Height); }

}  // namespace

std::vector<std::string> TForm6::MemoLines() const {
    // Converted whole, then split: a line feed is never part of a GBK character.
    const std::string text = ToText8(suiMemo1->toPlainText());
    std::vector<std::string> lines;
    for (size_t start = 0;;) {
        const size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            lines.emplace_back(text, start);
            return lines;
        }
        lines.emplace_back(text, start, end - start);
        start = end + 1;
    }
}

void TForm6::ReportFontProblem(const TextFont& font, const std::string& message) {
    if (message.empty()) {
        reportedFont_.clear();
        return;
    }
    const std::string key = FontKey(font);
    if (key == reportedFont_) return;
    reportedFont_ = key;
    ShowMessage(QString::fromStdString(message));
}

void TForm6::LayOutText() {
    const std::vector<std::string> lines = MemoLines();
    const auto nothing = [this] {
        CharOutlines.clear();
        layoutCache_.Forget();
    };
    if (IsBlankText(lines)) return nothing();
    const std::shared_ptr<FreeTypeGlyphSource> source = GlyphSources(FontDialog1.Font);
    const std::string message = source ? source->Message() : std::string("The font cannot be loaded.");
    ReportFontProblem(FontDialog1.Font, message);
    if (!message.empty()) return nothing();
    const TextObjectsReceiver* editor = PictureEdit();
    TextLayoutSettings settings;
    settings.FineFactor = FineFactor;
    settings.CharWidthFactor = CharWidthFactor;
    settings.CharHeightFactor = CharHeightFactor;
    settings.WidthIntervalFactor = WidthIntervalFactor;
    settings.HeightIntervalFactor = HeightIntervalFactor;
    settings.LargeSize = OutputSettings.TextLargeSize != 0;
    settings.ColorIndex = static_cast<uint8_t>((editor ? editor->NewPointColor() : 4) & 0xFF);
    layoutCache_.Layout(source, lines, settings, CharOutlines);
}

void TForm6::DrawTextPreview() {
    PreviewBitmap.fill(Qt::black);
    LayOutText();
    const TextObjectsReceiver* editor = PictureEdit();
    const int blank = editor ? editor->BlankedMoveColor() : 0;
    // A line whose points (and the dots about them) all lie off the picture draws nothing.
    const auto reaches = [&](const TextLayoutCache::Line& line) {
        return line.Points > 0 && int64_t{line.MaxX} + 1 >= 0 && int64_t{line.MinX} - 1 < PreviewBitmap.width() &&
               int64_t{line.MaxY} + 1 >= 0 && int64_t{line.MinY} - 1 < PreviewBitmap.height();
    };
    for (const TextLayoutCache::Line& line : layoutCache_.Lines()) {
        if (!reaches(line)) continue;
        for (size_t c = line.First; c < line.First + line.Count; ++c)
            DrawPointList(PreviewBitmap, CharOutlines[c], blank, 1);
    }
    Label6->setText(QString::number(layoutCache_.PointCount()));
    Image1->setPixmap(QPixmap::fromImage(PreviewBitmap));
}

void TForm6::PreviewIfAuto() {
    if (suiCheckBox1->isChecked()) DrawTextPreview();
}

void TForm6::suitempBitBtn1Click() {
    const std::optional<QFont> chosen = ChooseFont(QtFontOf(FontDialog1.Font));
    if (!chosen) return;
    FontDialog1.Font = TextFontOf(*chosen, FontDialog1.Font);
    // Whether the font gives glyphs is told at once; the text is laid out with it next time.
    const std::shared_ptr<FreeTypeGlyphSource> source = GlyphSources(FontDialog1.Font);
    ReportFontProblem(FontDialog1.Font, source ? source->Message() : std::string("The font cannot be loaded."));
}

void TForm6::suitempBitBtn2Click() { DrawTextPreview(); }

void TForm6::suitempBitBtn3Click() {
    // OK always takes the text, font and factors as they are now, whatever the preview shows.
    LayOutText();
    std::vector<TDrawObject> characters = std::move(CharOutlines);
    CharOutlines.clear();
    layoutCache_.Forget();
    if (TextObjectsReceiver* editor = PictureEdit()) editor->AddTextObjects(std::move(characters));
    hide();
}

void TForm6::suitempBitBtn4Click() {
    hide();
    if (TextObjectsReceiver* editor = PictureEdit()) editor->RedrawSoon();
}

void TForm6::keyPressEvent(QKeyEvent* event) {
    // Keys no control of the window took: Escape and Enter act as in a dialog (a push button
    // with the focus takes Enter itself).
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        BitBtn4->click();
        return;
    }
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        BitBtn3->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TForm6::suiCheckBox1Click() {
    if (suiCheckBox1->isChecked()) DrawTextPreview();
}

void TForm6::suiMemo1Change() { PreviewIfAuto(); }

// ---- Rolling settings: read by the text players while they run ----

void TForm6::TrackBar3Change() {
    TextRollStep = TrackBar3->sliderPosition();
    Label36->setText(QString::number(TextRollStep.load()));
}

void TForm6::TrackBar4Change() {
    TextStayTime = TrackBar4->sliderPosition();
    Label37->setText(QString::number(TextStayTime.load()));
}

void TForm6::TrackBar5Change() {
    TextWindowChars = TrackBar5->sliderPosition();
    Label38->setText(QString::number(TextWindowChars.load()));
}

void TForm6::ToolButton2Click() {
    if (Form13) ShowWindow(Form13);
}

// ---- Live play ----

void TForm6::ToolButton1Click() {
    if (Form13) Form13->SettingsOwner = PlayOwner::TextPlay;
    EndMusicPlayer();
    // The glyphs come from the font before the play begins: the source is only read here.
    const std::shared_ptr<FreeTypeGlyphSource> source = GlyphSources(FontDialog1.Font);
    const std::string message = source ? source->Message() : std::string("The font cannot be loaded.");
    // Stops the running play and waits until its worker has really ended: the preparation
    // below replaces the text that worker read.
    const std::optional<PlayTicket> ticket = Players().BeginPlay();
    if (!ticket) return;  // a later command came in meanwhile and wins
    LoopPlay.store(ToolButton5->isChecked() ? 1 : 0);
    InvertX.store(ToolButton9->isChecked() ? 1 : 0);
    PausePlay.store(ToolButton10->isChecked() ? 1 : 0);
    InvertY.store(ToolButton3->isChecked() ? 1 : 0);

    mythread& worker = Players().CreatePlayThread(*ticket);
    const bool roll = CheckBox1->isChecked();
    if (Form4) Form4->Label18->setText(QString::fromLatin1(roll ? kRollTextStarting : kScrollTextStarting));
    TextPlaySettings settings;
    settings.WidthFactor = TextWidthFactor.load();
    settings.HeightFactor = TextHeightFactor.load();
    settings.LargeSize = OutputSettings.QuickTextLargeSize.load() != 0;
    settings.ColorIndex = Form4 ? Form4->TextColorIndex : 4;
    TextGlyphs.clear();
    TextWindowFrame.Clear();
    if (message.empty()) {
        if (roll)
            PrepareVerticalRollText(*source, MemoLines(), settings, TextGlyphs);
        else
            PrepareScrollText(*source, MemoLines(), settings, TextGlyphs);
    }
    worker.PlayJob = roll ? PlayJobCode::VerticalRoll : PlayJobCode::TextScroll;
    if (Form4) Form4->StartTextPlayTimers(worker);
    PlayKind.store(4);
    Players().Resume(worker);
    // A font without glyphs plays nothing; why is told once the play runs (a box shown
    // before would let other commands in between the stop and the start).
    ReportFontProblem(FontDialog1.Font, message);
}

void TForm6::ToolButton8Click() {
    Players().Stop();
    EndMusicPlayer();
}

void TForm6::ToolButton5Click() { LoopPlay.store(ToolButton5->isChecked() ? 1 : 0); }
void TForm6::ToolButton9Click() { InvertX.store(ToolButton9->isChecked() ? 1 : 0); }
void TForm6::ToolButton3Click() { InvertY.store(ToolButton3->isChecked() ? 1 : 0); }
void TForm6::ToolButton10Click() { PausePlay.store(ToolButton10->isChecked() ? 1 : 0); }

}  // namespace vantoro
