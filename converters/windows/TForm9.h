#pragma once
// The Converter: three library boxes (drawings, frame lists, ILDA files) with previews, the
// convert list of drawings and the merge list of ILDA files, and the five conversions
// between drawings, frame lists and ILDA files.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/model/Ilda.h"
#include "core/model/Point.h"
#include "platform/StringList.h"
#include "platform/gui/FileListBox.h"
#include "platform/gui/LongWork.h"
#include "ui_TForm9.h"

namespace vantoro {

class TForm9 : public QMainWindow, public Ui::TForm9 {
    Q_OBJECT
public:
    explicit TForm9(QWidget* parent = nullptr);
    ~TForm9() override;

    // Create handler, run by start-up once the window exists.
    void FormCreate();

    // ---- Libraries and working lists ----
    // FileListBox1: drawings ("*.ddr"), multi-select
    // FileListBox2: frame lists (every file), multi-select
    // FileListBox3: ILDA files ("*.ild"), multi-select
    // DriveComboBox1: the ILDA box's drive
    // DirectoryListBox1: the ILDA box's folder
    // ListBox1: convert list: bare drawing file names
    // ListBox2: merge list: bare ILDA file names, multi-select

    // ---- Previews ----
    // Image2: 128 x 128: drawing or convert-list entry
    // Image1: 128 x 128: frame list
    // Image3: 128 x 128: ILDA
    // Label29: point count of the drawing or frame drawn last
    // Label6: point count of the ILDA frame shown
    // Label5: size of the selected ILDA file
    // Label15: size of the selected merge-list file
    // Label18: status line ("Message:")

    // ---- Conversions ----
    // suiTrackBar1: fill distance 0..20, value in Label7
    // suiEdit3: ILDA file made from the convert list ("NewImage")
    // suiEdit4: merged ILDA file ("BinerImage1")
    // suiEdit1: frame list made from the convert list ("NewFrameList")

    // ---- List commands ----
    // BitBtn2: convert list "Add"
    // suiButton10: merge list "Add"

    // ---- Popup menus ----
    // suiPopupMenu0: drawing box
    // suiPopupMenu1: convert list
    // suiPopupMenu2: frame-list box
    // suiPopupMenu3: ILDA box
    // suiPopupMenu4: merge list

    // ---- Main menu ----
    // AboutVantoro1: Help > item with an empty caption

    QTimer* Timer3 = nullptr;  // ILDA preview step, 20 ms, off
    QTimer* Timer1 = nullptr;  // frame-list preview step, first period 1000 ms

    // The conversions run as long work: Label18 shows "n / total" while they run, and a stop
    // dialog comes up for those that take a while.
    LongWork Work{this};

    // ---- Fields ----
    QImage ConvertPreviewBitmap;   // 128 x 128, shown in Image2
    QImage DrawingPreviewBitmap;   // 128 x 128, shown in Image2
    QImage IldaPreviewBitmap;      // 128 x 128, shown at Image3
    QImage FramesPreviewBitmap;    // 128 x 128, shown in Image1
    int IldaPreviewFrame = 0;
    int FramesPreviewIndex = 0;
    bool IldaPreviewOn = false;
    bool FramesPreviewOn = false;
    StringList FramesPreviewLines;  // point lines of the previewed frame list
    TILDAimage IldaPreviewImage;
    TDrawing DrawingPolylines;      // drawing selected in the drawing box
    TDrawing ConvertPolylines;      // drawing of the selected convert-list entry
    TDrawing FrameListDrawing;      // scratch of "Convert list->Frame list"

    // ---- Handlers ----
    void suiTrackBar1Change();  // shows the fill distance
    void FormActivate();        // switches the ILDA preview's timer on

    // Library boxes and previews.
    void FileListBox1Change();
    void FileListBox2Change();
    void FileListBox3Change();
    void ListBox1Click();
    void ListBox2Click();
    void suiCheckBox1Click();  // "Pre ild "
    void suiCheckBox2Click();  // "preview ILF"
    void Timer1Timer();        // next frame of the frame-list preview
    void Timer3Timer();        // next frame of the ILDA preview
    void N13Click();           // ILDA box "Preview"
    void N14Click();           // ILDA box "Stop preview"
    void MenuItem6Click();     // merge list "Preview"
    void MenuItem7Click();     // merge list "Stop preview"

    // Find, refresh, delete, remove from disk, rename.
    void suiButton1Click();   // "Find Drawing"
    void suiButton3Click();   // "Find ILD"
    void N4Click();           // refresh the drawing box
    void N2Click();           // refresh the ILDA box
    void suiButton17Click();  // "Refresh All list"
    void FileListBox1KeyDown(int key);
    void FileListBox3KeyDown(int key);
    void ListBox1KeyDown(int key);
    void N8Click();       // drawing box "Remove"
    void N10Click();      // ILDA box "Remove"
    void remove1Click();  // frame-list box "remove"
    void rename2Click();  // drawing box "Rename"
    void rename3Click();  // ILDA box "Rename"
    void rename1Click();  // frame-list box "rename"

    // Convert list.
    void BitBtn2Click();     // Add
    void BitBtn15Click();    // Insert
    void BitBtn1Click();     // Remove
    void suiButton5Click();  // Up
    void suiButton6Click();  // Down
    void MenuItem2Click();   // Clear

    // Merge list.
    void suiButton10Click();  // Add
    void suiButton12Click();  // Insert
    void suiButton11Click();  // Remove
    void suiButton13Click();  // Up
    void suiButton14Click();  // Down
    void suiButton15Click();  // Clear

    // The conversions.
    void suiButton9Click();   // "Drawing convert list->ILD"
    void suiButton7Click();   // "Frame list<-ILD"
    void suiButton16Click();  // "Merge File"
    void suiButton2Click();   // "<--   Explosion the frame list"
    void suiButton4Click();   // "Convert list->Frame list"

    void DrawDrawingPreview();
    void DrawConvertListPreview();
    void DrawIldaPreviewFrame();

    // The file names of the convert and merge lists, in list order.
    std::vector<std::string> ConvertListEntries() const;
    std::vector<std::string> MergeListEntries() const;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ConnectCommands();
    void LoadDrawingPreview(const std::string& path);
    void LoadConvertPreview(int row);
    void LoadIldaPreview(const std::string& path);
    void LoadFramesPreview(const std::string& path);
    void ShowIldaSize(const std::string& path, QLabel* label, QWidget* hintOwner);
    std::string FocusedPath(const FileListBox* box) const;
    void FocusByName(FileListBox* box, const std::string& name);
    void DeleteFocusedFile(FileListBox* box);
    void RemoveSelectedFiles(FileListBox* box);
    void RenameFocused(FileListBox* box, const QString& prompt, const std::string& ext, bool needsNewAnswer);
    // Re-reads the box keeping its focused entry; `listing` is the folder when already read.
    void RefreshKeepingFocus(FileListBox* box, std::vector<std::string>* listing = nullptr);
    void AddToConvertList(int at);
    void AddToMergeList(int at);
    // Runs `job` as long work titled after the conversion's button; Label18 shows its progress
    // as "n / total" (and `progress`, when given, is told too) and reads as before once it
    // ends. False when the operator stopped it.
    bool RunConversion(const QAbstractButton* button, const std::function<void(WorkProgress&)>& job,
                       const std::function<void(size_t done, size_t total)>& progress = {});
    // Writes the frames `load` gives (it runs with the job, off the interface thread) as
    // numbered drawings of the drawing box's folder as long work, appending each name to the
    // convert list as its drawing is made ready. Afterwards the list holds exactly the
    // drawings written, also after a stop or a failure (which is thrown).
    // With `listing`, the job then also reads the drawing box's folder into it.
    void WriteNumberedDrawingsListed(const QAbstractButton* button, const std::function<TFrameList()>& load,
                                     const std::string& prefix, std::vector<std::string>* listing = nullptr);
    void FillDirectoryList();
};

extern TForm9* Form9;

}  // namespace vantoro
