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
#include <memory>
#include <string>
#include <vector>

#include "core/model/Ilda.h"
#include "core/model/Point.h"
#include "platform/StringList.h"
#include "platform/gui/FileListBox.h"

namespace Ui {
class TForm9;
}

namespace vantoro {

class TForm9 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm9(QWidget* parent = nullptr);
    ~TForm9() override;

    // Create handler, run by start-up once the window exists.
    void FormCreate();

    // ---- Libraries and working lists ----
    FileListBox* FileListBox1 = nullptr;  // drawings ("*.ddr"), multi-select
    FileListBox* FileListBox2 = nullptr;  // frame lists (every file), multi-select
    FileListBox* FileListBox3 = nullptr;  // ILDA files ("*.ild"), multi-select
    QComboBox* DriveComboBox1 = nullptr;      // the ILDA box's drive
    QListWidget* DirectoryListBox1 = nullptr;  // the ILDA box's folder
    QListWidget* ListBox1 = nullptr;      // convert list: bare drawing file names
    QListWidget* ListBox2 = nullptr;      // merge list: bare ILDA file names, multi-select

    // ---- Previews ----
    QLabel* Image2 = nullptr;   // 128 x 128: drawing or convert-list entry
    QLabel* Image1 = nullptr;   // 128 x 128: frame list
    QLabel* Image3 = nullptr;   // 128 x 128: ILDA
    QLabel* Label29 = nullptr;  // point count of the drawing or frame drawn last
    QLabel* Label6 = nullptr;   // point count of the ILDA frame shown
    QLabel* Label5 = nullptr;   // size of the selected ILDA file
    QLabel* Label15 = nullptr;  // size of the selected merge-list file
    QLabel* Label18 = nullptr;  // status line ("Message:")
    QCheckBox* suiCheckBox1 = nullptr;  // "Pre ild "
    QCheckBox* suiCheckBox2 = nullptr;  // "preview ILF"

    // ---- Conversions ----
    QSlider* suiTrackBar1 = nullptr;  // fill distance 0..20, value in Label7
    QLabel* Label7 = nullptr;
    QLabel* Label4 = nullptr;   // "0"
    QLabel* Label9 = nullptr;   // "20"
    QLabel* Label14 = nullptr;  // "Fill distance"
    QLineEdit* suiEdit3 = nullptr;  // ILDA file made from the convert list ("NewImage")
    QLineEdit* suiEdit4 = nullptr;  // merged ILDA file ("BinerImage1")
    QLineEdit* suiEdit1 = nullptr;  // frame list made from the convert list ("NewFrameList")
    QPushButton* suiButton9 = nullptr;   // "Drawing convert list->ILD"
    QPushButton* suiButton7 = nullptr;   // "Frame list<-ILD"
    QPushButton* suiButton16 = nullptr;  // "Merge File"
    QPushButton* suiButton2 = nullptr;   // "<--   Explosion the frame list"
    QPushButton* suiButton4 = nullptr;   // "Convert list->Frame list"

    // ---- List commands ----
    QPushButton* suiButton1 = nullptr;   // "Find Drawing"
    QPushButton* suiButton3 = nullptr;   // "Find ILD"
    QPushButton* BitBtn2 = nullptr;      // convert list "Add"
    QPushButton* BitBtn15 = nullptr;     // "Insert"
    QPushButton* BitBtn1 = nullptr;      // "Remove"
    QPushButton* suiButton5 = nullptr;   // "Up"
    QPushButton* suiButton6 = nullptr;   // "Down"
    QPushButton* suiButton10 = nullptr;  // merge list "Add"
    QPushButton* suiButton12 = nullptr;  // "Insert"
    QPushButton* suiButton11 = nullptr;  // "Remove"
    QPushButton* suiButton13 = nullptr;  // "Up"
    QPushButton* suiButton14 = nullptr;  // "Down"
    QPushButton* suiButton15 = nullptr;  // "Clear"
    QPushButton* suiButton17 = nullptr;  // "Refresh All list"

    // ---- Popup menus ----
    QMenu* suiPopupMenu0 = nullptr;  // drawing box
    QAction* MenuItem8 = nullptr;    // "Add"
    QAction* MenuItem9 = nullptr;    // "Insert"
    QAction* N8 = nullptr;           // "Remove"
    QAction* rename2 = nullptr;      // "Rename"
    QMenu* suiPopupMenu1 = nullptr;  // convert list
    QAction* MenuItem1 = nullptr;    // "Remove Drawing"
    QAction* MenuItem2 = nullptr;    // "Clear"
    QMenu* suiPopupMenu2 = nullptr;  // frame-list box
    QAction* explosion1 = nullptr;   // "explosion"
    QAction* remove1 = nullptr;      // "remove"
    QAction* rename1 = nullptr;      // "rename"
    QMenu* suiPopupMenu3 = nullptr;  // ILDA box
    QAction* N5 = nullptr;           // "Add ILD"
    QAction* N6 = nullptr;           // "Insert ILD"
    QAction* N13 = nullptr;          // "Preview"
    QAction* N14 = nullptr;          // "Stop preview"
    QAction* N10 = nullptr;          // "Remove"
    QAction* rename3 = nullptr;      // "Rename"
    QMenu* suiPopupMenu4 = nullptr;  // merge list
    QAction* MenuItem3 = nullptr;    // "Remove ILD"
    QAction* MenuItem6 = nullptr;    // "Preview"
    QAction* MenuItem7 = nullptr;    // "Stop preview"
    QAction* MenuItem4 = nullptr;    // "Clear"

    // ---- Main menu ----
    QMenuBar* MainMenu1 = nullptr;
    QAction* Close1 = nullptr;           // File > "&Close" (does nothing)
    QAction* D1 = nullptr;               // Search > "Find &Drawing"
    QAction* ILD1 = nullptr;             // Search > "Find &ILD"
    QAction* MenuItem19 = nullptr;       // Search > "R&efresh Drawing"
    QAction* U1 = nullptr;               // Search > "Refres&h ILD"
    QAction* FindSegment1 = nullptr;     // Search > "Find Se&gment" (does nothing)
    QAction* Refreshsegment1 = nullptr;  // Search > "R&efresh segment" (does nothing)
    QAction* Y2 = nullptr;               // "&Quick Edit"
    QAction* Y1 = nullptr;               // "Pic E&dit"
    QAction* U2 = nullptr;               // "&Segment Edit"
    QAction* N21 = nullptr;              // "Sho&w Edit"
    QAction* Textedie1 = nullptr;        // "&Text Edit"
    QAction* K1 = nullptr;               // Systems > "&Main windows"
    QAction* D2 = nullptr;               // Systems > "&Detect device"
    QAction* E2 = nullptr;               // Systems > "S&elect device"
    QAction* N17 = nullptr;              // Systems > "E&xit system"
    QAction* A1 = nullptr;               // Help > "&About..."
    QAction* AboutVantoro1 = nullptr;    // Help > item with an empty caption

    QTimer* Timer3 = nullptr;  // ILDA preview step, 20 ms, off
    QTimer* Timer1 = nullptr;  // frame-list preview step, first period 1000 ms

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
    void RefreshKeepingFocus(FileListBox* box);
    void AddToConvertList(int at);
    void AddToMergeList(int at);
    void ShowProgress(size_t done, size_t total);
    void FillDirectoryList();
    std::unique_ptr<Ui::TForm9> ui;
};

extern TForm9* Form9;

}  // namespace vantoro
