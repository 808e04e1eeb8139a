#pragma once
// What the used receipt under one answer of a task's record shows: the
// disclosure over what Kiv read and used for the run (read time and route,
// each layer with the words Kiv reads now and whether they changed since, how
// much of a long layer went, the web searches, the spend of a direct run), or
// the task's reads line while Kiv has it and the answer kept no receipt, or
// nothing. Worked out again after every store or hand-off change, never kept
// between them. QML makes it over the store, the rows' inputs, the hand-offs
// and the side pane; it shows nothing until all are set. Main thread only.

#include "Qiro/TaskDetail/TaskReadingModel.h"

#include <QVariantList>

namespace qiro {

class SidePane;

class UsedReceiptModel : public TaskReadingModel {
    Q_OBJECT
    Q_MOC_INCLUDE("Qiro/SidePane/SidePane.h")
    QML_ELEMENT

    // Where Open of a layer goes.
    Q_PROPERTY(qiro::SidePane* sidePane READ sidePane WRITE setSidePane NOTIFY sidePaneChanged)

    // The record entry whose answer this is.
    Q_PROPERTY(QString commentID READ commentIDText WRITE setCommentIDText NOTIFY inputsChanged)
    // Extra words of the run (Markdown); empty for none.
    Q_PROPERTY(QString details READ details WRITE setDetails NOTIFY inputsChanged)
    // Whether a direct run's spend line may be shown here.
    Q_PROPERTY(bool includesRunDetails READ includesRunDetails WRITE setIncludesRunDetails NOTIFY inputsChanged)
    // "disclosure", "reads" (the task's reads line) or "" for nothing.
    Q_PROPERTY(QString mode READ mode NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    // The details as safe rich text.
    Q_PROPERTY(QString detailsText READ detailsText NOTIFY changed)
    Q_PROPERTY(QString spendLine READ spendLine NOTIFY changed)
    // "Mar 5, 3:41 PM · Your OpenRouter key"; empty without a receipt.
    Q_PROPERTY(QString readLine READ readLine NOTIFY changed)
    // [{kind, title, current, text, changed, canOpen, openTitle, readFirst}] in receipt order.
    Q_PROPERTY(QVariantList layers READ layers NOTIFY changed)
    Q_PROPERTY(QString searchLine READ searchLine NOTIFY changed)

public:
    explicit UsedReceiptModel(QObject* parent = nullptr);

    SidePane* sidePane() const;
    void setSidePane(SidePane* sidePane);
    QString commentIDText() const;
    void setCommentIDText(const QString& id);
    const QString& details() const { return m_details; }
    void setDetails(const QString& details);
    bool includesRunDetails() const { return m_includesRunDetails; }
    void setIncludesRunDetails(bool includes);

    const QString& mode() const { return m_mode; }
    const QString& title() const { return m_title; }
    const QString& detailsText() const { return m_detailsText; }
    const QString& spendLine() const { return m_spendLine; }
    const QString& readLine() const { return m_readLine; }
    const QVariantList& layers() const { return m_layers; }
    const QString& searchLine() const { return m_searchLine; }

    // The brief's pane for "brief", the settings pane for "about".
    Q_INVOKABLE void openLayer(const QString& kind) const;

Q_SIGNALS:
    void sidePaneChanged();
    void inputsChanged();
    void changed();

private:
    bool hasInputs() const override;
    void refresh() override;

    QPointer<SidePane> m_sidePane;
    std::optional<QUuid> m_commentID;
    QString m_details;
    bool m_includesRunDetails = false;

    QString m_mode;
    QString m_title;
    QString m_detailsText;
    QString m_spendLine;
    QString m_readLine;
    QVariantList m_layers;
    QString m_searchLine;
};

}  // namespace qiro
