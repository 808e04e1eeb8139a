#pragma once
// A request body Qt can read only once. After a connection closes before any
// reply, Qt sends a request again by itself, from a rewound copy of its body;
// with a body it cannot rewind it gives up instead (ContentReSendError). So a
// chat that costs money is never sent twice, and a signed request never goes
// out again with a nonce the server has already seen: the caller decides
// whether to try again, and signs anew when it does.
//
// Give it to QNetworkAccessManager::sendCustomRequest (also for a GET: an
// empty one-shot body keeps Qt from repeating the request as well).

#include <QByteArray>
#include <QIODevice>

namespace qiro {

class OneShotBody final : public QIODevice {
public:
    explicit OneShotBody(QByteArray data, QObject* parent = nullptr);
    bool isSequential() const override { return true; }
    bool reset() override { return false; }
    qint64 bytesAvailable() const override;
    qint64 size() const override { return m_data.size(); }

protected:
    qint64 readData(char* out, qint64 max) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray m_data;
    qint64 m_offset = 0;
};

}  // namespace qiro
