#include "QiroCore/Model/KivContext.h"

#include "QiroCore/Foundation/Text.h"
#include "QiroCore/Model/Hasher.h"

namespace qiro {

std::string_view rawValue(KivContext::Kind kind) {
    switch (kind) {
    case KivContext::Kind::about: return "about";
    case KivContext::Kind::brief: return "brief";
    case KivContext::Kind::notes: return "notes";
    }
    return "about";
}

std::optional<KivContext::Kind> kivContextKindFromRaw(std::string_view raw) {
    for (KivContext::Kind k : KivContext::kAllKinds)
        if (rawValue(k) == raw)
            return k;
    return std::nullopt;
}

bool KivContext::Layer::isClipped() const {
    return text::graphemeCount(text) < characters;
}

void KivContext::Layer::hashInto(Hasher& h) const {
    h.add(rawValue(kind));
    h.add(name);
    h.add(text);
    h.add(characters);
    h.add(fingerprint);
}

bool operator==(const KivContext::Layer& a, const KivContext::Layer& b) {
    return a.kind == b.kind && sameText(a.name, b.name) && sameText(a.text, b.text) && a.characters == b.characters &&
           sameText(a.fingerprint, b.fingerprint);
}

std::optional<KivContext::Layer> KivContext::layer(Kind kind) const {
    for (const Layer& l : layers)
        if (l.kind == kind)
            return l;
    return std::nullopt;
}

QString KivContext::text(Kind kind) const {
    for (const Layer& l : layers)
        if (l.kind == kind)
            return l.text;
    return {};
}

void KivContext::replaceText(Kind kind, const QString& newText) {
    for (qsizetype i = 0; i < layers.size(); ++i) {
        if (layers[i].kind != kind)
            continue;
        if (newText.isEmpty())
            layers.removeAt(i);
        else
            layers[i].text = newText;  // name, length and fingerprint stay those of the compiled text
        return;
    }
}

void KivContext::hashInto(Hasher& h) const {
    h.addList(layers);
}

bool operator==(const KivContext& a, const KivContext& b) {
    return a.layers == b.layers;
}

bool operator==(const ContextDifference& a, const ContextDifference& b) {
    return a.kind == b.kind && sameText(a.name, b.name) && sameText(a.line, b.line);
}

}  // namespace qiro
