#pragma once
// An in-memory Secret Service for tests: counts calls and can be told to be
// missing or to fail.

#include "QiroCore/Secrets/SecretService.h"

#include <QList>
#include <QPair>

#include <mutex>

namespace qiro {

class FakeSecretService final : public SecretService {
public:
    bool isAvailable() override;
    std::optional<QByteArray> read(const SecretAttributes& attributes) override;
    void write(const QString& label, const SecretAttributes& attributes, const QByteArray& secret) override;
    bool remove(const SecretAttributes& attributes) override;

    void setAvailable(bool available);
    void setFailing(bool failing);  // every call but isAvailable throws
    void setFailingWrites(bool failing);   // only writes throw
    void setFailingRemoves(bool failing);  // only removes throw
    int calls() const;
    QList<QPair<SecretAttributes, QByteArray>> items() const;

private:
    mutable std::mutex m_mutex;
    bool m_available = true;
    bool m_failing = false;
    bool m_failingWrites = false;
    bool m_failingRemoves = false;
    int m_calls = 0;
    QList<QPair<SecretAttributes, QByteArray>> m_items;
};

}  // namespace qiro
