#pragma once
// The job bodies the workers run, chosen by job code.
//
// A play worker (`mythread`) runs the body registered for its PlayJob code; a show worker
// (`TCustomMyThread`) runs the body registered for its track (1, 2 or 3). The players
// register their bodies once, on the interface thread, before their first play. A code with
// no body (0, 1, 11 and above, or one not registered yet) runs nothing: its worker ends at
// once.
#include <cstdint>
#include <functional>

#include "output/play/InterfaceQueue.h"

namespace vantoro {

// PlayJob codes of `mythread`.
namespace PlayJobCode {
inline constexpr std::uint8_t DrawingStream = 2;   // Picture edit's drawing, resent until stopped
inline constexpr std::uint8_t Segment = 3;         // Segment Edit's segment
inline constexpr std::uint8_t QuickDrawing = 4;    // Quick play's drawing
inline constexpr std::uint8_t QuickIlda = 5;       // Quick play's ILDA file
inline constexpr std::uint8_t TextScroll = 6;      // scrolling text
inline constexpr std::uint8_t SegmentDrawing = 7;  // Segment Edit's single drawing
inline constexpr std::uint8_t VerticalRoll = 8;    // vertically rolling text
inline constexpr std::uint8_t Section = 9;         // Quick play's segment
inline constexpr std::uint8_t QuickPlay2 = 10;     // Quick play II's frame list
inline constexpr std::uint8_t First = DrawingStream;
inline constexpr std::uint8_t Last = QuickPlay2;
}  // namespace PlayJobCode

// Show tracks of `TCustomMyThread`: PlayJob 1, 2 and 3.
inline constexpr std::uint8_t kShowTrackCount = 3;

// What a running body knows of its play and how it talks to the interface thread.
struct PlayJobContext {
    PlayGeneration Generation = 0;
    std::uint8_t PlayJob = 0;

    // Queues `work` to run on the interface thread unless a newer play's worker has been
    // started by then (labels, "Over...", list selections). Never blocks.
    void Show(std::function<void()> work) const { PostToInterface(Generation, std::move(work)); }
    // Queues what follows the natural end of the material (the next playlist item); it runs
    // on the interface thread unless a newer play was asked for or a stop was requested.
    void RequestNaturalEnd(std::function<void()> work) const { PostNaturalEnd(Generation, std::move(work)); }
};

using PlayJobBody = std::function<void(const PlayJobContext&)>;

// Registers (an empty body: removes) the body of a `mythread` job code, 2 to 10. Returns
// false, registering nothing, for any other code. Interface thread.
bool RegisterPlayJob(std::uint8_t code, PlayJobBody body);
// Registers (an empty body: removes) the body of show track 1, 2 or 3; false for any other.
bool RegisterShowJob(std::uint8_t track, PlayJobBody body);

// Worker side: run the registered body of the context's code, or nothing.
void RunPlayJob(const PlayJobContext& context);
void RunShowJob(const PlayJobContext& context);

}  // namespace vantoro
