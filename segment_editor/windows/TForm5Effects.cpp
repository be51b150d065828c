// Segment Edit's effect list (ListBox1 beside EffectSteps) and the effect library (the Effect
// folder in FileListBox1): default, open and save of effect-list files, and the effect
// commands that go through Effect Edit.
//
// The players read a published copy of the list. Every change here updates EffectSteps
// before ListBox1, with ListBox1's own signals held, so that each copy the list's row
// signals publish on the way pairs every name with its own steps; each command publishes
// once more at its end for the selection.
#include <QFile>
#include <QSignalBlocker>
#include <filesystem>
#include <optional>
#include <system_error>

#include "output/windows/MainWindow.h"
#include "platform/Paths.h"
#include "platform/gui/Dialogs.h"
#include "platform/gui/ErrorBoundary.h"
#include "platform/gui/ItemNames.h"
#include "platform/gui/Silently.h"
#include "platform/gui/Text8.h"
#include "segment_editor/EffectFiles.h"
#include "segment_editor/windows/TForm20.h"
#include "segment_editor/windows/TForm5.h"

namespace vantoro {

namespace {

std::string LocalPath(const QString& path) { return QFile::encodeName(path).toStdString(); }
QString ShownPath(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }
QString ShownFileName(const std::string& path) { return ShownName(ExtractFileName(path)); }

FileChooser InFolder(FileChooser chooser, const std::string& folder) {
    chooser.initialFolder = ShownPath(folder);
    return chooser;
}

// A chosen list file with the default extension added to a bare name. A file that differs only
// in letter case is the same file, as on a case-insensitive file system: it is the one asked
// about and replaced (the default extension "ECl" would otherwise make a second "x.ecl").
std::string ResolvedListPath(const QString& chosen, const QString& defaultExt) {
    return ResolveCaseInsensitive(LocalPath(WithDefaultExt(chosen, defaultExt)));
}

std::string EffectListFolder() { return Form15->ProgramPath("EffectLIST"); }

// The step lines of Effect Edit's list as it was closed.
StringList StepsOfEffectEdit() {
    StringList steps;
    for (int i = 0; i < Form20->ListBox1->count(); ++i) steps.Add(StepLineOf(ToText8(Form20->ListBox1->item(i)->text())));
    return steps;
}

// Effect Edit's list := the described step lines.
void ShowStepsInEffectEdit(const StringList& steps) {
    Form20->ListBox1->clear();
    for (const std::string& step : steps.Lines()) Form20->ListBox1->addItem(FromText8(DescribedStep(step)));
}

}  // namespace

void TForm5::ConnectEffects() {
    connect(Button5, &QPushButton::clicked, this, Guarded(this, &TForm5::Button5Click));
    connect(Button6, &QPushButton::clicked, this, Guarded(this, &TForm5::Button6Click));
    connect(Button7, &QPushButton::clicked, this, Guarded(this, &TForm5::Button7Click));
    connect(Button8, &QPushButton::clicked, this, Guarded(this, &TForm5::Button8Click));
    connect(N3, &QAction::triggered, this, Guarded(this, &TForm5::N3Click));
    connect(N4, &QAction::triggered, this, Guarded(this, &TForm5::suiButton9Click));
    connect(N5, &QAction::triggered, this, Guarded(this, &TForm5::suiButton8Click));
    connect(N10, &QAction::triggered, this, Guarded(this, &TForm5::suiButton2Click));
    connect(N7, &QAction::triggered, this, Guarded(this, &TForm5::N7Click));
    connect(N6, &QAction::triggered, this, Guarded(this, &TForm5::N6Click));
    connect(N8, &QAction::triggered, this, Guarded(this, &TForm5::suiButton11Click));
    connect(N9, &QAction::triggered, this, Guarded(this, &TForm5::N9Click));
}

// --- The list and its steps together ---------------------------------------------------------

std::vector<std::string> TForm5::EffectNames() const {
    std::vector<std::string> names;
    for (int i = 0; i < ListBox1->count(); ++i) names.push_back(ItemName(ListBox1->item(i)));
    return names;
}

int TForm5::IndexOfEffect(const std::string& name) const {
    for (int i = 0; i < ListBox1->count(); ++i)
        if (SameTextIgnoringCase(ItemName(ListBox1->item(i)), name)) return i;
    return -1;
}

void TForm5::ReplaceEffects(std::vector<std::string> names, std::vector<StringList> steps) {
    steps.resize(names.size());
    {
        const QSignalBlocker block(ListBox1);
        EffectSteps.clear();
        ListBox1->clear();
        EffectSteps = std::move(steps);
        for (const std::string& name : names) ListBox1->addItem(NewNameItem(name));
        SetItemIndexSilently(ListBox1, -1);
    }
    PublishEffects();
}

void TForm5::AppendEffect(const std::string& name, StringList steps) {
    {
        const QSignalBlocker block(ListBox1);
        EffectSteps.push_back(std::move(steps));
        ListBox1->addItem(NewNameItem(name));
    }
    PublishEffects();
}

void TForm5::RemoveEffectAt(int index) {
    if (index < 0 || index >= ListBox1->count()) return;
    // The selection stays on its effect; removing the selected effect leaves none selected.
    const int selected = ListBox1->currentRow();
    {
        const QSignalBlocker block(ListBox1);
        if (index < static_cast<int>(EffectSteps.size())) EffectSteps.erase(EffectSteps.begin() + index);
        delete ListBox1->takeItem(index);
        SetItemIndexSilently(ListBox1, selected == index ? -1 : selected > index ? selected - 1 : selected);
    }
    PublishEffects();
}

// --- Effect-list files -----------------------------------------------------------------------

void TForm5::Button5Click() {
    EffectListPath = JoinPath(EffectListFolder(), kDefaultEffectListName);
    ReplaceEffects({}, {});
    Label1->setText(FromText8(kDefaultEffectListName));
    const std::string path = ResolveCaseInsensitive(EffectListPath);
    if (!FileExists(path)) return;
    EffectList list = ReadEffectListFile(path);
    ReplaceEffects(std::move(list.Names), std::move(list.Steps));
}

void TForm5::Button6Click() {
    const std::optional<QString> chosen = ChooseOpenFile(InFolder(OpenDialog5, EffectListFolder()));
    if (!chosen) return;
    const std::string path = LocalPath(*chosen);
    if (!FileExists(path)) return;
    // The file is read whole before anything changes.
    EffectList list = ReadEffectListFile(path);
    Label1->setText(ShownFileName(path));
    EffectListPath = path;
    ReplaceEffects(std::move(list.Names), std::move(list.Steps));
}

void TForm5::WriteEffectList(const std::string& path) {
    WriteEffectListFile(path, EffectNames(), EffectSteps);
    // The list follows the file only once it is written.
    EffectListPath = path;
    Label1->setText(ShownFileName(path));
}

void TForm5::Button7Click() {
    std::string path = EffectListPath;
    if (Label1->text() == FromText8(kDefaultEffectListName)) {
        const std::optional<QString> chosen = ChooseSaveFile(InFolder(SaveDialog3, EffectListFolder()));
        if (!chosen || chosen->isEmpty()) return;
        path = ResolvedListPath(*chosen, SaveDialog3.defaultExt);
        if (FileExists(path) && AskYesNo(QStringLiteral("效果已存在,你要替换吗?")) != kAnswerYes) return;
    }
    WriteEffectList(path);
}

void TForm5::Button8Click() {
    const std::optional<QString> chosen = ChooseSaveFile(InFolder(SaveDialog3, EffectListFolder()));
    if (!chosen || chosen->isEmpty()) return;
    WriteEffectList(ResolvedListPath(*chosen, SaveDialog3.defaultExt));
}

// --- Effects through Effect Edit -------------------------------------------------------------

void TForm5::N3Click() {
    if (!Form20) return;
    Form20->ListBox1->clear();
    if (Form20->exec() != 1) return;
    const std::string name = NameShownAs(Form20->Edit1->text(), Form20->EditedName) + std::string(kEffectFileExt);
    StringList steps = StepsOfEffectEdit();
    RemoveEffectAt(IndexOfEffect(name));
    AppendEffect(name, std::move(steps));
    RefreshEffectFiles();
    if (ListBox1->currentRow() < 0) SetItemIndexSilently(ListBox1, 0);
    PublishEffects();
}

void TForm5::suiButton9Click() {
    const int index = ListBox1->currentRow();
    if (index < 0 || !Form20) return;
    Form20->EditedName = ItemName(ListBox1->item(index));
    Form20->Edit1->setText(ShownName(Form20->EditedName));
    ShowStepsInEffectEdit(index < static_cast<int>(EffectSteps.size()) ? EffectSteps[index] : StringList());
    if (Form20->exec() != 1) return;
    if (index >= ListBox1->count() || index >= static_cast<int>(EffectSteps.size())) return;
    EffectSteps[index] = StepsOfEffectEdit();
    SetItemName(ListBox1->item(index), NameShownAs(Form20->Edit1->text(), Form20->EditedName) + std::string(kEffectFileExt));
    // Only the steps and the name changed: no row signal publishes them.
    PublishEffects();
}

void TForm5::suiButton8Click() {
    const int index = ListBox1->currentRow();
    if (index < 0) return;
    RemoveEffectAt(index);
    const int count = ListBox1->count();
    SetItemIndexSilently(ListBox1, index < count ? index : count - 1);
    PublishEffects();
}

// --- The effect library ----------------------------------------------------------------------

void TForm5::RefreshEffectFiles() {
    const int selected = FileListBox1->ItemIndex();
    const std::string name = selected >= 0 ? FileListBox1->Name(selected) : std::string();
    FileListBox1->Update();
    const int found = name.empty() ? -1 : FileListBox1->IndexOfName(name);
    FileListBox1->SetItemIndex(found >= 0 ? found : (FileListBox1->Count() > 0 ? 0 : -1));
}

void TForm5::suiButton2Click() {
    const int selected = FileListBox1->ItemIndex();
    if (selected < 0) return;
    const std::string name = FileListBox1->Name(selected);
    // The file is read first: a file that is gone or empty adds nothing.
    StringList steps = ReadEffectFile(JoinPath(FileListBox1->Folder(), name));
    const int listed = IndexOfEffect(name);
    if (listed >= 0) {
        if (AskYesNo(QStringLiteral("effect exit,do you want to change?")) != kAnswerYes) return;
        RemoveEffectAt(listed);
    }
    AppendEffect(name, std::move(steps));
}

void TForm5::N7Click() {
    if (!Form20) return;
    Form20->exec();
    RefreshEffectFiles();
}

void TForm5::N6Click() {
    const int selected = FileListBox1->ItemIndex();
    if (selected < 0 || !Form20) return;
    const std::string name = FileListBox1->Name(selected);
    // A file that is gone is an error before the dialog shows.
    const StringList steps = ReadEffectFile(JoinPath(FileListBox1->Folder(), name));
    Form20->EditedName = name;
    Form20->Edit1->setText(ShownName(name));
    ShowStepsInEffectEdit(steps);
    Form20->exec();
    RefreshEffectFiles();
}

void TForm5::suiButton11Click() { RefreshEffectFiles(); }

void TForm5::N9Click() {
    const int selected = FileListBox1->ItemIndex();
    if (selected < 0) return;
    const std::string path = JoinPath(FileListBox1->Folder(), FileListBox1->Name(selected));
    if (FileExists(path)) {
        std::error_code error;
        if (!std::filesystem::remove(path, error) && error) {
            RefreshEffectFiles();
            throw FileWriteError(path, "cannot delete: " + error.message());
        }
    }
    RefreshEffectFiles();
}

}  // namespace vantoro
