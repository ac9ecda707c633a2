/*
 * Checks where PlaceClearOf puts a panel that may cover the algorithm list or the field. Each row
 * of one table gives a panel, a screen and the places already taken, with the expected place, or
 * nullopt where no side has room.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "work/work_window_geometry.h"

namespace vertunya {
namespace {

// The algorithm list and the field of a window at the top of the screen.
constexpr LayoutRect kKept{170, 60, 820, 520};
constexpr LayoutRect kPanel{700, 60, 270, 290};

TEST(PanelClearOfTheField, StaysWhereItIsClearAndOtherwiseGoesWhereThereIsRoom) {
    struct Case {
        const char* what;
        LayoutRect panel;
        LayoutRect screen;
        std::vector<LayoutRect> taken;
        std::optional<LayoutRect> place;
    };
    // kKept spans x 170 to 990 and y 60 to 580, and a moved panel keeps a gap of 4: right is 990 +
    // 4 = 994, below 580 + 4 = 584, left 170 - 150 - 4 = 16, under the other panel 60 + 290 + 4 =
    // 354. At 1024 by 768 the panel would end at 1264 or 874, past either edge.
    const Case cases[] = {
        {"clear already",
         {1000, 60, 270, 290},
         {0, 0, 1920, 1080},
         {},
         LayoutRect{1000, 60, 270, 290}},
        {"right of the field", kPanel, {0, 0, 1920, 1080}, {}, LayoutRect{994, 60, 270, 290}},
        {"under the other panel",
         kPanel,
         {0, 0, 1920, 1080},
         {{994, 60, 270, 290}},
         LayoutRect{994, 354, 270, 290}},
        {"below the window", kPanel, {0, 0, 1024, 900}, {}, LayoutRect{700, 584, 270, 290}},
        {"left of the list",
         {100, 60, 150, 100},
         {0, 0, 1000, 600},
         {},
         LayoutRect{16, 60, 150, 100}},
        {"no room on the smallest screen", kPanel, {0, 0, 1024, 768}, {}, std::nullopt},
        {"no room under the other panel",
         kPanel,
         {0, 0, 1280, 620},
         {{994, 60, 270, 290}},
         std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PlaceClearOf(c.panel, kKept, c.screen, c.taken), c.place) << c.what;
    }
}

}  // namespace
}  // namespace vertunya
