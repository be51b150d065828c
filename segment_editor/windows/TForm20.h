#pragma once
// Effect Edit: builds one effect, an ordered list of step lines, from fourteen step kinds
// whose values come from track bars, and keeps it as an effect file. Shown modally by
// Segment Edit; answers 1 (OK) or 2 (Cancel). It keeps everything it shows between uses.
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRect>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTableWidget>
#include <array>
#include <memory>
#include <string>

#include "ui_TForm20.h"

namespace vantoro {

class TForm20 : public QDialog, public Ui::TForm20 {
    Q_OBJECT
public:
    explicit TForm20(QWidget* parent = nullptr);
    ~TForm20() override;

    // Create handler, run by start-up once the window exists.
    void FormCreate();

    // Number of step kinds, one tab each.
    static constexpr int kStepKinds = 14;

    // ListBox1: the steps, one display line each
    // Edit1: effect name ("MyEffect1"), beside "Effect File"
    // Button1: "Select" beside TrackBar10 (Slow draw start colour)
    // Button2: "Select" beside TrackBar11 (Slow draw end colour)
    // PageControl1: one tab per step kind

    // TrackBars[i] is TrackBar(i + 1), range 0..255; ValueLabels[i] shows its position.
    std::array<QSlider*, 20> TrackBars{};
    std::array<QLabel*, 20> ValueLabels{};
    // ValueEdits[i] is Edit(i + 2), the edit of TrackBar(i + 1); TrackBar17..20 have none.
    std::array<QLineEdit*, 16> ValueEdits{};
    // Add and Insert button of each tab, in tab order.
    std::array<QPushButton*, kStepKinds> AddButtons{};
    std::array<QPushButton*, kStepKinds> InsertButtons{};

    // Palette: 4 columns x 64 rows, cell (column c, row r) is palette index c * 64 + r.
    // Label14: chosen palette index
    // Label11: red
    // Label12: green
    // Label13: blue
    // Panel1: colour swatch

    int SelectedColorIndex = 4;
    // The bytes of the effect name code last put into Edit1: while Edit1 still shows them they
    // are the name "Ok" stores under, so a name whose text cannot hold its bytes is kept.
    std::string EditedName;

    // Palette grid: paints one cell in its palette colour; shows the chosen entry.
    void suiDrawGrid1DrawCell(QPainter& painter, int ACol, int ARow, const QRect& rect) const;
    void suiDrawGrid1SelectCell(int ACol, int ARow);
    void Button1Click();  // "Select": Slow draw's start colour := the chosen palette index
    void Button2Click();  // "Select": Slow draw's end colour := the chosen palette index

    // The Add and Insert buttons of tab `kind` (0..13, tab order): the step line made from the
    // tab's track bars, appended, or inserted before the selected line.
    void AddStepClick(int kind);
    void InsertStepClick(int kind);
    // The display line tab `kind` makes now (the Add button's description for Add).
    QString StepDisplayLineOf(int kind, bool forAdd) const;

    void Button21Click();  // "Uo"
    void Button22Click();  // "Down"
    void Button23Click();  // "remove"
    void Button24Click();  // "clear"

    // TrackBar(i + 1) moved: its value label and edit show the position.
    void TrackBarChange(int i);
    // A character typed into Edit(i + 2): true when it may reach the edit.
    static bool ValueEditKeyPress(QChar key);
    // Enter in Edit(i + 2), or the edit losing the focus: the typed value moves the track bar;
    // an empty edit or one above 255 shows the track bar's position again.
    void ValueEditExit(int i);

    void Button25Click();  // "Ok": writes the effect file, closes with OK
    void Button26Click();  // "cancel"

    // The close box and Escape answer Cancel.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The selected line of ListBox1, or -1.
    int SelectedLine() const;
    void SelectLine(int line);
};

extern TForm20* Form20;

}  // namespace vantoro
