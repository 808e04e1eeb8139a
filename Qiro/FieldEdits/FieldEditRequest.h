#pragma once
// A request to open the field editor of a task, on one kind of field when
// `kind` is given. `nonce` tells one request from the next for the same task.
// Equality compares all three fields. QML reads it as `fieldEditRequest`
// (an empty `taskID` means none).

#include "QiroCore/QuickAdd/QuickAddResult.h"

#include <QObject>
#include <QString>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <optional>

namespace qiro {

class FieldEditRequest {
    Q_GADGET
    QML_VALUE_TYPE(fieldEditRequest)
    Q_PROPERTY(QString taskID READ taskIDText)
    Q_PROPERTY(qint64 nonce MEMBER nonce)
    // "project", "label", "priority", "date", "section", "reminder", "start",
    // "duration", or "" for the whole field line.
    Q_PROPERTY(QString kind READ kindName)

public:
    QUuid taskID;
    std::int64_t nonce = 0;
    std::optional<QuickAddToken::Kind> kind;

    QString taskIDText() const;
    QString kindName() const;
    static std::optional<QuickAddToken::Kind> kindNamed(const QString& name);

    friend bool operator==(const FieldEditRequest& a, const FieldEditRequest& b) {
        return a.taskID == b.taskID && a.nonce == b.nonce && a.kind == b.kind;
    }
};

}  // namespace qiro
