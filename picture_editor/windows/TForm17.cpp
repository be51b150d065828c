/*
 * Turns a plotter file into drawing objects, either for a look at half scale or for good. Preview
 * and OK both go through ParseChosenFile, which leaves its result in Form1's PltScratch, so Form1
 * must exist before either runs. OK parses afresh, so slider, path or colour changes made since
 * the last preview count.
 */
#include "picture_editor/windows/TForm17.h"

#include <QFile>
#include <QPixmap>

#include "core/render/PointListDrawing.h"
#include "picture_editor/HpglImport.h"
#include "picture_editor/windows/TForm1.h"
#include "platform/Paths.h"
#include "platform/gui/Dialogs.h"
#include "platform/gui/ErrorBoundary.h"

namespace vantoro {

TForm17* Form17 = nullptr;

TForm17::TForm17(QWidget* parent) : QDialog(parent) {
    setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(size());
    Button1 = Button1;
    Image1 = Image1;
    Label5 = Label5;
    TrackBar2 = TrackBar2;
    Label7 = Label7;
    BitBtn2 = BitBtn2;

    PreviewBitmap = QImage(256, 256, QImage::Format_RGB32);
    // A new QImage holds uninitialised pixels, so it is filled before use.
    PreviewBitmap.fill(Qt::black);

    connect(TrackBar1, &QAbstractSlider::actionTriggered, this, Guarded(this, &TForm17::suitempTrackBar1Change));
    connect(TrackBar2, &QAbstractSlider::actionTriggered, this, Guarded(this, &TForm17::suitempTrackBar2Change));
    connect(Button1, &QPushButton::clicked, this, Guarded(this, &TForm17::suitempButton1Click));
    connect(BitBtn3, &QPushButton::clicked, this, Guarded(this, &TForm17::suitempBitBtn3Click));
    connect(BitBtn1, &QPushButton::clicked, this, Guarded(this, &TForm17::suitempBitBtn1Click));
    connect(BitBtn2, &QPushButton::clicked, this, Guarded(this, &TForm17::suitempBitBtn2Click));
}

TForm17::~TForm17() = default;

void TForm17::FormCreate() {
    Label1->setText(QString::number(TrackBar1->value()));
    Label7->setText(QString::number(TrackBar2->value()));
    QImage black(Image1->size(), QImage::Format_RGB32);
    black.fill(Qt::black);
    Image1->setPixmap(QPixmap::fromImage(black));
}

// actionTriggered arrives before the slider's value is updated; sliderPosition already holds the
// new position, where value() would lag one step behind.
void TForm17::suitempTrackBar1Change() { Label1->setText(QString::number(TrackBar1->sliderPosition())); }

void TForm17::suitempTrackBar2Change() { Label7->setText(QString::number(TrackBar2->sliderPosition())); }

void TForm17::suitempButton1Click() {
    FileChooser chooser;
    chooser.filter = QStringLiteral("HPGL plotter file(*.plt)|*.plt");
    const std::optional<QString> chosen = ChooseOpenFile(chooser);
    if (chosen && !chosen->isEmpty()) Edit1->setText(*chosen);
}

bool TForm17::ParseChosenFile() {
    const std::string path = QFile::encodeName(Edit1->text()).toStdString();
    if (path.empty() || !FileExists(path)) return false;
    HpglSettings settings;
    settings.Thinning = TrackBar1->value();
    // The slider runs opposite to the step: position 20 gives step 0, full size, and position 5
    // gives step 15.
    settings.SizeStep = 20 - TrackBar2->value();
    settings.Color = static_cast<uint8_t>(Form1->CurrentColor);
    ParseHpglFile(path, settings, Form1->PltScratch);
    return true;
}

void TForm17::suitempBitBtn3Click() {
    if (!ParseChosenFile()) return;
    // The bitmap is kept between previews, so the previous picture is wiped first.
    PreviewBitmap.fill(Qt::black);
    qint64 points = 0;
    for (TDrawObject& object : Form1->PltScratch) {
        DrawPointList(PreviewBitmap, object, 0, 2);
        points += static_cast<qint64>(object.size());
    }
    Image1->setPixmap(QPixmap::fromImage(PreviewBitmap));
    Label5->setText(QString::number(points));
}

// Without an existing file the drawing and selection stay untouched, but the dialog still closes.
void TForm17::suitempBitBtn1Click() {
    if (ParseChosenFile()) {
        // The selection is replaced: a move or scale under way puts its points back first.
        Form1->EndMoveOrScale();
        ReleaseSelection(Form1->Drawing, Form1->Selection);
        for (TDrawObject& object : Form1->PltScratch) {
            // Taken before the push_back, the size is the index the object will get: with 3
            // objects in the drawing, a two-point import is selected as {3, 0} and {3, 1}.
            const auto index = static_cast<int32_t>(Form1->Drawing.size());
            for (size_t j = 0; j < object.size(); ++j) {
                object[j].State = kStateSelected;
                Form1->Selection.push_back({index, static_cast<int32_t>(j)});
            }
            Form1->Drawing.push_back(std::move(object));
        }
        // The objects were moved out, so only emptied shells remain here.
        Form1->PltScratch.clear();
        // An import that brought no points leaves no undo step.
        if (!Form1->Selection.empty()) Form1->RecordUndoStep();
    }
    hide();
    Form1->RedrawCanvasPicture();
}

void TForm17::suitempBitBtn2Click() {
    hide();
    Form1->RedrawCanvasPicture();
}

// Qt calls this directly, not through a guarded connection, so it needs its own error guard.
void TForm17::reject() { RunGuarded([this] { suitempBitBtn2Click(); }); }

}  // namespace vantoro
