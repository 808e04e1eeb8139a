#pragma once
// The roll of the assistant's sheet: its content keeps its natural height,
// pinned to the bottom and clipped, while the shown height grows with
// `progress`; it is opaque from half way. The natural size is measured once
// per width while a roll runs and afresh at rest. Pure; any thread.

#include <QSizeF>

#include <functional>
#include <optional>

namespace SheetRoll {

double opacity(double progress);

class Measure {
public:
    // The natural size for `width`, from the cache while it holds that width.
    QSizeF natural(std::optional<double> width, const std::function<QSizeF(std::optional<double>)>& measure);
    // An input changed: at rest (progress 1 or more) the cache is dropped.
    void inputsChanged(double progress);
    int measurements() const { return m_measurements; }

private:
    bool m_cached = false;
    std::optional<double> m_width;
    QSizeF m_size;
    int m_measurements = 0;
};

// The roll's size: the natural width by the natural height times progress.
QSizeF size(const QSizeF& natural, double progress);
// The content's top edge inside bounds of `height`: its bottom sits on the
// bounds' bottom.
double contentY(double height, const QSizeF& natural);

}  // namespace SheetRoll
