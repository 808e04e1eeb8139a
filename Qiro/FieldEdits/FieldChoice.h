#pragma once
// One suggestion row offered while field words are typed, the rows for each
// kind of field, and the row highlighted first. Rows are computed afresh on
// every update from the editor's parse, the typed word and the store's clock;
// days, weekdays and times come from the store's calendar so that the words a
// row writes read back as the day it names. Main thread only.

#include "Qiro/FieldEdits/FieldLineEditor.h"
#include "QiroCore/Model/Due.h"
#include "QiroCore/Model/Priority.h"

#include <QList>
#include <QString>

#include <optional>

namespace qiro {

class Store;

struct FieldChoice {
    using Kind = QuickAddToken::Kind;

    enum class ActionKind { words, append, pick, remove, calendar, subtask };
    struct Action {
        ActionKind kind = ActionKind::words;
        QString words;             // words, append
        std::optional<Kind> field;  // pick, remove, calendar
        friend bool operator==(const Action&, const Action&) = default;
    };

    QString title;
    std::optional<QString> detail;
    bool current = false;
    std::optional<Priority> color;  // the title's colour: a priority's
    bool faint = false;
    bool divided = false;
    Action action;

    // Title, U+0001, detail: keeps a row in place while the list refreshes.
    QString identity() const;

    static QList<FieldChoice> rows(const std::optional<Kind>& kind, const FieldLineEditor& editor, const Store& store,
                                   const QString& word, const std::optional<Due>& fallbackDue = std::nullopt);
    static int defaultHighlight(const QList<FieldChoice>& rows, const QString& word);
    // Carries out a taken row's editing action on the line (`active` is the
    // field at the caret when the rows were made). Calendar and subtask rows
    // belong to the host: false, and nothing changed, for those.
    static bool applyTo(FieldLineEditor& editor, const Action& action, const FieldLineEditor::ActiveField& active);

    friend bool operator==(const FieldChoice&, const FieldChoice&) = default;
};

}  // namespace qiro
