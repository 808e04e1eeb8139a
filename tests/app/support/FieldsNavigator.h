#pragma once
// A page navigator over fields the test owns: the page shown, the page's
// order and the task open in the pane, read and written where the test keeps
// them (or, when the test keeps no open task, by the navigator itself); it
// also lists every page it showed and every task it opened.

#include "Qiro/Roles/PageNavigator.h"

namespace qiro::test {

class FieldsNavigator final : public PageNavigator {
public:
    FieldsNavigator(Destination& page, QList<QUuid>& order, std::optional<QUuid>& open)
        : m_page(page), m_order(order), m_open(open) {}
    FieldsNavigator(Destination& page, QList<QUuid>& order) : FieldsNavigator(page, order, m_ownOpen) {}

    Destination page() const override { return m_page; }
    void showPage(const Destination& page) override {
        m_page = page;
        shown << page;
    }
    QList<QUuid> pageTaskOrder() const override { return m_order; }
    std::optional<QUuid> openTask() const override { return m_open; }
    void openInPane(const std::optional<QUuid>& taskID) override {
        m_open = taskID;
        if (taskID)
            opened << *taskID;
    }

    // Every page shown and every task opened in the pane, in order.
    QList<Destination> shown;
    QList<QUuid> opened;

private:
    std::optional<QUuid> m_ownOpen;
    Destination& m_page;
    QList<QUuid>& m_order;
    std::optional<QUuid>& m_open;
};

}  // namespace qiro::test
