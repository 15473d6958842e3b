#pragma once

// Another desk on the same database, in a thread of its own: it runs its statements in one read-committed
// transaction, says when they are written, and commits `poMs` later, so that this desk's action meets its
// rows held (or, with poMs 0 and zaczekaj(), already committed).

#include "platform/dataset/Connection.h"

#include <QString>
#include <QVariantMap>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace k7test {

class InneStanowisko
{
public:
    using Polecenia = std::vector<std::pair<QString, QVariantMap>>;

    InneStanowisko(const QString& baza, Polecenia polecenia, int poMs)
        : m_watek([this, baza, polecenia = std::move(polecenia), poMs] {
              try {
                  k7::db::Connection inne(baza);
                  inne.open();
                  inne.startTransaction(k7::db::Connection::Isolation::ReadCommitted);
                  for (const auto& [sql, parametry] : polecenia)
                      inne.execSql(sql, parametry);
                  m_zapisane = true;
                  if (poMs > 0)
                      std::this_thread::sleep_for(std::chrono::milliseconds(poMs));
                  inne.commit();
              } catch (const std::exception& e) {
                  m_blad = e.what();
                  m_zapisane = true;
              }
          })
    {
        while (!m_zapisane)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ~InneStanowisko() { zaczekaj(); }
    InneStanowisko(const InneStanowisko&) = delete;
    InneStanowisko& operator=(const InneStanowisko&) = delete;

    // Until its transaction has ended; what it failed with (empty: nothing).
    const std::string& zaczekaj()
    {
        if (m_watek.joinable())
            m_watek.join();
        return m_blad;
    }

private:
    std::atomic<bool> m_zapisane{false};
    std::string m_blad;
    std::thread m_watek;
};

} // namespace k7test
