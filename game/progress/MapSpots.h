#pragma once

// Where the levels stand on each of the eight map pictures, in design units from the picture's
// bottom-left corner. The art generator draws each picture's road through these spots and the
// world map puts its level buttons on them, so both read this one table.

#include <array>
#include <vector>

struct MapSpot {
    double x, y;
};

inline const std::array<std::vector<MapSpot>, 8>& mapLevelSpots() {
    static const std::array<std::vector<MapSpot>, 8> spots = {{
        {{282, 209}, {537, 352}, {506, 589}, {278, 707}, {107, 868}},
        {{153, 131}, {350, 310}, {494, 495}, {621, 699}, {333, 795}},
        {{92, 113}, {333, 320}, {581, 576}, {628, 833}},
        {{563, 124}, {343, 254}, {136, 449}, {380, 621}, {600, 778}, {395, 957}},
        {{175, 102}, {443, 179}, {621, 381}, {517, 559}, {462, 787}, {208, 883}},
        {{424, 146}, {608, 393}, {426, 612}, {186, 767}},
        {{90, 90}, {275, 194}, {535, 321}, {333, 522}, {91, 710}, {388, 859}},
        {{592, 91}, {633, 352}, {380, 525}, {192, 688}, {195, 882}},
    }};
    return spots;
}
