/*
 * Checks the edits to the list of extra devices: dropping those not found, leaving out the master,
 * and ticking or unticking one.
 */
#include <gtest/gtest.h>

#include "output/play/ExtraDevices.h"

using namespace vantoro;
using Captions = std::vector<std::string>;

TEST(ExtraDevices, ListEdits) {
    EXPECT_EQ(KeepFoundExtras({"Usb-1", "Usb-2", "Usb-9"}, {"Usb-0", "Usb-2", "Usb-9"}), (Captions{"Usb-2", "Usb-9"}));
    // The second argument is the master's index in the list; -1 means no master, so nothing is
    // left out.
    EXPECT_EQ(AllButMaster({"Usb-3", "Usb-7"}, 0), Captions{"Usb-7"});
    EXPECT_EQ(AllButMaster({"Usb-3", "Usb-7"}, -1), (Captions{"Usb-3", "Usb-7"}));

    Captions extras;
    TickExtra(extras, "Usb-2", true, "Usb-0");
    TickExtra(extras, "Usb-2", true, "Usb-0");  // listed once
    TickExtra(extras, "Usb-1", true, "Usb-0");
    TickExtra(extras, "Usb-0", true, "usb-0");  // the master's own box, letter case ignored
    EXPECT_EQ(extras, (Captions{"Usb-2", "Usb-1"}));
    TickExtra(extras, "Usb-2", false, "Usb-0");
    TickExtra(extras, "Usb-5", false, "Usb-0");  // not listed: nothing
    EXPECT_EQ(extras, Captions{"Usb-1"});
}
