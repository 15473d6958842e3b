#pragma once

// The window of an upgrade of the database: the upgrade runs before the main window can show anything and
// may take a while on a large database, so it says what it does, the step of how many, and how many
// documents the renewal of the stored figures has brought up to date.

#include "data/AktualizacjaBazy.h"

#include <QElapsedTimer>
#include <QWidget>

#include <memory>

class QLabel;
namespace k7 {
class Gauge;
}

class TOknoAktualizacji : public QWidget
{
    Q_OBJECT
public:
    explicit TOknoAktualizacji(QWidget* owner = nullptr);

    // Shows the report and repaints the screen at once (the pass holds the event loop meanwhile).
    void Pokaz(const PostepAktualizacji& p);

    QLabel* lblOpis = nullptr;
    QLabel* lblKrok = nullptr;
    QLabel* lblOdnowione = nullptr;
    k7::Gauge* ProgressBar = nullptr;

protected:
    // The upgrade cannot be stopped from here: the window closes when the pass ends.
    void closeEvent(QCloseEvent* e) override;

private:
    QElapsedTimer m_odswiezenie;
};

// The start expects a pass (this workstation's copy of the version in the settings is older than the
// program's, and the start connects at once: local mode, or AutoConnect): the upgrade's window, shown at
// that version before the checks of the database and the main window, which take a while. Null when no
// pass is expected. The caller holds it and hands it to the pass (PostepAktualizacjiWOknie); dropped, it
// goes.
std::unique_ptr<TOknoAktualizacji> ZapowiedzAktualizacji(bool trybSerwera);

// For the time of one upgrade call: the pass's reports go to a window made at the first of them (`zapowiedz`,
// the one the start announced, if any), so that a database with nothing to upgrade shows none. The window
// goes when this ends.
class PostepAktualizacjiWOknie
{
public:
    explicit PostepAktualizacjiWOknie(std::unique_ptr<TOknoAktualizacji> zapowiedz = nullptr);
    ~PostepAktualizacjiWOknie();
    PostepAktualizacjiWOknie(const PostepAktualizacjiWOknie&) = delete;
    PostepAktualizacjiWOknie& operator=(const PostepAktualizacjiWOknie&) = delete;

    TOknoAktualizacji* Okno() const { return m_okno.get(); }

private:
    std::unique_ptr<TOknoAktualizacji> m_zapowiedz;
    std::unique_ptr<TOknoAktualizacji> m_okno;
};
