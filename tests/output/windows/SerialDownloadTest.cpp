// The serial download window against a pseudo-terminal whose other side plays the controller.
#include <QtTest>
#include <atomic>
#include <mutex>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <thread>
#include <unistd.h>

#include "output/windows/TForm7.h"
#include "platform/SerialPort.h"
#include "platform/gui/ScriptedDialogs.h"

using namespace vantoro;

namespace {

// The controller's side of the line: reads each 8-byte command and answers it with the next
// scripted reply (an empty reply answers nothing).
class FakeController {
public:
    // Opens the master side and registers the slave's path as Com3, after grantpt and unlockpt
    // have made the slave ready to open. The thread starts in the body and not in the initialiser
    // list, because stop_, mutex_ and received_ are declared after thread_ and would not yet exist
    // for Run.
    explicit FakeController(std::vector<std::string> replies) : replies_(std::move(replies)) {
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
        ::grantpt(master_);
        ::unlockpt(master_);
        SetComPortDevice(3, ::ptsname(master_));
        thread_ = std::thread([this] { Run(); });
    }
    // The thread is joined before the descriptor is closed, so Run cannot poll or read a closed
    // one. The join waits for little more than one poll timeout.
    ~FakeController() {
        stop_ = true;
        thread_.join();
        SetComPortDevice(3, "");
        ::close(master_);
    }
    std::string Received() {
        std::lock_guard lock(mutex_);
        return received_;
    }

private:
    // Answers by count: the content of a command is not looked at, and the n-th 8 bytes get the
    // n-th reply. The 10 ms poll timeout lets the loop notice stop_ while the line is silent.
    void Run() {
        std::string pending;
        size_t next = 0;
        while (!stop_) {
            pollfd p{master_, POLLIN, 0};
            if (::poll(&p, 1, 10) <= 0 || !(p.revents & POLLIN)) continue;
            char buf[64];
            const ssize_t n = ::read(master_, buf, sizeof buf);
            if (n <= 0) continue;
            {
                // The bytes are recorded before the reply is written, so once the window has seen
                // a reply, Received() already holds the command that caused it.
                std::lock_guard lock(mutex_);
                received_.append(buf, size_t(n));
            }
            pending.append(buf, size_t(n));
            // A read may end inside a command or carry several: after 20 bytes two commands are
            // answered and 4 bytes wait for the rest.
            while (pending.size() >= 8) {
                pending.erase(0, 8);
                if (next < replies_.size() && !replies_[next].empty())
                    (void)!::write(master_, replies_[next].data(), replies_[next].size());
                // Counts also for an empty reply and past the end of the script, so a silent step
                // does not shift the later replies.
                ++next;
            }
        }
    }

    int master_ = -1;
    std::vector<std::string> replies_;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::string received_;
};

// The length is given because the zero bytes would otherwise end the string after its first byte.
const std::string kStart("\xA0\0\0\0\0\0\0\0", 8);
const std::string kErase("\xA4\0\0\0\0\0\0\0", 8);

QStringList Log(const TForm7& window) { return window.Memo1->toPlainText().split('\n', Qt::SkipEmptyParts); }

}  // namespace

// The cases share Com3, which is index 2 in the port box, and scripted dialogs in place of real
// ones. A click runs the whole exchange before it returns, so log, messages and received bytes can
// be compared directly afterwards.
class SerialDownloadTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        dialogs_ = std::make_unique<ScriptedDialogs>();
        override_ = std::make_unique<DialogsOverride>(*dialogs_);
        file_ = QDir::temp().filePath("vantoro-download-test.bin").toStdString();
        std::ofstream(file_) << "data";
    }
    void cleanup() {
        // The override refers to the scripted dialogs, so it goes before them.
        override_.reset();
        dialogs_.reset();
        ::unlink(file_.c_str());
    }

    void aDeviceThatAnswersBothCommandsEndsTheExchangeQuietly() {
        // The first reply carries two bytes after its A0 and is still accepted; the next case
        // shows that A0 alone is enough too.
        FakeController device({std::string("\xA0\xFF\x13", 3), "\xA4"});
        TForm7 window;
        window.Edit1->setText(QString::fromStdString(file_));
        window.ComboBox1->setCurrentIndex(2);  // Com3
        window.Button2->click();
        QCOMPARE(Log(window), (QStringList{"发送 _开始下载命令_!", "设备正确回复 _开始下载命令_", "发送 _擦除命令_...!",
                                           "设备正确回复 _擦除命令_!"}));
        QVERIFY(dialogs_->Messages().isEmpty());
        QCOMPARE(device.Received(), kStart + kErase);
        QVERIFY(!window.DownloadBusy);
        QVERIFY(!ComPortOpen());
        SerialPort again;
        QVERIFY(again.Open("Com3"));  // closed and free
    }

    void wrongAndMissingRepliesEndTheExchange() {
        {
            // The block ends this device, and with it its Com3 entry, before the second device
            // registers its own.
            FakeController device({"\xA0", "\xA5"});
            TForm7 window;
            window.Edit1->setText(QString::fromStdString(file_));
            window.ComboBox1->setCurrentIndex(2);
            window.Button2Click();
            QCOMPARE(Log(window).last(), QString("设备错误响应 _擦除命令_!"));
            QCOMPARE(dialogs_->Messages(), QStringList{"终端设备错误响应,下载终止!"});
        }
        dialogs_->Clear();
        {
            FakeController device({""});
            TForm7 window;
            // Brings the wait for the timeout down from about 5 s at the interval of 1000 ms to
            // about 100 ms.
            window.Timer1->setInterval(20);  // five quick ticks
            window.Edit1->setText(QString::fromStdString(file_));
            window.ComboBox1->setCurrentIndex(2);
            window.Button2Click();
            QCOMPARE(Log(window), (QStringList{"发送 _开始下载命令_!", "终端设备响应超时，_开始下载命令_!"}));
            QCOMPARE(dialogs_->Messages(), QStringList{"终端设备响应超时,下载终止!"});
            QCOMPARE(device.Received(), kStart);
            QVERIFY(!window.Timer1->isActive());
            QVERIFY(!ComPortOpen());
        }
    }

    void noFileOrNoPortOpensNothing() {
        FakeController device({"\xA0", "\xA4"});
        TForm7 window;
        window.ComboBox1->setCurrentIndex(2);
        window.Button2Click();  // empty name
        window.Edit1->setText("/nonexistent/file.bin");
        window.Button2Click();
        QCOMPARE(dialogs_->Messages(), (QStringList{"文件不存在!", "文件不存在!"}));
        QVERIFY(device.Received().empty());

        SetComPortDevice(5, "/nonexistent/tty");
        window.Edit1->setText(QString::fromStdString(file_));
        window.ComboBox1->setCurrentIndex(4);
        window.Button2Click();
        QCOMPARE(dialogs_->Messages().last(), QString("串口打开失败!"));
        // The log is still empty after the failed open, so the line for the start command is
        // written only once the port is open.
        QVERIFY(Log(window).isEmpty());
        SetComPortDevice(5, "");

        // A busy window ignores the button.
        window.DownloadBusy = true;
        // File and port are both usable again, which leaves DownloadBusy as the one thing that can
        // stop the download.
        window.ComboBox1->setCurrentIndex(2);
        window.Button2Click();
        QVERIFY(device.Received().empty());
        window.DownloadBusy = false;
    }

    void chooseFile() {
        TForm7 window;
        // The answer is queued before the click, because the dialog opens and closes inside it.
        // The path need not exist: it goes into the edit box unchecked.
        dialogs_->AnswerOpenFile(QString("/a/b.bin"));
        window.Button1->click();
        QCOMPARE(window.Edit1->text(), QString("/a/b.bin"));
        QCOMPARE(dialogs_->Records().back().text, QString("Binary Files(*.bin)|*.bin"));
    }

private:
    // Declared before override_, so that the members are also destroyed in the right order if
    // cleanup did not run.
    std::unique_ptr<ScriptedDialogs> dialogs_;
    std::unique_ptr<DialogsOverride> override_;
    std::string file_;
};

QTEST_MAIN(SerialDownloadTest)
#include "SerialDownloadTest.moc"
