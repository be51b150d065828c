// Picture edit's own texts at the application's font: every message the window writes to its
// message line shows whole or is offered whole as the line's tooltip, the point count shows
// an eight-digit number, the polygon-sides caption shows both of its lines, and the spinners
// beside the number edits show no number of their own.
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "picture_editor/commands/EditorKeys.h"
#include "picture_editor/commands/EditorTools.h"
#include "picture_editor/commands/SelectionCommands.h"
#include "picture_editor/windows/TForm1.h"
#include "platform/gui/ElidingLabel.h"
#include "support/AppFixture.h"
#include "support/ControlFit.h"

using namespace vantoro;
using vantoro::test::AppFixture;
using vantoro::test::TextFitProblem;

namespace {

QString Text(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

class TForm1TextsTest : public QObject {
    Q_OBJECT
private slots:
    void messageLineShowsEveryMessage() {
        AppFixture app;
        QLabel* line = Form1->Label1;
        line->ensurePolished();
        QStringList problems;
        auto check = [&](const QString& text) {
            QCOMPARE(line->text(), text);
            const QString problem = TextFitProblem(*line);
            if (!problem.isEmpty()) problems << problem;
        };

        // The hints the tool buttons write, then the keys' hints.
        for (const ToolEntry& tool : EditorToolTable()) {
            QPushButton* button = Form1->findChild<QPushButton*>(Text(tool.Button));
            QVERIFY2(button, tool.Button.data());
            button->click();
            check(Text(tool.Hint));
            if (!tool.KeyHint.empty()) {
                line->setText(Text(tool.KeyHint));
                check(Text(tool.KeyHint));
            }
        }
        QStringList others;
        for (std::string_view hint : {kEscapeKeyHint, kEraseKeyHint, kTextKeyHint, kUndoKeyRefused, kUndoKeyDone})
            others << Text(hint);
        for (const CommandEntry& command : ImmediateCommandTable())
            if (!command.Message.empty())
                others << Text(command.Message) + (command.MessageEndsWithIndex ? QStringLiteral("255") : QString());
        others << QStringLiteral("Auto create a new drawing") << QStringLiteral("Over...")
               << QStringLiteral("undo a action!") << QStringLiteral("BackgroundPicture import a background picture...")
               << QStringLiteral("Create a new drawing") << QStringLiteral("Save selected objects to buffer success!")
               << QStringLiteral("load object from buffer!") << QStringLiteral("start to play drawing...")
               << QStringLiteral("T Text Import text...") << QStringLiteral("T Text import text...");
        for (const QString& text : others) {
            line->setText(text);
            check(text);
        }
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));

        // The longest hint does not fit the window's width: it is cut and offered whole.
        const QString scale = Text(FindToolByCode(EditorTool::ScaleSelection)->Hint);
        line->setText(scale);
        auto* eliding = qobject_cast<ElidingLabel*>(line);
        QVERIFY(eliding);
        QVERIFY(eliding->ShownText() != scale);
        QCOMPARE(eliding->HoverText(), scale);
    }

    void pointCountShowsEightDigits() {
        AppFixture app;
        Form1->Drawing = {{TPointRecord{}, TPointRecord{}}};
        Form1->RedrawCanvas();
        QCOMPARE(Form1->Label6->text(), QStringLiteral("2"));
        Form1->Label6->setText(QStringLiteral("10000000"));
        const QFontMetrics metrics(Form1->Label6->font());
        QVERIFY(metrics.horizontalAdvance(Form1->Label6->text()) <= Form1->Label6->contentsRect().width());
        // and it stays clear of the caption after it
        const QWidget* next = Form1->findChild<QWidget*>(QStringLiteral("CaptionLastX"));
        QVERIFY(next);
        QVERIFY(Form1->Label6->geometry().right() < next->geometry().left());
    }

    void polygonSidesCaptionShowsBothLines() {
        AppFixture app;
        auto* caption = Form1->findChild<QLabel*>(QStringLiteral("CaptionPolygonSides"));
        QVERIFY(caption);
        caption->ensurePolished();
        QVERIFY(caption->height() >= caption->heightForWidth(caption->width()));
        QVERIFY(caption->height() >= 2 * caption->fontMetrics().height());
        QVERIFY2(TextFitProblem(*caption).isEmpty(), qPrintable(TextFitProblem(*caption)));
        // The caption stays clear of the point-space edit above and the sides edit below.
        QVERIFY(caption->geometry().top() > Form1->Edit2->geometry().bottom());
        QVERIFY(caption->geometry().bottom() < Form1->Edit1->geometry().top());
    }

    void spinnersShowNoNumberOfTheirOwn() {
        AppFixture app;
        for (QSpinBox* spinner : {Form1->UpDown1, Form1->UpDown2}) {
            QLineEdit* number = spinner == Form1->UpDown1 ? Form1->Edit1 : Form1->Edit2;
            QVERIFY(spinner->text().isEmpty());
            const int before = spinner->value();
            spinner->stepUp();  // as the upper arrow does
            QCOMPARE(spinner->value(), before + 1);
            QCOMPARE(number->text(), QString::number(before + 1));
            QVERIFY(spinner->text().isEmpty());
        }
    }
};

QTEST_MAIN(TForm1TextsTest)
#include "TForm1TextsTest.moc"
