#pragma once
// The state of a task handed to the assistant, and the outcome that ended it.
// Only `Outcome` and `Question` have a JSON form (a task's result keeps the outcome):
//   Question: {"text": s, "options": [s], "suggested": integer}, all required.
//   Outcome:  exactly one case key holding the payload object:
//     {"done": {}}, {"ready": {"action": s, "detail": s}}, {"question": {"_0": Question}},
//     {"yours": {"reason": s}}, {"suggest": {"titles": [s]}}.
//   An object with no case key or more than one fails with
//   "Invalid number of keys found, expected one."; other keys are ignored.

#include "QiroCore/Foundation/Json.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <string_view>
#include <variant>

namespace qiro {

class Hasher;

class AgentHandoff {
public:
    struct Question {
        QString text;
        QStringList options;
        std::int64_t suggested = 0;  // position in `options` of the suggested answer

        Json toJson() const;
        static Question fromJson(const Json& value, const std::string& path = {});
        void hashInto(Hasher& h) const;
        friend bool operator==(const Question& a, const Question& b);
    };

    class Outcome {
    public:
        struct Done {};
        struct Ready {
            QString action;
            QString detail;  // the line shown under the title
        };
        struct Yours {
            QString reason;
        };
        struct Suggest {
            QStringList titles;
        };
        using Value = std::variant<Done, Ready, Question, Yours, Suggest>;

        Outcome() = default;  // done
        Outcome(Value value) : m_value(std::move(value)) {}
        static Outcome done() { return Outcome(Done{}); }
        static Outcome ready(QString action, QString detail) { return Outcome(Ready{std::move(action), std::move(detail)}); }
        static Outcome question(Question q) { return Outcome(std::move(q)); }
        static Outcome yours(QString reason) { return Outcome(Yours{std::move(reason)}); }
        static Outcome suggest(QStringList titles) { return Outcome(Suggest{std::move(titles)}); }

        const Value& value() const { return m_value; }
        template <typename T>
        const T* as() const { return std::get_if<T>(&m_value); }
        std::string_view caseName() const;  // "done", "ready", "question", "yours", "suggest"

        QString title() const;
        QString detailText() const;
        std::optional<QString> summaryLine() const;  // only for `yours`

        Json toJson() const;
        static Outcome fromJson(const Json& value, const std::string& path = {});
        void hashInto(Hasher& h) const;
        friend bool operator==(const Outcome& a, const Outcome& b);

    private:
        Value m_value;
    };

    struct Working {};
    struct TakenBack {};
    struct Finished {
        Outcome outcome;
    };
    using State = std::variant<Working, Finished, TakenBack>;

    static inline const QString backWithYouTitle = QStringLiteral("Back with you");

    AgentHandoff() = default;  // working
    explicit AgentHandoff(State state) : m_state(std::move(state)) {}

    const State& state() const { return m_state; }
    // The outcome while finished, else nullptr.
    const Outcome* outcome() const;

    // Working, or finished with a ready, question or suggest outcome.
    bool isOpen() const;

    // The mutating operations return whether they changed the state; a refusal
    // leaves it untouched.
    // Only while working; a question needs options and a suggested position among them.
    bool finish(const Outcome& outcome);
    // Only while finished with a question, for a position among its options; back to working.
    bool choose(std::int64_t option);
    // Finished with ready, question or suggest goes back to working.
    bool reopen();
    void complete();  // finished with done, whatever the state was
    void takeBack();  // taken back, whatever the state was

    friend bool operator==(const AgentHandoff& a, const AgentHandoff& b);

private:
    State m_state{Working{}};
};

bool operator==(const AgentHandoff::Outcome::Ready& a, const AgentHandoff::Outcome::Ready& b);
bool operator==(const AgentHandoff::Outcome::Yours& a, const AgentHandoff::Outcome::Yours& b);
bool operator==(const AgentHandoff::Outcome::Suggest& a, const AgentHandoff::Outcome::Suggest& b);
inline bool operator==(AgentHandoff::Outcome::Done, AgentHandoff::Outcome::Done) { return true; }
inline bool operator==(AgentHandoff::Working, AgentHandoff::Working) { return true; }
inline bool operator==(AgentHandoff::TakenBack, AgentHandoff::TakenBack) { return true; }
inline bool operator==(const AgentHandoff::Finished& a, const AgentHandoff::Finished& b) { return a.outcome == b.outcome; }

}  // namespace qiro
