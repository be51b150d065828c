/*
 * Drives a short command exchange with a controller over a single serial port shared by the free
 * functions, and logs its progress in Memo1. Button2Click opens the port, runs Exchange for the
 * start command, runs it again for erase if the first succeeded, then closes the port. Exchange
 * writes a command and AwaitReply polls for the answer while Qt events keep running, which lets
 * Timer1 count the wait and makes DownloadBusy necessary.
 */
#include "output/windows/TForm7.h"

#include <QCoreApplication>
#include <QFile>
#include <array>
#include <chrono>
#include <thread>

#include "platform/Paths.h"
#include "platform/SerialPort.h"
#include "platform/gui/Dialogs.h"
#include "platform/gui/ErrorBoundary.h"

namespace vantoro {

TForm7* Form7 = nullptr;

namespace {

// Built on the first call and kept until the program ends, so the free functions below work on the
// same port object.
SerialPort& ThePort() {
    static SerialPort port;
    return port;
}

constexpr int32_t kReplyTicks = 5;  // 5 ticks of the 1-second timer

}  // namespace

bool OpenComPort(const std::string& portName, int* errorCode) { return ThePort().Open(portName, errorCode); }
bool WriteComPort(const void* data, std::size_t count) { return ThePort().Write(data, count); }
std::size_t ReadComPort(void* buffer, std::size_t count) { return ThePort().Read(buffer, count); }
void CloseComPort() { ThePort().Close(); }
bool ComPortOpen() { return ThePort().IsOpen(); }

TForm7::TForm7(QWidget* parent) : QWidget(parent) {
    setupUi(this);
    ComboBox1->setCurrentIndex(0);

    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);

    connect(Button1, &QPushButton::clicked, this, Guarded(this, &TForm7::Button1Click));
    connect(Button2, &QPushButton::clicked, this, Guarded(this, &TForm7::Button2Click));
    connect(Timer1, &QTimer::timeout, this, Guarded(this, &TForm7::Timer1Timer));
}

// Button2Click closes the port itself at its end, so only a download still in progress leaves one
// to close here.
TForm7::~TForm7() {
    Timer1->stop();
    if (DownloadBusy) CloseComPort();
}

void TForm7::Button1Click() {
    FileChooser chooser;
    chooser.filter = QStringLiteral("Binary Files(*.bin)|*.bin");
    chooser.defaultExt = QStringLiteral("bin");
    const std::optional<QString> chosen = ChooseOpenFile(chooser);
    if (chosen) Edit1->setText(*chosen);
}

void TForm7::Timer1Timer() { ++ReplyTicks; }

DownloadReply TForm7::AwaitReply(std::uint8_t code) {
    // Reset before the timer starts, so ticks from the previous command do not shorten this wait:
    // the limit is about 5 seconds per command.
    ReplyTicks = 0;
    Timer1->start();
    std::array<std::uint8_t, kDownloadCommandSize> reply{};
    std::size_t got = 0;
    // The first read that returns bytes ends the wait; silence ends it at the fifth tick with
    // `got` still 0.
    while (got == 0 && ReplyTicks < kReplyTicks) {
        got = ReadComPort(reply.data(), reply.size());
        if (got > 0) break;
        // Timer1's timeout is delivered through the event loop. Without this call ReplyTicks would
        // stay 0 and a silent device would hold the loop forever.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    Timer1->stop();
    // Just the bytes received are judged, not the zero-filled rest of the buffer; after a timeout
    // the span is empty.
    return JudgeDownloadReply(std::span(reply.data(), got), code);
}

bool TForm7::Exchange(std::uint8_t code, const QString& name, const QString& rightLine) {
    const auto command = DownloadCommand(code);
    if (!WriteComPort(command.data(), command.size())) {
        if (code == kStartDownloadCode) {
            ShowMessage(QStringLiteral("向串口写数据失败,命令发送失败!"));
            Memo1->appendPlainText(name + QStringLiteral(" 失败,下载终止!"));
        } else {
            Memo1->appendPlainText(name + QStringLiteral(" 失败,下载终止!"));
            ShowMessage(QStringLiteral("向串口写数据失败,命令发送失败!"));
        }
        return false;
    }
    switch (AwaitReply(code)) {
        case DownloadReply::None:
            Memo1->appendPlainText(QStringLiteral("终端设备响应超时，") + name + QStringLiteral("!"));
            ShowMessage(QStringLiteral("终端设备响应超时,下载终止!"));
            return false;
        case DownloadReply::Wrong:
            Memo1->appendPlainText(QStringLiteral("设备错误响应 ") + name + QStringLiteral("!"));
            ShowMessage(QStringLiteral("终端设备错误响应,下载终止!"));
            return false;
        case DownloadReply::Right:
            Memo1->appendPlainText(rightLine);
            return true;
    }
    // Reached only if the judgement is none of the three values handled above; it counts as a
    // failure.
    return false;
}

void TForm7::Button2Click() {
    // AwaitReply processes events, so a second click can arrive while the first is still inside
    // this method.
    if (DownloadBusy) return;
    const std::string path = QFile::encodeName(Edit1->text()).toStdString();
    if (path.empty() || !FileExists(path)) {
        ShowMessage(QStringLiteral("文件不存在!"));
        return;
    }
    int error = 0;
    if (!OpenComPort(ComboBox1->currentText().toStdString(), &error)) {
        ShowMessage(QStringLiteral("串口打开失败!"));
        return;
    }
    // Set only once the port is open, so the early returns above leave the window ready for
    // another try.
    DownloadBusy = true;
    Memo1->appendPlainText(QStringLiteral("发送 _开始下载命令_!"));
    if (Exchange(kStartDownloadCode, QStringLiteral("_开始下载命令_"), QStringLiteral("设备正确回复 _开始下载命令_"))) {
        Memo1->appendPlainText(QStringLiteral("发送 _擦除命令_...!"));
        // The result is not needed: whether the erase succeeds or fails, closing the port comes
        // next.
        Exchange(kEraseCode, QStringLiteral("_擦除命令_"), QStringLiteral("设备正确回复 _擦除命令_!"));
    }
    CloseComPort();
    DownloadBusy = false;
}

}  // namespace vantoro
