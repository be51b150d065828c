#pragma once
// Effect Edit: builds one effect, an ordered list of step lines, from fourteen step kinds
// whose values come from track bars, and keeps it as an effect file. Shown modally by
// Segment Edit; answers 1 (OK) or 2 (Cancel). It keeps everything it shows between uses.
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTableWidget>
#include <array>
#include <memory>

namespace Ui {
class TForm20;
}

namespace vantoro {

class TForm20 : public QDialog {
    Q_OBJECT
public:
    explicit TForm20(QWidget* parent = nullptr);
    ~TForm20() override;

    // Create handler, run by start-up once the window exists.
    void FormCreate();

    // Number of step kinds, one tab each.
    static constexpr int kStepKinds = 14;

    QListWidget* ListBox1 = nullptr;  // the steps, one display line each
    QLineEdit* Edit1 = nullptr;       // effect name ("MyEffect1"), beside "Effect File"
    QPushButton* Button21 = nullptr;  // "Uo"
    QPushButton* Button22 = nullptr;  // "Down"
    QPushButton* Button23 = nullptr;  // "remove"
    QPushButton* Button24 = nullptr;  // "clear"
    QPushButton* Button25 = nullptr;  // "Ok"
    QPushButton* Button26 = nullptr;  // "cancel"
    QPushButton* Button1 = nullptr;   // "Select" beside TrackBar10 (Slow draw start colour)
    QPushButton* Button2 = nullptr;   // "Select" beside TrackBar11 (Slow draw end colour)
    QTabWidget* PageControl1 = nullptr;  // one tab per step kind

    // TrackBars[i] is TrackBar(i + 1), range 0..255; ValueLabels[i] shows its position.
    std::array<QSlider*, 20> TrackBars{};
    std::array<QLabel*, 20> ValueLabels{};
    // ValueEdits[i] is Edit(i + 2), the edit of TrackBar(i + 1); TrackBar17..20 have none.
    std::array<QLineEdit*, 16> ValueEdits{};
    // Add and Insert button of each tab, in tab order.
    std::array<QPushButton*, kStepKinds> AddButtons{};
    std::array<QPushButton*, kStepKinds> InsertButtons{};

    // Palette: 4 columns x 64 rows, cell (column c, row r) is palette index c * 64 + r.
    QTableWidget* suiDrawGrid1 = nullptr;
    QLabel* Label14 = nullptr;  // chosen palette index
    QLabel* Label11 = nullptr;  // red
    QLabel* Label12 = nullptr;  // green
    QLabel* Label13 = nullptr;  // blue
    QLabel* Panel1 = nullptr;   // colour swatch

    int SelectedColorIndex = 4;

    void Button26Click();  // "cancel"

    // The close box and Escape answer Cancel.
    void reject() override;

private:
    std::unique_ptr<Ui::TForm20> ui;
};

extern TForm20* Form20;

}  // namespace vantoro
