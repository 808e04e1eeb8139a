#include "QiroDesign/ShadowImageProvider.h"

#include "QiroDesign/Marks/ContinuousRoundedRect.h"

#include <QLoggingCategory>
#include <QPainter>
#include <QPainterPath>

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

    // Two passes of the separable blur; nothing lies beyond the image.
    const std::vector<double> weights = kernel(look, room);
    std::vector<double> coverage(size_t(width) * height);
    for (int y = 0; y < height; ++y) {
        const uchar* line = mask.constScanLine(y);
        for (int x = 0; x < width; ++x)
            coverage[size_t(y) * width + x] = line[x] / 255.0;
    }
    std::vector<double> across(coverage.size(), 0.0);
    for (int y = 0; y < height; ++y) {
        const double* in = &coverage[size_t(y) * width];
        double* out = &across[size_t(y) * width];
        for (int x = 0; x < width; ++x) {
            double sum = 0;
            for (int k = -room; k <= room; ++k) {
                const int from = x + k;
                if (from >= 0 && from < width)
                    sum += weights[k + room] * in[from];
            }
            out[x] = sum;
        }
    }

    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    const QColor color = look.color;
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            double sum = 0;
            for (int k = -room; k <= room; ++k) {
                const int from = y + k;
                if (from >= 0 && from < height)
                    sum += weights[k + room] * across[size_t(from) * width + x];
            }
            const double alpha = std::clamp(sum / kThickness, 0.0, 1.0);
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
