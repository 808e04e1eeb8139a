#include "Qiro/TaskDetail/SheetRoll.h"

#include <algorithm>

namespace SheetRoll {

double opacity(double progress) {
    return std::clamp(2 * progress, 0.0, 1.0);
}

QSizeF Measure::natural(std::optional<double> width, const std::function<QSizeF(std::optional<double>)>& measure) {
    if (m_cached && m_width == width)
        return m_size;
    m_size = measure(width);
    m_width = width;
    m_cached = true;
    ++m_measurements;
    return m_size;
}

void Measure::inputsChanged(double progress) {
    if (progress >= 1)
        m_cached = false;
}

QSizeF size(const QSizeF& natural, double progress) {
    return {natural.width(), natural.height() * std::max(progress, 0.0)};
}

double contentY(double height, const QSizeF& natural) {
    return height - natural.height();
}

}  // namespace SheetRoll
