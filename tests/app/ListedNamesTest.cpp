// The file lists of every window and what the windows do with a listed name. The program reads
// "\" as a separator, so a file whose own name holds one ("\..\victim.ddr") would stand for a
// file outside its folder: no list holds it, and Delete, Remove from disk, the conversions and
// the plays of the listed files never reach anything outside their folders.
#include <QApplication>
#include <QtTest>
#include <filesystem>
#include <map>
#include <set>

#include "converters/windows/TForm22.h"
#include "converters/windows/TForm9.h"
#include "core/files/DrawingFile.h"
#include "core/files/IldaFile.h"
#include "core/settings/SettingsFile.h"
#include "live_play/QuickPlay2State.h"
#include "live_play/windows/TForm29.h"
#include "live_play/windows/TForm4.h"
#include "output/play/PlayController.h"
#include "platform/FileIO.h"
#include "platform/gui/FileListBox.h"
#include "segment_editor/windows/TForm23.h"
#include "segment_editor/windows/TForm5.h"
#include "show_editor/windows/TForm8.h"
#include "support/AppFixture.h"

using namespace vantoro;
namespace fs = std::filesystem;

namespace {

// A frame list of `frames` frames.
std::string FrameList(int frames) {
    std::string text = "[DrawingList]\r\n";
    for (int k = 0; k < frames; ++k)
        text += "DrawingName=" + std::to_string(k) + "\r\n" + std::to_string(10 + k) + ",100,0,2,0,0|\r\n";
    return text;
}

constexpr int kVictimFrames = 7;

TILDAimage OneFrameImage() {
    TILDAimage image;
    image.IldaFrames.emplace_back().Points.push_back(TPointRecord{});
    return image;
}

// Each library folder: the file "keep" and a file named "\..\victim" (which the program would
// read as the victim beside the folder), both of the folder's kind. The victims are real files
// beside the library folders, and a quickframe tab named "tab\..\.." would stand for the
// program folder itself.
void FillProgramFolder(const std::string& root) {
    const std::pair<const char*, const char*> libraries[] = {
        {"Drawing", ".ddr"}, {"ILDAimage", ".ild"}, {"Frames", ".ilf"}, {"Section", ".sec"},
        {"Sequence", ".seq"}, {"Effect", ".ect"}, {"quickframe/Default", ".ilf"}};
    for (const auto& [folder, ext] : libraries) {
        const std::string at = root + folder + "/";
        for (const std::string name : {"keep", "\\..\\victim"}) {
            const std::string path = at + name + ext;
            if (std::string(ext) == ".ddr") WriteDrawingFile(path, {{TPointRecord{}}}, 1);
            else if (std::string(ext) == ".ild") WriteIldaFile(path, OneFrameImage());
            else if (std::string(ext) == ".ilf") WriteFileAtomic(path, FrameList(1));
            else if (std::string(ext) == ".ect") WriteFileAtomic(path, "EffectName=" + name + ".ect\r\nro:1,2,3\r\n");
            else WriteFileAtomic(path, "x\r\n");
        }
    }
    for (const char* ext : {".ddr", ".ild", ".sec", ".seq", ".ect"}) WriteFileAtomic(root + "victim" + ext, "victim");
    WriteFileAtomic(root + "victim.ilf", FrameList(kVictimFrames));
    WriteFileAtomic(root + "quickframe/victim.ilf", FrameList(kVictimFrames));
    fs::create_directory(root + "quickframe/tab\\..\\..");
}

// Outside the library folders: the program folder's own files and the quickframe folder's.
std::map<std::string, std::string> OutsideTheLibraries(const std::string& root) {
    std::map<std::string, std::string> outside;
    for (const std::string& folder : {root, root + "quickframe/"})
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.is_regular_file()) outside[entry.path().string()] = ReadWholeFile(entry.path().string());
    return outside;
}

test::AppFixture::Options Options() {
    test::AppFixture::Options options;
    options.Settings = DefaultSettingsLines().Text();
    options.BeforeStart = FillProgramFolder;
    return options;
}

}  // namespace

class ListedNamesTest : public QObject {
    Q_OBJECT
private slots:
    // One rule for every window's file lists: the lists hold the plain names only.
    void noListHoldsANameWithABackslash() {
        test::AppFixture app(Options());
        struct Box { const char* window; FileListBox* box; const char* folder; const char* listed; };
        const Box boxes[] = {
            {"Converter drawings", Form9->FileListBox1, "Drawing", "keep.ddr"},
            {"Converter frame lists", Form9->FileListBox2, "Frames", "keep.ilf"},
            {"Converter ILDA files", Form9->FileListBox3, "ILDAimage", "keep.ild"},
            {"Segment Edit effects", Form5->FileListBox1, "Effect", "keep.ect"},
            {"Drawing picker", Form23->FileListBox1, "Drawing", "keep.ddr"},
            {"Quick play II tab", Form29->FileListBox1, "quickframe/Default", "keep.ilf"},
            {"Quick play drawings", Form4->FileListBox1, "Drawing", "keep.ddr"},
            {"Quick play ILDA files", Form4->FileListBox2, "ILDAimage", "keep.ild"},
            {"Quick play segments", Form4->FileListBox3, "Section", "keep.sec"},
            {"Quick play shows", Form4->FileListBox4, "Sequence", "keep.seq"},
            {"Show Edit segments", Form8->FileListBox2, "Section", "keep.sec"},
            {"Show Edit frame lists", Form8->FileListBox3, "Frames", "keep.ilf"},
            {"Show Edit shows", Form8->FileListBox4, "Sequence", "keep.seq"},
        };
        std::set<const FileListBox*> covered;
        for (const Box& b : boxes) {
            QCOMPARE(b.box->Folder(), app.Path(b.folder));
            QVERIFY2(b.box->Names() == std::vector<std::string>{b.listed}, b.window);
            QCOMPARE(b.box->count(), 1);
            covered.insert(b.box);
        }
        // No window has another file list that the table leaves out.
        for (QWidget* window : QApplication::topLevelWidgets())
            for (const FileListBox* box : window->findChildren<FileListBox*>())
                QVERIFY2(covered.count(box), qPrintable(window->objectName() + "." + box->objectName()));

        // Quick play II's tabs are sub-folders listed by the same rule.
        QCOMPARE(Form29->PageControl2->count(), 1);
        QCOMPARE(Form29->PageControl2->tabText(0), QString("Default"));
    }

    // Whatever the lists hold, the commands on every listed file leave everything outside the
    // library folders as it was.
    void commandsOnListedFilesStayInTheirFolders() {
        test::AppFixture app(Options());
        const std::map<std::string, std::string> before = OutsideTheLibraries(app.Folder());
        QVERIFY(before.count(app.Path("victim.ddr")));

        // Quick play II plays each file of its tab.
        for (int i = 0; i < Form29->FileListBox1->Count(); ++i) {
            Form29->ImageClick(i);
            Form29->Image1DblClick();
            QVERIFY(QuickPlay2Frames.size() != size_t{kVictimFrames});
            Players().Stop();
        }

        // The Converter: frame lists from every ILDA file, every frame list exploded, then
        // every drawing deleted one by one and everything else removed from disk.
        for (int i = 0; i < Form9->FileListBox3->Count(); ++i) {
            Form9->FileListBox3->SetItemIndex(i);
            app.Dialogs().AnswerYesNo(kAnswerYes);  // a frame list of the name may be there
            // The source is read as long work first; the dialog is answered once it shows.
            auto* poll = new QTimer(Form22);
            QObject::connect(poll, &QTimer::timeout, Form22, [poll] {
                if (!Form22->isVisible()) return;
                poll->deleteLater();
                poll->stop();
                Form22->Button3->click();
                if (Form22->isVisible()) Form22->Button4->click();  // it refused to write
            });
            poll->start(1);
            Form9->suiButton7Click();
        }
        for (int i = 0; i < Form9->FileListBox2->Count(); ++i) {
            Form9->FileListBox2->SetItemIndex(i);
            Form9->suiButton2Click();
        }
        while (Form9->FileListBox1->Count() > 0) {
            const int count = Form9->FileListBox1->Count();
            Form9->FileListBox1->SetItemIndex(0);
            Form9->FileListBox1KeyDown(Qt::Key_Delete);
            QCOMPARE(Form9->FileListBox1->Count(), count - 1);
        }
        for (FileListBox* box : {Form9->FileListBox2, Form9->FileListBox3}) {
            box->selectAll();
            box->SetItemIndex(0);
            box->selectAll();
            if (box == Form9->FileListBox2) Form9->remove1Click();
            else Form9->N10Click();
            QCOMPARE(box->Count(), 0);
        }

        // Segment Edit deletes every effect file of its library.
        while (Form5->FileListBox1->Count() > 0) {
            const int count = Form5->FileListBox1->Count();
            Form5->FileListBox1->SetItemIndex(0);
            Form5->N9Click();
            QCOMPARE(Form5->FileListBox1->Count(), count - 1);
        }

        QVERIFY(app.Dialogs().Errors().isEmpty());
        QCOMPARE(OutsideTheLibraries(app.Folder()), before);
        // The named files stay in their folders, where nothing lists them.
        QVERIFY(fs::exists(app.Path("Drawing/\\..\\victim.ddr")));
        QVERIFY(fs::exists(app.Path("Effect/\\..\\victim.ect")));
    }
};

QTEST_MAIN(ListedNamesTest)
#include "ListedNamesTest.moc"
