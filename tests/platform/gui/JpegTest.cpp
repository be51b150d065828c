// JPEG decoding with libjpeg: pictures the test writes itself come back with their colours;
// damaged data is a clear error, never a crash.
#include <QBuffer>
#include <QImageWriter>
#include <QPainter>
#include <QtTest>

#include "platform/gui/Jpeg.h"

using namespace vantoro;

namespace {

// Encodes through an in-memory buffer. A failed write ends the program through qFatal, so no test
// goes on with empty bytes. Quality 95 keeps the loss small enough for the tolerances below.
QByteArray Encode(const QImage& image, bool progressive = false) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "JPG");
    writer.setQuality(95);
    writer.setProgressiveScanWrite(progressive);
    if (!writer.write(image)) qFatal("cannot write a JPEG: %s", qPrintable(writer.errorString()));
    return bytes;
}

// Four colour blocks, large enough that JPEG keeps their colours near exact in the middle.
QImage Blocks() {
    // The four fills cover all 64 x 32 pixels, so nothing of the uninitialised image remains.
    QImage image(64, 32, QImage::Format_RGB32);
    QPainter p(&image);
    p.fillRect(0, 0, 32, 16, QColor(255, 0, 0));
    p.fillRect(32, 0, 32, 16, QColor(0, 255, 0));
    p.fillRect(0, 16, 32, 16, QColor(0, 0, 255));
    p.fillRect(32, 16, 32, 16, QColor(255, 255, 255));
    return image;
}

// Allows 12 levels per channel for JPEG loss: against pure red, (243, 12, 0) passes and (242, 0,
// 0) does not.
bool Near(QColor a, QColor b) {
    return std::abs(a.red() - b.red()) <= 12 && std::abs(a.green() - b.green()) <= 12 &&
           std::abs(a.blue() - b.blue()) <= 12;
}

// Does not own the bytes: the array must outlive the view. A temporary argument lasts until the
// full expression ends, long enough for a decode call.
std::string_view View(const QByteArray& b) { return {b.constData(), static_cast<size_t>(b.size())}; }

}  // namespace

class JpegTest : public QObject {
    Q_OBJECT

private slots:
    void colourPicturesDecode() {
        for (const bool progressive : {false, true}) {
            const QImage image = DecodeJpeg(Encode(Blocks(), progressive));
            QCOMPARE(image.size(), QSize(64, 32));
            // Each sample lies at least 8 pixels inside its block, away from the borders where
            // JPEG blends neighbouring colours.
            QVERIFY(Near(image.pixelColor(8, 8), QColor(255, 0, 0)));
            QVERIFY(Near(image.pixelColor(56, 8), QColor(0, 255, 0)));
            QVERIFY(Near(image.pixelColor(8, 24), QColor(0, 0, 255)));
            QVERIFY(Near(image.pixelColor(56, 24), QColor(255, 255, 255)));
        }
    }

    void greyPicturesDecodeAsGreyRgb() {
        QImage grey(16, 16, QImage::Format_Grayscale8);
        grey.fill(QColor(100, 100, 100));
        const QImage image = DecodeJpeg(Encode(grey));
        const QColor c = image.pixelColor(8, 8);
        // The channels must match exactly; only the grey level itself may drift.
        QCOMPARE(c.red(), c.green());
        QCOMPARE(c.green(), c.blue());
        QVERIFY(std::abs(c.red() - 100) <= 3);
    }

    void damagedDataIsAClearError() {
        const QByteArray good = Encode(Blocks());
        QByteArray png;
        QBuffer pngBuffer(&png);
        pngBuffer.open(QIODevice::WriteOnly);
        Blocks().save(&pngBuffer, "PNG");
        // The last case lacks just the two-byte end marker, and even that must be refused.
        const QByteArray cases[] = {
            QByteArray(), QByteArray("\xFF\xD8", 2), QByteArray("not a picture at all"), png,
            good.left(good.size() / 2), good.left(good.size() - 2),
        };
        for (const QByteArray& bad : cases) {
            std::string error;
            QVERIFY(!TryDecodeJpeg(View(bad), &error));
            // Searching backwards from position 0 can match only at the start, so this checks the
            // prefix.
            QVERIFY2(error.rfind("JPEG error: ", 0) == 0, error.c_str());
            QVERIFY_THROWS_EXCEPTION(JpegError, DecodeJpeg(bad));
        }
    }

    // Every cut of a stream, and every single damaged byte, either decodes or fails cleanly.
    void everyCutAndFlippedByteIsSafe() {
        const QByteArray good = Encode(Blocks().scaled(16, 8));
        int decoded = 0;
        // Stops one byte short of the whole stream, which would decode.
        for (int n = 0; n < good.size(); ++n)
            if (TryDecodeJpeg(View(good.left(n)))) ++decoded;
        QCOMPARE(decoded, 0);
        for (int i = 0; i < good.size(); ++i) {
            QByteArray bent = good;
            // XOR with a non-zero value changes every byte, for example FF to A5. The result is
            // ignored because altered picture data may still decode.
            bent[i] = static_cast<char>(bent[i] ^ 0x5A);
            (void)TryDecodeJpeg(View(bent));
        }
    }

    void hugeDimensionsAreRefusedBeforeDecoding() {
        QByteArray bytes = Encode(Blocks());
        // The frame header: FFC0, length, precision, then height and width.
        const qsizetype sof = bytes.indexOf(QByteArray("\xFF\xC0", 2));
        // A progressive stream would carry FFC2 instead, so this relies on Encode's default.
        QVERIFY(sof > 0);
        // Offsets 5-6 hold the height and 7-8 the width, high byte first: 7FFF is 32767, over a
        // billion pixels in all.
        bytes[sof + 5] = '\x7F';  // 32767 x 32767
        bytes[sof + 6] = '\xFF';
        bytes[sof + 7] = '\x7F';
        bytes[sof + 8] = '\xFF';
        std::string error;
        QVERIFY(!TryDecodeJpeg(View(bytes), &error));
        QCOMPARE(QString::fromStdString(error), QStringLiteral("JPEG error: picture too large"));
    }
};

QTEST_MAIN(JpegTest)
#include "JpegTest.moc"
