#pragma once
// A model installed on the local Ollama server, and what onboarding knows of
// that server (`LocalState`).

#include <QList>
#include <QString>

#include <cstdint>
#include <variant>

namespace qiro {

struct LocalModel {
    QString name;            // exactly as the server reports it, usually "name:tag"
    std::int64_t bytes = 0;  // the size the server reports; 0 when it gives none

    const QString& id() const { return name; }
    // The name without its tag: the first non-empty piece between colons, or the
    // whole name when there is none ("" and ":::" stay as they are).
    QString shortName() const;

    friend bool operator==(const LocalModel&, const LocalModel&) = default;
};

// Cases in this order: ready (the server's models, in its order), looking (no
// check has answered yet), notFound (no answer, no server program installed),
// notRunning (no answer, the program is installed), noModels (an empty list).
// Equal when the same case and, for ready, equal lists position by position.
class LocalState {
public:
    struct Ready {
        QList<LocalModel> models;
        friend bool operator==(const Ready&, const Ready&) = default;
    };
    struct Looking {
        friend bool operator==(Looking, Looking) = default;
    };
    struct NotFound {
        friend bool operator==(NotFound, NotFound) = default;
    };
    struct NotRunning {
        friend bool operator==(NotRunning, NotRunning) = default;
    };
    struct NoModels {
        friend bool operator==(NoModels, NoModels) = default;
    };
    using Value = std::variant<Ready, Looking, NotFound, NotRunning, NoModels>;

    LocalState() : m_value(Looking{}) {}
    LocalState(Value value) : m_value(std::move(value)) {}
    static LocalState ready(QList<LocalModel> models) { return LocalState(Ready{std::move(models)}); }
    static LocalState looking() { return LocalState(Looking{}); }
    static LocalState notFound() { return LocalState(NotFound{}); }
    static LocalState notRunning() { return LocalState(NotRunning{}); }
    static LocalState noModels() { return LocalState(NoModels{}); }

    const Value& value() const { return m_value; }
    // The models while ready, else nullptr.
    const QList<LocalModel>* models() const;

    friend bool operator==(const LocalState&, const LocalState&) = default;

private:
    Value m_value;
};

}  // namespace qiro
