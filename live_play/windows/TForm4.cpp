/*
 * Builds the quick play window and keeps its controls in step with the shared play settings. The
 * constructor loads the form, gathers its widgets into indexed arrays and connects the signals.
 * FormCreate then fills the file lists and page state, so it needs a constructed window and an
 * existing Form15. After that, slider moves write straight into the shared QuickEffects and
 * OutputSettings values, while FormActivate goes the other way and shows the stored scan speed on
 * its slider. Closing the window runs FormClose, which ends only the ILDA preview stepping.
 */
#include "live_play/windows/TForm4.h"

#include <QCloseEvent>
#include <QPixmap>
#include <QRadioButton>
#include <QSignalBlocker>

#include "core/settings/OutputSettings.h"
#include "output/windows/TForm13.h"
#include "output/windows/WindowMenu.h"
#include "live_play/QuickGrid.h"
#include "live_play/QuickPlayState.h"
#include "live_play/windows/TForm6.h"
#include "output/windows/TForm19.h"

// The pictures of the window live in a resource of the static windows library, which must
// be registered by name (Q_INIT_RESOURCE is called outside any namespace).
static void InitTForm4Resources() { Q_INIT_RESOURCE(TForm4); }

namespace vantoro {

TForm4* Form4 = nullptr;

namespace {

// Must equal the length of CellImages and CellLabels, since the page count is derived from it.
constexpr int kCellsPerPage = 30;

// The fill is needed because a new QImage holds undefined pixels. Format_RGB32 has no alpha
// channel, which ShowPreviewPicture requires before it treats a picture as opaque.
QImage FilledImage(int width, int height, const QColor& colour) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

}  // namespace

TForm4::TForm4(QWidget* parent) : QMainWindow(parent) {
    // Registered before setupUi, which loads the form's pictures from this resource.
    InitTForm4Resources();
    setupUi(this);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    // Freezes the size that setupUi has just given the window, so this must come after it.
    setFixedSize(size());
    // The ids are the "Select play" indexes that SelectPlayIndex returns and SetSelectPlayIndex
    // looks up.
    selectPlayButtons_ = new QButtonGroup(this);
    selectPlayButtons_->addButton(suiRadioGroup1Item0, 0);
    selectPlayButtons_->addButton(suiRadioGroup1Item1, 1);
    selectPlayButtons_->addButton(suiRadioGroup1Item2, 2);
    selectPlayButtons_->addButton(suiRadioGroup1Item3, 3);
    // The position in this list is the cell number, so the order must follow the grid. The
    // pointers exist only after setupUi.
    CellImages = {Image4,  Image5,  Image6,  Image7,  Image8,  Image9,
                  Image10, Image11, Image12, Image13, Image14, Image15,
                  Image16, Image17, Image18, Image19, Image20, Image21,
                  Image22, Image23, Image24, Image25, Image26, Image27,
                  Image28, Image29, Image30, Image31, Image32, Image33};
    // Same cell order as CellImages: entry 5 captions the picture at entry 5.
    CellLabels = {Label96,  Label97,  Label98,  Label99,  Label100,
                  Label101, Label102, Label103, Label104, Label105,
                  Label106, Label107, Label108, Label109, Label110,
                  Label111, Label112, Label113, Label114, Label115,
                  Label116, Label117, Label118, Label119, Label120,
                  Label121, Label122, Label123, Label124, Label125};
    Panels = {Panel1, Panel2, Panel3,  Panel4,  Panel5,  Panel6,
              Panel7, Panel8, Panel9, Panel10, Panel11, Panel12};
    // Both timers get only their interval here and are not started. As children of the window they
    // are deleted with it.
    Timer2 = new QTimer(this);
    Timer2->setInterval(25);
    Timer3 = new QTimer(this);
    Timer3->setInterval(20);

    // Gives the ILDA preview an empty image to point at, so the pointer is not null before the
    // first file is loaded.
    IldaPreviewImage = &emptyPreviewImage_;

    // Connected last, once the arrays, the button group and the timers exist.
    ConnectCommands();
    ConnectPlay();
    ConnectColorMenu();
    ConnectGrid();
    ConnectIlda();
}

// Runs in the destructor body, while the members and child widgets are still alive.
TForm4::~TForm4() { DisconnectPlay(); }

void TForm4::ConnectCommands() {
    // Live effect sliders: every operator move stores the new position.
    const std::pair<QSlider*, void (TForm4::*)()> sliders[] = {
        {TrackBar2, &TForm4::TrackBar2Change},   {TrackBar5, &TForm4::TrackBar5Change},
        {TrackBar10, &TForm4::TrackBar10Change}, {TrackBar7, &TForm4::TrackBar7Change},
        {TrackBar4, &TForm4::TrackBar4Change},   {TrackBar3, &TForm4::TrackBar3Change},
        {TrackBar8, &TForm4::TrackBar8Change},   {TrackBar9, &TForm4::TrackBar9Change},
        {TrackBar6, &TForm4::TrackBar6Change},   {suiTrackBar3, &TForm4::suiTrackBar3Change},
        {suiTrackBar9, &TForm4::suiTrackBar9Change}};
    // actionTriggered comes from operator actions and not from setValue, so showing a value in
    // code stores nothing. The handler is copied into the lambda because the table is gone when
    // this function returns.
    for (const auto& [slider, handler] : sliders)
        connect(slider, &QSlider::actionTriggered, this, [this, handler = handler] { (this->*handler)(); });
    connect(suiCheckBox3, &QCheckBox::clicked, this, [this] { suiCheckBox3Click(); });

    connect(ToolButton2, &QToolButton::clicked, this, [this] { ToolButton2Click(); });
    connect(O1, &QAction::triggered, this, [this] { O1Click(); });
    connect(Close1, &QAction::triggered, this, [this] { Close1Click(); });

    // Other windows of the program.
    ConnectMenu(this, {{PicEdit1, ShowsWindow(WindowId::PictureEdit)},
                       {SegmentEdit1, ShowsWindow(WindowId::SegmentEdit)},
                       {ShowEdit1, ShowsWindow(WindowId::ShowEdit)},
                       {Converter1, ShowsWindow(WindowId::Converter)},
                       {TextEdit1, ShowsWindow(WindowId::TextEdit)},
                       {Mainwindow1, ShowsWindow(WindowId::Main)},
                       {Selectdevice1, ShowsWindow(WindowId::SelectDevice)},
                       {About1, ShowsAboutBox()},
                       {AboutVantoro1, ShowsAboutBox()},
                       {Detectdevice1, DetectsDevice()},
                       {Exitsystem1, ExitsProgram()}});
}

void TForm4::FormCreate() {
    SectionPreviewText.Clear();
    QuickSectionRows.clear();
    IldaImage = TILDAimage{};
    emptyPreviewImage_ = TILDAimage{};
    IldaPreviewImage = &emptyPreviewImage_;
    ildaPreviewPath_.clear();

    FileListBox1->SetMask("*.ddr");
    FileListBox1->SetFolder(Form15->ProgramPath("Drawing"));
    FileListBox1->SetItemIndex(0);
    // The drawings are read and drawn into their thumbnails while the other lists fill; the
    // grid waits for them below (and the job for its threads, however this handler ends).
    DrawingThumbnailJob thumbnails(FileListBox1->Folder(), FileListBox1->Names());
    FileListBox2->SetMask("*.ild");
    FileListBox2->SetFolder(Form15->ProgramPath("ILDAimage"));
    FileListBox2->SetItemIndex(0);
    FileListBox3->SetMask("");
    FileListBox3->SetFolder(Form15->ProgramPath("Section"));
    FileListBox3->SetItemIndex(0);
    FileListBox4->SetMask("*.seq");
    FileListBox4->SetFolder(Form15->ProgramPath("Sequence"));
    FileListBox4->SetItemIndex(0);

    // The running thumbnail job was given only the folder and the names. These containers reach it
    // at Finish below, so clearing them now loses no results.
    DrawingObjects.clear();
    Thumbnails.clear();
    ThumbnailPointCounts.Clear();
    ClearQuickPlayLists();

    PreviewBitmap = FilledImage(256, 256, Qt::black);
    ShowPreviewPicture(PreviewBitmap);
    SectionPreviewBitmap = FilledImage(256, 256, Qt::black);
    IldaPreviewBitmap = FilledImage(128, 128, Qt::black);
    Image3->setPixmap(QPixmap::fromImage(IldaPreviewBitmap));
    TextBitmap = FilledImage(256, 256, Qt::black);
    EmptyThumbnail = FilledImage(64, 64, QColor(128, 128, 128));

    QuickColorMode = kColorModeAuto;
    TextColorIndex = 4;
    // Integer division gives the last page's index from 0: 45 drawings give 45 / 30 = 1, shown as
    // 2 pages. An empty library gives 0, shown as one page.
    LastPageIndex = FileListBox1->Count() / kCellsPerPage;
    CurrentPage = 0;
    SelectedCell = 0;
    // Must stay the image of SelectedCell, because the selection frame is drawn on it.
    SelectedImage = CellImages[0];
    Label86->setText(QString::number(LastPageIndex + 1));
    Label87->setText(QString::number(CurrentPage + 1));

    // Has to precede ShowThumbnailPage, which paints the cells from the thumbnails filled in here.
    thumbnails.Finish(DrawingObjects, Thumbnails, ThumbnailPointCounts);
    ShowThumbnailPage();
}

void TForm4::FormActivate() {
    {
        // Only shown: moving the slider from here writes nothing back.
        const QSignalBlocker block(suiTrackBar9);
        // The slider runs opposite to the stored value: a ScanSpeed of 50 puts it at 200.
        suiTrackBar9->setValue(250 - int{OutputSettings.ScanSpeed.load()});
    }
    // Set by hand because the slider's signals were blocked. Reading the slider back shows the
    // position after Qt has limited it to the slider's range.
    Label92->setText(QString::number(suiTrackBar9->value() * 240));
    FormActivateIlda();
}

void TForm4::FormClose() {
    // Cleared together with the timer stop, since KeepIldaPreviewStepping runs Timer3 while the
    // window counts as open.
    IldaPreviewStepping = false;
    Timer3->stop();
}

void TForm4::ShowLivePicture(const QImage& picture) { ShowPreviewPicture(picture); }

void TForm4::ShowPreviewPicture(const QImage& picture) {
    // The label draws the picture from its top left corner, unscaled.
    const bool covers = !picture.hasAlphaChannel() && Image1->contentsRect() == Image1->rect() &&
                        (Image1->alignment() & (Qt::AlignLeft | Qt::AlignTop)) == (Qt::AlignLeft | Qt::AlignTop) &&
                        picture.width() >= Image1->width() && picture.height() >= Image1->height();
    // Decided anew for each picture. With this attribute Qt no longer fills the background, so a
    // 64 x 64 picture on a 256 x 256 label would leave stale pixels around it if the attribute
    // stayed on.
    Image1->setAttribute(Qt::WA_OpaquePaintEvent, covers);
    Image1->setPixmap(QPixmap::fromImage(picture));
}

void TForm4::closeEvent(QCloseEvent* event) {
    FormClose();
    event->accept();
}

// Gives -1 when no button is checked.
int TForm4::SelectPlayIndex() const { return selectPlayButtons_->checkedId(); }

// An index without a button changes nothing. Blocking the button's signals does not stop the
// exclusive group from unchecking the previous choice.
void TForm4::SetSelectPlayIndex(int index) {
    QAbstractButton* button = selectPlayButtons_->button(index);
    if (!button) return;
    const QSignalBlocker block(button);
    button->setChecked(true);
}

// ---- Live effect sliders ----

namespace {

// Shows the slider's position in its value label and stores it unchanged.
void StoreSliderPosition(QSlider* slider, QLabel* label, std::atomic<int32_t>& value) {
    // While actionTriggered is being delivered, value() is still the old one: on a step from 10 to
    // 11 it reads 10, and sliderPosition() already reads 11.
    const int position = slider->sliderPosition();
    label->setText(QString::number(position));
    value = position;
}

}  // namespace

void TForm4::TrackBar2Change() { StoreSliderPosition(TrackBar2, Label10, QuickEffects.Rotation); }
void TForm4::TrackBar5Change() { StoreSliderPosition(TrackBar5, Label15, QuickEffects.SlowDraw); }
void TForm4::TrackBar10Change() { StoreSliderPosition(TrackBar10, Label49, QuickEffects.HStretch); }
void TForm4::TrackBar7Change() { StoreSliderPosition(TrackBar7, Label45, QuickEffects.VStretch); }
void TForm4::TrackBar4Change() { StoreSliderPosition(TrackBar4, Label12, QuickEffects.HRotate); }
void TForm4::TrackBar3Change() { StoreSliderPosition(TrackBar3, Label11, QuickEffects.VRotate); }
void TForm4::TrackBar8Change() { StoreSliderPosition(TrackBar8, Label41, QuickEffects.HMove); }
void TForm4::TrackBar9Change() { StoreSliderPosition(TrackBar9, Label37, QuickEffects.VMove); }
void TForm4::TrackBar6Change() { StoreSliderPosition(TrackBar6, Label52, QuickEffects.Zoom); }
void TForm4::suiTrackBar3Change() { StoreSliderPosition(suiTrackBar3, Label61, QuickEffects.ColorSpeed); }

// Inverse of the mapping in FormActivate; the two must change together. Positions 20 to 250 store
// 230 down to 0, which fits the byte, and show 4800 to 60000.
void TForm4::suiTrackBar9Change() {
    const int position = suiTrackBar9->sliderPosition();
    OutputSettings.ScanSpeed = static_cast<uint8_t>(250 - position);
    Label92->setText(QString::number(position * 240));
}

void TForm4::suiCheckBox3Click() { ForcePointFlag = suiCheckBox3->isChecked() ? 1 : 0; }

void TForm4::ToolButton2Click() { ShowWindow(Form13); }

void TForm4::O1Click() { ShowWindow(Form13); }

// close() passes through closeEvent, so FormClose runs here just as it does for the title bar
// button.
void TForm4::Close1Click() { close(); }

}  // namespace vantoro
