#pragma once
// Drawing picker: the operator puts together an ordered list of drawings of the Drawing
// folder, previewing each, and chooses Insert or Cover. Shown modally by Segment Edit;
// answers 1 (OK) or 2 (Cancel). It keeps its list and choice between uses.
#include <QAction>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <memory>
#include <string>
#include <vector>

#include "core/model/Point.h"
#include "platform/gui/FileListBox.h"

namespace Ui {
class TForm23;
}

namespace vantoro {

class TForm23 : public QDialog {
    Q_OBJECT
public:
    explicit TForm23(QWidget* parent = nullptr);
    ~TForm23() override;

    // Create handler, run by start-up once the window exists.
    void FormCreate();

    FileListBox* FileListBox1 = nullptr;  // every file of the Drawing folder, several selectable
    QListWidget* ListBox1 = nullptr;      // the added drawings, in placing order
    QLabel* Label5 = nullptr;  // "Drawing List"
    QLabel* Label6 = nullptr;  // "Added drawing"
    QLabel* Image1 = nullptr;  // preview of the file list's current file (128 x 128)
    QLabel* Label1 = nullptr;  // "Pointcount:"
    QLabel* Label3 = nullptr;  // its point count
    QLabel* Image2 = nullptr;  // preview of the added drawing last clicked (128 x 128)
    QLabel* Label2 = nullptr;  // "Pointcount"
    QLabel* Label4 = nullptr;  // its point count
    QRadioButton* RadioButton1 = nullptr;  // "Insert"
    QRadioButton* RadioButton2 = nullptr;  // "Cover"
    QPushButton* Button1 = nullptr;     // "&Ok"
    QPushButton* Button2 = nullptr;     // "Cancel"
    QPushButton* suiButton5 = nullptr;  // "Up"
    QPushButton* suiButton6 = nullptr;  // "Down"
    QPushButton* BitBtn2 = nullptr;     // "Add"
    QPushButton* BitBtn15 = nullptr;    // "Insert"
    QPushButton* BitBtn1 = nullptr;     // "Remove"
    QPushButton* suiButton1 = nullptr;  // "Clear"
    QMenu* suiPopupMenu1 = nullptr;     // on FileListBox1
    QAction* N1 = nullptr;              // "add"
    QAction* N2 = nullptr;              // "insert"
    QAction* N3 = nullptr;              // "refresh"
    QMenu* suiPopupMenu2 = nullptr;     // on ListBox1
    QAction* N4 = nullptr;              // "up"
    QAction* N5 = nullptr;              // "down"
    QAction* N6 = nullptr;              // "remove"
    QAction* N7 = nullptr;              // "clear"

    TDrawing PreviewDrawing;  // the drawing last read for a preview, 0..255
    QImage PreviewBitmap;     // 128 x 128 canvas of both previews

    void Button1Click();  // "&Ok"
    void Button2Click();  // "Cancel"
    void Button3Click();  // "Add" (popup "add"): the selected files, in file-list order
    void Button4Click();  // "Insert" (popup "insert"): the same, before the current added entry
    void Button5Click();  // "Up"
    void Button6Click();  // "Down"
    void Button7Click();  // "Remove"
    void Button8Click();  // "Clear"
    void N3Click();       // "refresh": reads the folder again, keeping the current file
    void FileListBox1Change();  // the current file is previewed in Image1
    void ListBox1Click();       // the clicked added drawing is previewed in Image2

    // The added drawings in placing order, as names in FileListBox1's folder.
    std::vector<std::string> AddedNames() const;

    // The close box and Escape answer Cancel.
    void reject() override;

private:
    // Reads the drawing at `path` into PreviewDrawing when the file exists (else the drawing
    // previewed last is drawn again) and shows it in `image` with its point count in `count`.
    void ShowPreview(const std::string& path, QLabel* image, QLabel* count);
    std::vector<std::string> SelectedFileNames() const;
    std::unique_ptr<Ui::TForm23> ui;
};

extern TForm23* Form23;

}  // namespace vantoro
