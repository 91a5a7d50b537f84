// Where a window opens: its stored place when its title bar can be grabbed
// there, else wholly on the nearest monitor's work area. Wine shows one
// monitor only, so the layouts of several monitors are tried here.
#include <gtest/gtest.h>

#include <climits>

#include "platform/placement.h"

namespace {

// A window of 300 x 200 pixels.
constexpr int kW = 300, kH = 200;

struct Case {
    const char* name;
    int left, top;
    ScreenPoint expected;
};

void Check(const std::vector<ScreenArea>& areas, const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        const ScreenPoint at = PlaceWindow(c.left, c.top, kW, kH, areas);
        EXPECT_TRUE(at == c.expected) << c.name << ": (" << c.left << ", " << c.top << ") opened at (" << at.x << ", "
                                      << at.y << "), expected (" << c.expected.x << ", " << c.expected.y << ")";
    }
}

// One monitor of 1280 x 1024 whose work area ends above a task bar of 40 px.
const std::vector<ScreenArea> kOne{{0, 0, 1280, 984}};

TEST(Placement, OneMonitor) {
    Check(kOne, {
                    {"on the screen", 100, 100, {100, 100}},
                    {"the default place", 10, 400, {10, 400}},
                    {"partly off the left edge, 100 px left", -200, 50, {-200, 50}},
                    {"partly off the left edge, exactly 50 px left", -250, 50, {-250, 50}},
                    {"49 px left on the left", -251, 50, {0, 50}},
                    {"partly off the right edge, 60 px left", 1220, 50, {1220, 50}},
                    {"exactly 50 px left on the right", 1230, 50, {1230, 50}},
                    {"30 px on the screen", 1250, 100, {980, 100}},
                    {"just off the right edge", 1330, 100, {980, 100}},
                    {"far off to the right and below", 9000, 9000, {980, 784}},
                    {"far off to the left and above", -5000, -4000, {0, 0}},
                    {"below the screen", 100, 5000, {100, 784}},
                    {"title bar above the screen", 100, -10, {100, 0}},
                    {"top 20 px above the work area's bottom", 100, 964, {100, 964}},
                    {"top 19 px above the work area's bottom", 100, 965, {100, 784}},
                    {"top in the task bar", 100, 1000, {100, 784}},
                    {"at the limits of 32 bits", INT_MAX, INT_MIN, {980, 0}},
                    {"at the other limits", INT_MIN, INT_MAX, {0, 784}},
                });
}

TEST(Placement, TwoMonitorsSideBySide) {
    // The primary on the right, a second one of 1920 x 1080 on its left,
    // its top 56 px higher.
    const std::vector<ScreenArea> two{{0, 0, 1280, 984}, {-1920, -56, 0, 1024}};
    Check(two, {
                   {"on the left monitor, negative places", -1500, 20, {-1500, 20}},
                   {"on the left monitor above the primary's top", -1500, -40, {-1500, -40}},
                   {"astride both monitors", -100, 300, {-100, 300}},
                   {"above the left monitor: onto it", -1500, -100, {-1500, -56}},
                   {"far left: onto the left monitor", -5000, 300, {-1920, 300}},
                   {"mostly over the primary, below it", 1000, 1100, {980, 784}},
                   {"title 14 px above the left monitor's bottom", -400, 1010, {-400, 824}},
                   {"title 20 px above the left monitor's bottom", -400, 1004, {-400, 1004}},
               });
}

TEST(Placement, ThreeMonitorsOfDifferentSizes) {
    // Left to right: 1024 x 768 with its top at 200, the primary 1920 x 1040,
    // and 1280 x 1024 with its top at -300.
    const std::vector<ScreenArea> three{{0, 0, 1920, 1040}, {-1024, 200, 0, 968}, {1920, -300, 3200, 724}};
    Check(three, {
                     {"on the right monitor above the primary", 2500, -200, {2500, -200}},
                     {"in the gap above the left monitor", -500, 50, {-500, 200}},
                     {"below the right monitor, beside the primary: nearest is the right one by distance",
                      3000, 900, {2900, 524}},
                     {"far right", 9000, 0, {2900, 0}},
                     {"below the left monitor", -900, 1500, {-900, 768}},
                     {"far below, nearer the primary's corner", -900, 4000, {0, 840}},
                     {"a grabbable title on the left monitor's bottom edge", -500, 948, {-500, 948}},
                 });
}

TEST(Placement, AWindowLargerThanTheAreaKeepsItsCornerInside) {
    const std::vector<ScreenArea> small{{0, 0, 200, 150}};
    const ScreenPoint at = PlaceWindow(500, 500, kW, kH, small);
    EXPECT_EQ(at.x, 0);
    EXPECT_EQ(at.y, 0);
}

TEST(Placement, WithoutMonitorsTheStoredPlaceIsKept) {
    const ScreenPoint at = PlaceWindow(-5000, 9000, kW, kH, {});
    EXPECT_EQ(at.x, -5000);
    EXPECT_EQ(at.y, 9000);
}

}  // namespace
