#include "QiroCore/Secrets/FakeSecretService.h"

namespace qiro {

bool FakeSecretService::isAvailable() {
    std::lock_guard lock(m_mutex);
    return m_available;
}

std::optional<QByteArray> FakeSecretService::read(const SecretAttributes& attributes) {
    std::lock_guard lock(m_mutex);
    ++m_calls;
    if (m_failing || !m_available) throw SecretServiceError(QStringLiteral("fake failure"));
    for (const auto& [attrs, secret] : m_items)
        if (attrs == attributes) return secret;
    return std::nullopt;
}

void FakeSecretService::write(const QString&, const SecretAttributes& attributes, const QByteArray& secret) {
    std::lock_guard lock(m_mutex);
    ++m_calls;
    if (m_failing || m_failingWrites || !m_available) throw SecretServiceError(QStringLiteral("fake failure"));
    for (auto& item : m_items)
        if (item.first == attributes) {
            item.second = secret;
            return;
        }
    m_items.push_back({attributes, secret});
}

bool FakeSecretService::remove(const SecretAttributes& attributes) {
    std::lock_guard lock(m_mutex);
    ++m_calls;
    if (m_failing || m_failingRemoves || !m_available) throw SecretServiceError(QStringLiteral("fake failure"));
    return m_items.removeIf([&](const auto& item) { return item.first == attributes; }) > 0;
}

void FakeSecretService::setAvailable(bool available) {
    std::lock_guard lock(m_mutex);
    m_available = available;
}

void FakeSecretService::setFailing(bool failing) {
    std::lock_guard lock(m_mutex);
    m_failing = failing;
}

void FakeSecretService::setFailingWrites(bool failing) {
    std::lock_guard lock(m_mutex);
    m_failingWrites = failing;
}

void FakeSecretService::setFailingRemoves(bool failing) {
    std::lock_guard lock(m_mutex);
    m_failingRemoves = failing;
}

int FakeSecretService::calls() const {
    std::lock_guard lock(m_mutex);
    return m_calls;
}

QList<QPair<SecretAttributes, QByteArray>> FakeSecretService::items() const {
    std::lock_guard lock(m_mutex);
    return m_items;
}

}  // namespace qiro
