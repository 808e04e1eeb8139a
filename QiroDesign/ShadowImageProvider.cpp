#include "QiroDesign/ShadowImageProvider.h"

#include "QiroDesign/Marks/ContinuousRoundedRect.h"

#include <QLoggingCategory>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <vector>

namespace qiro {

namespace {

Q_LOGGING_CATEGORY(lcShadow, "com.fernwick.qiro.design")

// The drop shadow divided its blurred alpha by this "thickness" (1 - 0.02 at
// no spread) before clamping; kept so that the shadow's core is as dark.
constexpr double kThickness = 0.98;

// The pixel weights of one blur pass: floor(samples / 2) taps each side, tap r
// at r * radius / taps pixels weighted by a Gaussian of the tap index, each
// tap shared between its two pixels as a linearly filtered texture read does.
// Index 0 is -reach.
std::vector<double> kernel(const ShadowLook& look, int reach) {
    std::vector<double> weights(2 * reach + 1, 0.0);
    const int taps = look.samples / 2;
    if (taps <= 0 || look.radius <= 0) {
        weights[reach] = 1;
        return weights;
    }
    const double spread = double(look.radius) / taps;
    const double deviation = std::max(0.00001, (look.radius + 1.0) / 3.3333);
    double sum = 0;
    for (int r = -taps; r <= taps; ++r) {
        const double w = std::exp(-double(r) * r / (2 * deviation * deviation));
        const double at = r * spread;
        const int low = int(std::floor(at));
        const double part = at - low;
        weights[low + reach] += w * (1 - part);
        if (part > 0)
            weights[low + 1 + reach] += w * part;
        sum += w;
    }
    for (double& w : weights)
        w /= sum;
    return weights;
}

QImage blank() {
    QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

}  // namespace

QImage shadowImage(const ShadowLook& look, QSize shape) {
    const int stretch = look.stretchLength();
    const int w = shape.width() > 0 ? shape.width() : stretch;
    const int h = shape.height() > 0 ? shape.height() : stretch;
    const int room = std::max(look.radius, 0);
    const int width = w + 2 * room;
    const int height = h + 2 * room;

    // The rectangle's coverage, drawn as its item draws it.
    QImage mask(width, height, QImage::Format_Alpha8);
    mask.fill(0);
    {
        QPainter painter(&mask);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF rect(room, room, w, h);
        QPainterPath path;
        if (look.continuous) {
            path = continuousRoundedRect(rect, look.corner);
        } else {
            // Rectangle cuts its radius to half the shorter side.
            const qreal corner = std::min({look.corner, w / 2.0, h / 2.0});
            path.addRoundedRect(rect, corner, corner);
        }
        painter.fillPath(path, Qt::black);
    }

    // Two passes of the separable blur; nothing lies beyond the image. The
    // passes read from buffers padded with `room` zeros on each side, so the
    // inner loops run without bounds checks (an image is drawn while the
    // window makes its first frame).
    const std::vector<double> kernelWeights = kernel(look, room);
    const std::vector<float> weights(kernelWeights.begin(), kernelWeights.end());
    const int taps = 2 * room + 1;
    const int paddedWidth = width + 2 * room;
    std::vector<float> coverage(size_t(paddedWidth) * height, 0.0f);
    for (int y = 0; y < height; ++y) {
        const uchar* line = mask.constScanLine(y);
        float* row = &coverage[size_t(y) * paddedWidth + room];
        for (int x = 0; x < width; ++x)
            row[x] = line[x] * (1.0f / 255.0f);
    }
    // Across, into rows padded above and below.
    std::vector<float> across(size_t(width) * (height + 2 * room), 0.0f);
    for (int y = 0; y < height; ++y) {
        const float* in = &coverage[size_t(y) * paddedWidth];
        float* out = &across[size_t(y + room) * width];
        for (int x = 0; x < width; ++x) {
            float sum = 0;
            for (int k = 0; k < taps; ++k)
                sum += weights[k] * in[x + k];
            out[x] = sum;
        }
    }

    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    const QColor color = look.color;
    std::vector<float> column(static_cast<size_t>(width), 0.0f);
    for (int y = 0; y < height; ++y) {
        std::fill(column.begin(), column.end(), 0.0f);
        for (int k = 0; k < taps; ++k) {
            const float w = weights[k];
            const float* in = &across[size_t(y + k) * width];
            for (int x = 0; x < width; ++x)
                column[x] += w * in[x];
        }
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const double alpha = std::clamp(double(column[x]) / kThickness, 0.0, 1.0);
            line[x] = qRgba(int(std::lround(color.red() * alpha)), int(std::lround(color.green() * alpha)),
                            int(std::lround(color.blue() * alpha)), int(std::lround(255 * alpha)));
        }
    }
    return image;
}

ShadowImageProvider::ShadowImageProvider() : QQuickImageProvider(QQuickImageProvider::Image) {}

QImage ShadowImageProvider::requestImage(const QString& id, QSize* size, const QSize&) {
    const std::optional<ShadowRequest> request = parseShadowAddress(id);
    QImage image;
    if (request) {
        image = shadowImage(request->look, request->shape);
    } else {
        qCWarning(lcShadow) << "No shadow for" << id;
        image = blank();
    }
    if (size)
        *size = image.size();
    return image;
}

}  // namespace qiro
