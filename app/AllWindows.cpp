#include "app/AllWindows.h"

#include <type_traits>

#include "converters/windows/TForm22.h"
#include "converters/windows/TForm9.h"
#include "app/TAboutBox.h"
#include "output/windows/TForm13.h"
#include "app/TForm15.h"
#include "app/Thelquick.h"
#include "live_play/windows/TForm29.h"
#include "live_play/windows/TForm4.h"
#include "live_play/windows/TForm6.h"
#include "output/play/PlayState.h"
#include "output/windows/TForm19.h"
#include "output/windows/TForm21.h"
#include "output/windows/TForm7.h"
#include "output/windows/WindowRegistry.h"
#include "picture_editor/windows/TForm1.h"
#include "picture_editor/windows/TForm17.h"
#include "picture_editor/windows/TForm3.h"
#include "platform/FileMask.h"
#include "platform/gui/ErrorBoundary.h"
#include "segment_editor/windows/TForm20.h"
#include "segment_editor/windows/TForm23.h"
#include "segment_editor/windows/TForm5.h"
#include "show_editor/windows/TForm8.h"

namespace vantoro {

namespace {

std::string& OverrideFolder() {
    static std::string folder;
    return folder;
}

// Creates one window, stores it in its global pointer and registers it under its role before its
// create handler runs (so the handler and later windows can reach it), then runs the handler
// under the error boundary. `Global` is the type of the pointer other windows know the window
// by; for the main window it is the part of it they see.
template <typename Window = void, typename Global>
void Create(Global*& global, WindowId id) {
    using Made = std::conditional_t<std::is_void_v<Window>, Global, Window>;
    auto* window = new Made;
    global = window;
    RegisterWindow(id, window);
    if constexpr (requires(Made* w) { w->FormCreate(); }) RunGuarded([window] { window->FormCreate(); });
}

template <typename Global>
void Destroy(Global*& global) {
    delete global;
    global = nullptr;
}

}  // namespace

void SetProgramFolderOverride(std::string folder) { OverrideFolder() = std::move(folder); }
const std::string& ProgramFolderOverride() { return OverrideFolder(); }

void CreateAllWindows() {
    // Several windows list the same library folders as they are created: each folder is read
    // once and every list takes its names from that reading while the folder stays unchanged.
    const FolderListingShare sharedListings;
    Create<TForm15>(Form15, WindowId::Main);
    Create(Form1, WindowId::PictureEdit);
    Create(Form13, WindowId::Setting);
    Create(Form17, WindowId::ImportPlt);
    Create(Form19, WindowId::SelectDevice);
    Create(Form3, WindowId::Rotation);
    Create(Form6, WindowId::TextEdit);
    Create(Form5, WindowId::SegmentEdit);
    Create(Form4, WindowId::QuickPlay);
    Create(Form8, WindowId::ShowEdit);
    Create(Form9, WindowId::Converter);
    Create(Form7, WindowId::SerialDownload);
    Create(AboutBox, WindowId::About);
    Create(Form20, WindowId::EffectEdit);
    Create(Form21, WindowId::Play);
    Create(Form22, WindowId::IldToIlf);
    Create(Form23, WindowId::DrawingPicker);
    Create(Form29, WindowId::QuickPlay2);
    Create(helquick, WindowId::Help);
}

void DestroyAllWindows() {
    // No worker may outlive the windows and lists it reads.
    StopAllWorkers();
    Destroy(helquick);
    Destroy(Form29);
    Destroy(Form23);
    Destroy(Form22);
    Destroy(Form21);
    Destroy(Form20);
    Destroy(AboutBox);
    Destroy(Form7);
    Destroy(Form9);
    Destroy(Form8);
    Destroy(Form4);
    Destroy(Form5);
    Destroy(Form6);
    Destroy(Form3);
    Destroy(Form19);
    Destroy(Form17);
    Destroy(Form13);
    Destroy(Form1);
    Destroy(Form15);
}

}  // namespace vantoro
