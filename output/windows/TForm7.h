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
#include <string>

#include "output/devices/DownloadCommands.h"

namespace Ui {
class TForm7;
}

namespace vantoro {

class SerialPort;

// The one port the window's exchange uses ("ComPortHandle"): one open port at a time.
bool OpenComPort(const std::string& portName, int* errorCode);
bool WriteComPort(const void* data, std::size_t count);
std::size_t ReadComPort(void* buffer, std::size_t count);
void CloseComPort();
bool ComPortOpen();

class TForm7 : public QWidget {
    Q_OBJECT
public:
    explicit TForm7(QWidget* parent = nullptr);
    ~TForm7() override;

    // "...": the chosen file goes into Edit1.
    void Button1Click();
    // "下载": opens the port, sends the start-download command, waits for its reply, sends the
    // erase command and waits again; every step is logged, every failure ends the exchange
    // and closes the port. The file's content is not sent.
    void Button2Click();
    void Timer1Timer();  // ReplyTicks grows by one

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
    // Polls the port, keeping events (and Timer1) going, until bytes come or Timer1 has
    // ticked 5 times.
    DownloadReply AwaitReply(std::uint8_t code);
    // One command: sent, its reply awaited and judged. False ends the exchange.
    bool Exchange(std::uint8_t code, const QString& name, const QString& rightLine);

    std::unique_ptr<Ui::TForm7> ui;
};

extern TForm7* Form7;

}  // namespace vantoro
