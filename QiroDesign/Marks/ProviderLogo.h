#pragma once
// The mark of a model provider (OpenRouter, ChatGPT) for the assistant's
// settings cards, from the SVG files in the module's Logos/ folder, in the
// variant for the current appearance ("openrouter-light", "openrouter-dark",
// "chatgpt-light", "chatgpt-dark"). These are simple marks of our own, not
// the providers' artwork.
//
// Drawn in its own colours (never tinted), fitted without distortion into 26
// x 18.5 for OpenRouter and 28 x 28 for ChatGPT, centred in a 28 x 28 box.
// A missing or unreadable file draws nothing (and logs once). Hidden from
// accessibility.

#include "QiroDesign/Marks/MarkItem.h"

#include <QtQml/qqmlregistration.h>

namespace qiro {

class ProviderLogo : public MarkItem {
    Q_OBJECT
    QML_ELEMENT

public:
    enum Provider { OpenRouter, ChatGPT };
    Q_ENUM(Provider)

private:
    Q_PROPERTY(Provider provider READ provider WRITE setProvider NOTIFY providerChanged)

public:
    explicit ProviderLogo(QQuickItem* parent = nullptr);

    Provider provider() const { return m_provider; }
    void setProvider(Provider provider);

    // The resource file of a provider's mark in one appearance.
    static QString resourcePath(Provider provider, bool dark);
    // The box the mark is fitted into, inside the 28 x 28 square.
    static QSizeF frameSize(Provider provider);

    MarkPainting painting() const override;

Q_SIGNALS:
    void providerChanged();

private:
    static void paintLogo(QPainter& painter, QPointF centre, const QString& path, QSizeF frame);

    Provider m_provider = OpenRouter;
};

}  // namespace qiro
