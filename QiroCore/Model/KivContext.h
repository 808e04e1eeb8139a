#pragma once
// The owner's context as sent to a model: up to three layers (About me, the
// project's brief, the task's description), at most one per kind, in the order
// about, brief, notes. Not stored; the receipt of what was sent is (ContextReceipt.h).

#include "QiroCore/Foundation/Json.h"

#include <QList>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace qiro {

class Hasher;

class KivContext {
public:
    // Case order is also the order of layers in a receipt. Raw strings are stored.
    enum class Kind { about, brief, notes };
    static constexpr std::array<Kind, 3> kAllKinds{Kind::about, Kind::brief, Kind::notes};

    struct Layer {
        Kind kind = Kind::about;
        QString name;         // "About me", "<project> brief" or "Description"
        QString text;         // the cleaned, clipped text that is sent
        std::int64_t characters = 0;  // graphemes of the whole cleaned text, before clipping
        QString fingerprint;  // 16 lower-case hex digits of the whole cleaned text

        bool isClipped() const;
        void hashInto(Hasher& h) const;
        friend bool operator==(const Layer& a, const Layer& b);
    };

    QList<Layer> layers;

    KivContext() = default;
    explicit KivContext(QList<Layer> layers) : layers(std::move(layers)) {}

    // The first layer of the kind, or none.
    std::optional<Layer> layer(Kind kind) const;
    // That layer's text, or "" when there is none.
    QString text(Kind kind) const;
    // Replaces the first layer's text, keeping its name, length and fingerprint;
    // an empty text removes the layer; no layer of the kind changes nothing.
    void replaceText(Kind kind, const QString& text);

    void hashInto(Hasher& h) const;
    friend bool operator==(const KivContext& a, const KivContext& b);
};

std::string_view rawValue(KivContext::Kind kind);
std::optional<KivContext::Kind> kivContextKindFromRaw(std::string_view raw);

// A line of a less specific layer that contradicts a more specific text.
struct ContextDifference {
    KivContext::Kind kind = KivContext::Kind::about;
    QString name;
    QString line;

    friend bool operator==(const ContextDifference& a, const ContextDifference& b);
};

}  // namespace qiro
