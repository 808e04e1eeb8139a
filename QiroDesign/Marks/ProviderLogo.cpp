#include "QiroDesign/Marks/ProviderLogo.h"

#include <QLoggingCategory>
#include <QPainter>
#include <QSvgRenderer>

namespace qiro {

namespace {

Q_LOGGING_CATEGORY(lcLogo, "com.fernwick.qiro.design")

}  // namespace

ProviderLogo::ProviderLogo(QQuickItem* parent) : MarkItem(parent) {
    setImplicitSize(28, 28);
}

void ProviderLogo::setProvider(Provider provider) {
    if (m_provider == provider)
        return;
    m_provider = provider;
    Q_EMIT providerChanged();
    repaint();
}

QString ProviderLogo::resourcePath(Provider provider, bool dark) {
    const QString base = provider == OpenRouter ? QStringLiteral("openrouter") : QStringLiteral("chatgpt");
    return QStringLiteral(":/qt/qml/QiroDesign/Logos/%1-%2.svg")
        .arg(base, dark ? QStringLiteral("dark") : QStringLiteral("light"));
}

QSizeF ProviderLogo::frameSize(Provider provider) {
    return provider == OpenRouter ? QSizeF(26, 18.5) : QSizeF(28, 28);
}

MarkItem::MarkPainting ProviderLogo::painting() const {
    const QString path = resourcePath(m_provider, dark());
    const QSizeF frame = frameSize(m_provider);
    return [path, frame](QPainter& painter, QPointF centre) { paintLogo(painter, centre, path, frame); };
}

void ProviderLogo::paintLogo(QPainter& painter, QPointF centre, const QString& path, QSizeF frame) {
    QSvgRenderer renderer(path);
    if (!renderer.isValid()) {
        qCWarning(lcLogo) << "Couldn't draw provider mark" << path;
        return;
    }
    // Keep the drawing's own aspect inside the provider's frame.
    const QSizeF natural = renderer.viewBoxF().size();
    const QSizeF fitted = natural.scaled(frame, Qt::KeepAspectRatio);
    renderer.render(&painter, QRectF(centre - QPointF(fitted.width() / 2, fitted.height() / 2), fitted));
}

}  // namespace qiro
