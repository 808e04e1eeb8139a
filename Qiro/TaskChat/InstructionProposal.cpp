#include "Qiro/TaskChat/InstructionProposal.h"

namespace qiro {

QVariantMap instructionProposalCard(const InstructionEdit& edit) {
    const std::optional<QString> added = edit.addedText();
    return QVariantMap{{QStringLiteral("question"), edit.question()},
                       {QStringLiteral("name"), edit.name},
                       {QStringLiteral("old"), edit.old.trimmed().isEmpty() ? QString() : edit.old},
                       {QStringLiteral("new"), edit.new_},
                       {QStringLiteral("added"), added.value_or(QString())},
                       {QStringLiteral("hasAddition"), added.has_value()},
                       {QStringLiteral("verb"), edit.verb()}};
}

}  // namespace qiro
