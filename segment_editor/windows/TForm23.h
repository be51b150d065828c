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
#include "ui_TForm23.h"

namespace vantoro {

class TForm23 : public QDialog, public Ui::TForm23 {
    Q_OBJECT
public:
    explicit TForm23(QWidget* parent = nullptr);
    ~TForm23() override;

    // Create handler, run by start-up once the window exists.
    void FormCreate();

    // FileListBox1: every file of the Drawing folder, several selectable
    // ListBox1: the added drawings, in placing order
    // Image1: preview of the file list's current file (128 x 128)
    // Label3: its point count
    // Image2: preview of the added drawing last clicked (128 x 128)
    // Label4: its point count
    // suiPopupMenu1: on FileListBox1
    // suiPopupMenu2: on ListBox1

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
};

extern TForm23* Form23;

}  // namespace vantoro
