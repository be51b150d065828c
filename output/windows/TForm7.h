#pragma once
// The serial download window: a file, a COM port and the start-download and erase exchange
// with a controller, logged in a memo. Created with the others and never shown.
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <memory>

namespace Ui {
class TForm7;
}

namespace vantoro {

class TForm7 : public QWidget {
    Q_OBJECT
public:
    explicit TForm7(QWidget* parent = nullptr);
    ~TForm7() override;

    bool DownloadBusy = false;  // a download runs
    int32_t ReplyTicks = 0;     // timer ticks since the last command

    QLineEdit* Edit1 = nullptr;       // file to download
    QPushButton* Button1 = nullptr;   // "..." chooses the file
    QPlainTextEdit* Memo1 = nullptr;  // message log
    QComboBox* ComboBox1 = nullptr;   // "Com1".."Com5"
    QPushButton* Button2 = nullptr;   // "下载" (download)
    QPushButton* Button3 = nullptr;   // "停止" (stop)
    QTimer* Timer1 = nullptr;         // 1000 ms, off

private:
    std::unique_ptr<Ui::TForm7> ui;
};

extern TForm7* Form7;

}  // namespace vantoro
