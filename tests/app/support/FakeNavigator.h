#pragma once
// The page on screen, its order and the open task, as the test keeps them:
// the navigator reads and writes the test's own fields.

#include "Qiro/Roles/PageNavigator.h"

namespace qiro::test {

class FakeNavigator final : public PageNavigator {
public:
    FakeNavigator(Destination& page, QList<QUuid>& order) : m_page(page), m_order(order) {}

    std::optional<QUuid> open;

    Destination page() const override { return m_page; }
    void showPage(const Destination& page) override { m_page = page; }
    QList<QUuid> pageTaskOrder() const override { return m_order; }
    std::optional<QUuid> openTask() const override { return open; }
    void openInPane(const std::optional<QUuid>& taskID) override { open = taskID; }

private:
    Destination& m_page;
    QList<QUuid>& m_order;
};

}  // namespace qiro::test
