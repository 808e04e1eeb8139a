#include "Qiro/QuickAdd/TextScale.h"

namespace qiro {

double textScale(DynamicTypeSize size) {
    switch (size) {
    case DynamicTypeSize::xSmall:
    case DynamicTypeSize::small:
    case DynamicTypeSize::medium:
    case DynamicTypeSize::large:
        return 1.0;
    case DynamicTypeSize::xLarge:
        return 1.1;
    case DynamicTypeSize::xxLarge:
        return 1.2;
    case DynamicTypeSize::xxxLarge:
        return 1.3;
    case DynamicTypeSize::accessibility1:
        return 1.45;
    case DynamicTypeSize::accessibility2:
        return 1.65;
    case DynamicTypeSize::accessibility3:
        return 1.85;
    case DynamicTypeSize::accessibility4:
        return 2.05;
    case DynamicTypeSize::accessibility5:
        return 2.25;
    }
    return 1.0;
}

DynamicTypeSize typeSizeForStep(int step) {
    switch (step) {
    case 1:
        return DynamicTypeSize::xLarge;
    case 2:
        return DynamicTypeSize::xxLarge;
    case 3:
        return DynamicTypeSize::xxxLarge;
    default:
        return DynamicTypeSize::large;
    }
}

double textScaleForStep(int step) {
    return textScale(typeSizeForStep(step));
}

}  // namespace qiro
