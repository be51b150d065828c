// The Text edit and play window as the operator uses it, offscreen: one key typed into a memo
// of many lines while "Auto preview" is ticked, and a new line at its top (each beside a memo
// of 10 lines, the reference), and
// Play of one long line (beside a line of 10 letters). The play's counter "heap_MB" is the heap
// the prepared text holds while it plays.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "WindowBenchSupport.h"
#include "app/AllWindows.h"
#include "live_play/windows/TForm6.h"
#include "output/play/PlayController.h"
#include "output/text/TextPlayState.h"

namespace {

// The program's windows over a fresh program folder, for the length of one benchmark.
class Program {
public:
    Program() : folder_(vantoro::bench::MakeProgramFolder()) {
        vantoro::SetProgramFolderOverride(folder_);
        vantoro::CreateAllWindows();
    }
    ~Program() {
        vantoro::Players().StopAll();
        vantoro::DestroyAllWindows();
        vantoro::SetProgramFolderOverride({});
        std::filesystem::remove_all(folder_);
    }

private:
    std::string folder_;
};

// `lines` lines of 20 letters, each line its own run of the alphabet.
QString Memo(int lines, int letters) {
    QString text;
    text.reserve(lines * (letters + 1));
    for (int r = 0; r < lines; ++r) {
        if (r > 0) text += QLatin1Char('\n');
        for (int i = 0; i < letters; ++i) text += QLatin1Char(static_cast<char>('a' + (r + i) % 26));
    }
    return text;
}

size_t HeapInUse() { return mallinfo2().uordblks; }

// The Text window shown with "Auto preview" ticked and a memo of `lines` lines of 20 letters.
vantoro::TForm6* AutoPreviewOver(int lines) {
    vantoro::TForm6* form = vantoro::Form6;
    form->show();
    if (!form->suiCheckBox1->isChecked()) form->suiCheckBox1->click();
    form->suiMemo1->setPlainText(Memo(lines, 20));
    return form;
}

// `key` typed at the memo's cursor, then taken back with Backspace (each a key of its own).
void TypeAndTakeBack(benchmark::State& state, vantoro::TForm6* form, const QString& key) {
    bool typed = false;
    for (auto _ : state) {
        QTextCursor at = form->suiMemo1->textCursor();
        if (typed)
            at.deletePreviousChar();
        else
            at.insertText(key);
        typed = !typed;
    }
    state.counters["points"] = form->Label6->text().toDouble();
}

// One letter into the middle line of a memo of `range(0)` lines.
void BM_AutoPreviewOneKey(benchmark::State& state) {
    Program program;
    const int lines = static_cast<int>(state.range(0));
    vantoro::TForm6* form = AutoPreviewOver(lines);
    QTextCursor cursor(form->suiMemo1->document()->findBlockByNumber(lines / 2));
    cursor.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, 10);
    form->suiMemo1->setTextCursor(cursor);
    TypeAndTakeBack(state, form, QStringLiteral("x"));
}
BENCHMARK(BM_AutoPreviewOneKey)->Arg(10)->Arg(5000)->Unit(benchmark::kMillisecond);

// Enter at the start of the memo: every line moves a row.
void BM_AutoPreviewNewLineAtTop(benchmark::State& state) {
    Program program;
    vantoro::TForm6* form = AutoPreviewOver(static_cast<int>(state.range(0)));
    form->suiMemo1->moveCursor(QTextCursor::Start);
    TypeAndTakeBack(state, form, QStringLiteral("\n"));
}
BENCHMARK(BM_AutoPreviewNewLineAtTop)->Arg(10)->Arg(5000)->Unit(benchmark::kMillisecond);

// Play of one line of `range(0)` letters: the press of Play until the worker runs.
void BM_PlayOneLine(benchmark::State& state) {
    Program program;
    vantoro::TForm6* form = vantoro::Form6;
    form->show();
    if (form->suiCheckBox1->isChecked()) form->suiCheckBox1->click();  // no preview while it is set
    form->suiMemo1->setPlainText(Memo(1, static_cast<int>(state.range(0))));
    double heap = 0;
    for (auto _ : state) {
        state.PauseTiming();
        vantoro::Players().StopAll();
        vantoro::TextGlyphs = {};
        const size_t before = HeapInUse();
        state.ResumeTiming();
        form->ToolButton1Click();
        state.PauseTiming();
        heap = static_cast<double>(HeapInUse()) - static_cast<double>(before);
        vantoro::Players().StopAll();
        state.ResumeTiming();
    }
    state.counters["heap_MB"] = heap / 1e6;
}
BENCHMARK(BM_PlayOneLine)->Arg(10)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return vantoro::bench::RunWindowBenchmarks(argc, argv); }
