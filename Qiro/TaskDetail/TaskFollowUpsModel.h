#pragma once
// What the task conversation offers the owner to do next on one task, read
// afresh after every store or hand-off change:
// - the "looked" line of a waiting server run;
// - the answers to a question: the hand-off's own (its suggested option first
//   in emphasis), else the task's open question, else a sample row's question;
// - a ready draft to copy or decline;
// - a direct run stopped at its spending limit, to let go on for $0.50 more;
// - a done hand-off whose result offers to keep watching.
// Choosing goes to the hand-offs' follow-ups (a hand-off answer) or
// saves the pick (a task's or sample row's question). QML makes it over the
// store, the rows' inputs, the hand-offs and the completion; it offers
// nothing until all are set. Main thread only.

#include "Qiro/TaskDetail/TaskReadingModel.h"

#include <QStringList>
#include <QVariantList>

namespace qiro {

class Completion;

class TaskFollowUpsModel : public TaskReadingModel {
    Q_OBJECT
    Q_MOC_INCLUDE("Qiro/Completion/Completion.h")
    QML_ELEMENT

    // A task whose completion is pending offers nothing.
    Q_PROPERTY(qiro::Completion* completion READ completion WRITE setCompletion NOTIFY completionChanged)

    Q_PROPERTY(bool hasContent READ hasContent NOTIFY changed)
    Q_PROPERTY(QString lookedLine READ lookedLine NOTIFY changed)
    // The question above the answers ("" when the record already shows it).
    Q_PROPERTY(QString prompt READ prompt NOTIFY changed)
    // [{title, kind}]: "recommended" for a hand-off's suggested option, else "plain".
    Q_PROPERTY(QVariantList choices READ choices NOTIFY changed)
    Q_PROPERTY(bool readyDraft READ readyDraft NOTIFY changed)
    Q_PROPERTY(bool atLimit READ atLimit NOTIFY changed)
    Q_PROPERTY(QString keepGoingLabel READ keepGoingLabel CONSTANT)
    Q_PROPERTY(bool keepWatching READ keepWatching NOTIFY changed)

public:
    explicit TaskFollowUpsModel(QObject* parent = nullptr);

    Completion* completion() const;
    void setCompletion(Completion* completion);
    bool hasContent() const;
    const QString& lookedLine() const { return m_lookedLine; }
    const QString& prompt() const { return m_prompt; }
    const QVariantList& choices() const { return m_choices; }
    bool readyDraft() const { return m_readyDraft; }
    bool atLimit() const { return m_atLimit; }
    QString keepGoingLabel() const;
    bool keepWatching() const { return m_keepWatching; }

    // The answer at `index` of `choices`: the hand-off's question is answered,
    // a task's or sample row's pick is saved. Nothing for a stale index.
    Q_INVOKABLE void choose(int index);

Q_SIGNALS:
    void completionChanged();
    void changed();

private:
    enum class Asker { none, handoff, task, sample };

    bool hasInputs() const override;
    void refresh() override;

    QPointer<Completion> m_completion;
    QString m_lookedLine;
    QString m_prompt;
    QVariantList m_choices;
    QStringList m_options;
    Asker m_asker = Asker::none;
    bool m_readyDraft = false;
    bool m_atLimit = false;
    bool m_keepWatching = false;
};

}  // namespace qiro
