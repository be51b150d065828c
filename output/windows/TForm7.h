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
#include "ui_TForm7.h"

namespace vantoro {

class SerialPort;

// The one port the window's exchange uses ("ComPortHandle"): one open port at a time.
bool OpenComPort(const std::string& portName, int* errorCode);
bool WriteComPort(const void* data, std::size_t count);
std::size_t ReadComPort(void* buffer, std::size_t count);
void CloseComPort();
bool ComPortOpen();

class TForm7 : public QWidget, public Ui::TForm7 {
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

    // Edit1: file to download
    // Button1: "..." chooses the file
    // Memo1: message log
    // ComboBox1: "Com1".."Com5"
    QTimer* Timer1 = nullptr;         // 1000 ms, off

private:
    // Polls the port, keeping events (and Timer1) going, until bytes come or Timer1 has
    // ticked 5 times.
    DownloadReply AwaitReply(std::uint8_t code);
    // One command: sent, its reply awaited and judged. False ends the exchange.
    bool Exchange(std::uint8_t code, const QString& name, const QString& rightLine);
};

extern TForm7* Form7;

}  // namespace vantoro
