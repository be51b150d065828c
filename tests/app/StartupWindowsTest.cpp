// The splash window, the About box and the help window.
#include <QApplication>
#include <QTest>

#include "app/TAboutBox.h"
#include "app/TForm14.h"
#include "app/Thelquick.h"
#include "support/AppFixture.h"

using namespace vantoro;

// Checks the splash, About and help windows: the splash picture is loaded at the window's own
// size, creating the program's windows shows none of them and raises no error dialog, and the
// About and help windows hide when their button is clicked. The splash is built on its own; the
// other tests create an AppFixture before they touch the global window pointers.
class StartupWindowsTest : public QObject {
    Q_OBJECT
private slots:
    void splashShowsItsDecodedPicture() {
        TForm14 splash;
        QCOMPARE(splash.size(), QSize(319, 287));
        const QPixmap picture = splash.Image1->pixmap();
        QVERIFY(!picture.isNull());
        QCOMPARE(picture.size(), QSize(319, 287));
    }

    void noWindowIsVisibleAfterCreation() {
        vantoro::test::AppFixture app;
        for (QWidget* window : QApplication::topLevelWidgets())
            QVERIFY2(!window->isVisible(), qPrintable(window->objectName()));
        QVERIFY(app.Dialogs().Errors().isEmpty());
    }

    void aboutAndHelpCloseWithTheirButtons() {
        vantoro::test::AppFixture app;
        QVERIFY(!helquick->Image1->pixmap().isNull());
        // The casts give both list elements one type, which the loop's initializer list needs.
        for (QWidget* window : {static_cast<QWidget*>(AboutBox), static_cast<QWidget*>(helquick)}) {
            window->show();
            QVERIFY(window->isVisible());
        }
        QTest::mouseClick(AboutBox->OKButton, Qt::LeftButton);
        QTest::mouseClick(helquick->BitBtn1, Qt::LeftButton);
        QVERIFY(!AboutBox->isVisible());
        QVERIFY(!helquick->isVisible());
        QCOMPARE(AboutBox->windowTitle(), QString("About"));
    }
};

QTEST_MAIN(StartupWindowsTest)
#include "StartupWindowsTest.moc"
