#pragma once

// Ad network codes used by the rectangle lists.
enum AdNetworkCode {
    kAdNetworkAdMob = 0,
    kAdNetworkFive = 1,
    kAdNetworkADG = 2,
};
