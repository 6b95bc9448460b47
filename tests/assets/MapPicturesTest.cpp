// The world map stacks its pictures bottom to top ("map1_start.jpg", "map2.jpg" … "map8.jpg",
// then "map1.jpg" … again): where one picture's top edge meets the next one's bottom edge the
// road goes on at the same place and the ground has the same colour.
#include "AssetProbe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

using namespace assets_test;

struct Seam {
    std::string lower, upper; // the picture below and the one stacked on it
};

void PrintTo(const Seam& seam, std::ostream* out) {
    *out << seam.lower << " under " << seam.upper;
}

std::string pathOf(const std::string& name) {
    return assetDir() + "/game/world/" + name;
}

// Brightness of each pixel of one row, smoothed over 3 pixels against JPEG noise.
std::vector<double> rowLuma(const RgbImage& image, int y) {
    std::vector<double> raw(image.width), out(image.width);
    for (int x = 0; x < image.width; ++x) {
        const unsigned char* p = image.at(x, y);
        raw[x] = 0.3 * p[0] + 0.59 * p[1] + 0.11 * p[2];
    }
    for (int x = 0; x < image.width; ++x) {
        const int a = std::max(0, x - 1), b = std::min(image.width - 1, x + 1);
        out[x] = (raw[a] + raw[x] + raw[b]) / 3;
    }
    return out;
}

// The road crosses an edge as a light band between two dark borders: the x where the row is
// lightest against the pixels 14 to either side, and how much lighter it is there.
std::pair<int, double> roadCrossing(const RgbImage& image, int y) {
    const std::vector<double> luma = rowLuma(image, y);
    int best = -1;
    double strongest = 0;
    for (int x = 14; x + 14 < image.width; ++x) {
        const double contrast = luma[x] - (luma[x - 14] + luma[x + 14]) / 2;
        if (contrast > strongest) {
            strongest = contrast;
            best = x;
        }
    }
    return {best, strongest};
}

class MapSeams : public testing::TestWithParam<Seam> {};

TEST_P(MapSeams, TheRoadAndTheGroundGoOnIntoTheNextPicture) {
    const RgbImage lower = readJpeg(pathOf(GetParam().lower));
    const RgbImage upper = readJpeg(pathOf(GetParam().upper));
    ASSERT_FALSE(lower.pixels.empty()) << GetParam().lower;
    ASSERT_FALSE(upper.pixels.empty()) << GetParam().upper;
    ASSERT_EQ(lower.width, upper.width);

    // The lower picture's top row meets the upper one's bottom row.
    const auto [exitX, exitContrast] = roadCrossing(lower, 0);
    const auto [entryX, entryContrast] = roadCrossing(upper, upper.height - 1);
    EXPECT_GT(exitContrast, 20) << "no road leaves the top of " << GetParam().lower;
    EXPECT_GT(entryContrast, 20) << "no road enters the bottom of " << GetParam().upper;
    EXPECT_LE(std::abs(exitX - entryX), 3)
        << "road leaves at x " << exitX << ", enters at x " << entryX;

    // Colour by colour the two rows match, apart from JPEG noise: no hard edge anywhere.
    double worst = 0, total = 0;
    int worstX = 0;
    for (int x = 0; x < lower.width; ++x) {
        const unsigned char* a = lower.at(x, 0);
        const unsigned char* b = upper.at(x, upper.height - 1);
        const double difference =
            (std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2])) / 3.0;
        if (difference > worst) {
            worst = difference;
            worstX = x;
        }
        total += difference;
    }
    EXPECT_LT(total / lower.width, 6) << "the ground colour changes at the edge";
    EXPECT_LT(worst, 40) << "something is cut by the edge at x " << worstX;
}

INSTANTIATE_TEST_SUITE_P(BuiltAssets, MapSeams,
                         testing::Values(Seam{"map1_start.jpg", "map2.jpg"},
                                         Seam{"map2.jpg", "map3.jpg"}, Seam{"map3.jpg", "map4.jpg"},
                                         Seam{"map4.jpg", "map5.jpg"}, Seam{"map5.jpg", "map6.jpg"},
                                         Seam{"map6.jpg", "map7.jpg"}, Seam{"map7.jpg", "map8.jpg"},
                                         Seam{"map8.jpg", "map1.jpg"},
                                         Seam{"map1.jpg", "map2.jpg"}),
                         [](const testing::TestParamInfo<Seam>& param) {
                             return param.param.lower.substr(0, param.param.lower.size() - 4) +
                                    "_under_" +
                                    param.param.upper.substr(0, param.param.upper.size() - 4);
                         });

} // namespace
